#pragma once
// SIGTERM, SIGINT and SIGHUP end the launcher the way its objects would end
// it: the engine is stopped (its window with it), the link folder and a
// half-written output go, and then the signal takes its usual course, so
// whoever sent it sees the launcher ended by it. The first file that takes
// its name is the point of no return: a signal after it is let be, and the
// launcher finishes as it would have.

#include <functional>
#include <mutex>

namespace Tavro::Master::StopSignals {

// Catches the three signals (those the launcher was started with ignored
// stay ignored) and starts the thread that acts on them. Once per process;
// without it the cleanups below are never run.
void install();

// What to undo when a stop signal comes, for as long as the object lives.
// The cleanups run on the stop thread, newest first, never at the same time
// as a registration or a cleanup's end.
class Cleanup {
public:
  explicit Cleanup(std::function<void()> undo);
  ~Cleanup();
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;

private:
  int m_id;
};

// Held while a resource is made and its cleanup registered, so that a
// stop signal finds either neither or both.
std::unique_lock<std::recursive_mutex> hold();

// Called, under hold(), as a written file takes its name: from then on a
// stop signal no longer ends the process (the work left is what finishes
// the result: a small file or two, the engine's end). Until then a signal
// finds the file not yet there.
void resultWritten();

}  // namespace Tavro::Master::StopSignals
