#pragma once
// The launcher's link to one engine process: the private folder of the
// link file, the master end of the link, the engine process and the thread
// that makes the pad's pages ready. Whichever way a run ends, its
// destructor stops an engine that still runs (one told to quit is given
// time to end first), reaps it and removes the link file and its folder.

#include "TVB/TVBDataPad.h"
#include "master/StopSignals.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Tavro::TVB {
class Broker;
}

namespace Tavro::Master {

// Where the link file's private directory is made: runtimeDir (the user's
// runtime directory, XDG_RUNTIME_DIR), else /dev/shm, each only when it is a
// writable directory with at least kLinkRoom bytes free (freeBytes answers
// for a directory; no answer counts as no room); else the temporary
// directory. The form without arguments asks the environment and statvfs.
using FreeBytes = std::function<std::optional<uint64_t>(const std::string& dir)>;
constexpr uint64_t kLinkRoom = TVB::PadFileLimit + (uint64_t(16) << 20);
constexpr const char* kSharedMemoryDir = "/dev/shm";
std::string linkFileBase(const char* runtimeDir, const FreeBytes& freeBytes);
std::string linkFileBase();

// How an engine's wait status reads in a message: "exit status 2",
// "signal Killed".
std::string describeEngineStatus(int status);

class EngineLink {
public:
  // Makes the folder and the link file and starts the engine at
  // enginePath, which then boots while the caller reads its input. The
  // engine ends when the thread that made the link does (it is told so by
  // the kernel even when the launcher is killed outright): the link is made
  // on a thread that outlives it. What
  // goes wrong is kept and reported by connect(). Unless engineOutput, the
  // engine's standard error goes nowhere (it also writes its log file).
  EngineLink(const std::string& enginePath, bool engineOutput);
  ~EngineLink();
  EngineLink(const EngineLink&) = delete;
  EngineLink& operator=(const EngineLink&) = delete;

  // Why the link folder could not be made; empty when it was.
  const std::string& folderProblem() const { return m_folderProblem; }

  // Starts making the pad's first `bytes` ready for the first band, on a
  // thread of its own; only the first call does anything.
  void preparePad(uint64_t bytes);

  // Waits for the engine's handshake and returns the link; throws
  // std::runtime_error with what went wrong in starting or answering.
  // Once both sides have the pad mapped, the link file and its folder go.
  TVB::Broker& connect();

  // Sends M2S_Quit without waiting; the engine winds down meanwhile.
  void askToQuit();
  // Waits for the engine's end (killing it if it lingers after the quit)
  // and returns its wait status, -1 when there was none to wait for.
  int reap();
  // The engine reaped had not ended after the quit and was killed here: its
  // SIGKILL is the launcher's, not a sign of what ended it.
  bool killedLingering() const { return m_killedLingering; }

  pid_t enginePid() const { return m_enginePid; }

private:
  void joinPad();
  void removeFolder();

  std::string m_folder;
  std::string m_folderProblem;
  std::string m_startProblem;
  std::unique_ptr<TVB::Broker> m_broker;
  pid_t m_enginePid = 0;
  bool m_reaped = false;
  bool m_killedLingering = false;
  bool m_quitAsked = false;
  std::thread m_padThread;
  bool m_padStarted = false;
  // What a stop signal undoes while they stand: the folder, the engine.
  std::optional<StopSignals::Cleanup> m_folderOnStop;
  std::optional<StopSignals::Cleanup> m_engineOnStop;
};

}  // namespace Tavro::Master
