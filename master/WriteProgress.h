#pragma once
// The progress window of the file's write: a batch run's window is the
// engine's, and it is gone once the engine has sent the image back, while
// the launcher may still take seconds to write a large file. With widgets
// (a batch run on a display) the launcher shows a window of its own, in
// the batch window's form, that names the step.

#include <QString>

#include <cstdint>
#include <memory>

class TavroProgressWindow;

namespace Tavro::Master {

class WriteProgress {
public:
  // Shows the window when the application has widgets; else does nothing.
  WriteProgress();
  ~WriteProgress();
  WriteProgress(const WriteProgress&) = delete;
  WriteProgress& operator=(const WriteProgress&) = delete;

  bool shown() const { return m_window != nullptr; }
  // Pieces written of pieces in all.
  void advance(uint32_t done, uint32_t all);

private:
  std::unique_ptr<TavroProgressWindow> m_window;
};

// The launcher's progress window, in the batch window's form and under its
// title, naming the step; its bar runs from 0 to kProgressSteps. Not yet
// shown.
constexpr int kProgressSteps = 1000;
// The batch window's title, which every window of the launcher has.
QString launcherWindowTitle();
std::unique_ptr<TavroProgressWindow> launcherProgressWindow(const QString& step);

// Whether the launcher's application object should have widgets: a display
// to show them on (a batch run's progress windows, the word on a damaged
// picture before an interactive run's window opens).
bool launcherWantsWidgets();

}  // namespace Tavro::Master
