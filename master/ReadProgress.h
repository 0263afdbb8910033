#pragma once
// The progress window of the image's read: a large PNG takes seconds to
// decode, before the engine has anything to show. With widgets (a batch run
// on a display) the launcher shows a window of its own, in the batch
// window's form, that names the step, once the reading has gone on for a
// moment; closing it (its close button or Escape) cancels the reading, as
// closing the batch window cancels the run.

#include <chrono>
#include <cstdint>
#include <memory>

class TavroProgressWindow;

namespace Tavro::Master {

class ReadProgress {
public:
  // The reading this long is shown: a small image is read before a window
  // could be drawn.
  static constexpr std::chrono::milliseconds kShownAfter{250};

  // Nothing shows before the first advance; without widgets nothing ever
  // does. shownAfter: how long the reading goes on before the window
  // shows, from the first advance.
  explicit ReadProgress(std::chrono::milliseconds shownAfter = kShownAfter);
  ~ReadProgress();
  ReadProgress(const ReadProgress&) = delete;
  ReadProgress& operator=(const ReadProgress&) = delete;

  bool shown() const { return m_window != nullptr; }
  // Steps done of steps in all, on the interface thread, whose events it
  // handles (the user's too, so that closing the window gets through).
  // False once the window was closed: the reading is to stop.
  bool advance(uint64_t done, uint64_t all);

private:
  void show();

  std::chrono::milliseconds m_shownAfter;
  std::chrono::steady_clock::time_point m_start;
  bool m_started = false;
  bool m_cancelled = false;
  std::unique_ptr<TavroProgressWindow> m_window;
};

}  // namespace Tavro::Master
