#pragma once
// The launcher that plays the host: reads an image, starts the engine over
// a private link file, sends run requests and reports what came back.

#include <iosfwd>
#include <string>

namespace Tavro::Master {

// Exit statuses besides the run's own result codes 0, 1 and 2.
enum LauncherStatus {
  StatusEngineFailed = 3,  // the engine stopped or the link failed
  StatusBadUse = 4,        // bad arguments, unreadable or unwritable files
};

struct LauncherOptions {
  std::string input;
  std::string output;
  std::string paramsFile;
  std::string preset;      // name of a built-in preset whose parameter text is sent
  std::string enginePath;  // empty: brisel-engine beside the launcher
  std::string productName = "Brisel";
  bool batch = false;
  bool alphaLocked = false;
  bool engineOutput = false;  // let the engine's standard error through
  int runs = 1;
  bool help = false;
};

// Fills options from the command line; on a bad one returns false with the
// reason in error.
bool parseLauncherArguments(int argc, char** argv, LauncherOptions& options, std::string& error);
std::string launcherUsage();

// Why the run cannot open its window: empty for a batch run, with a display
// (DISPLAY) or with a platform the caller chose (QT_QPA_PLATFORM).
std::string whyNoWindow(bool batch);

// text as a message shows it: control characters (a newline and a carriage
// return among them), bytes that are no UTF-8, and characters that look
// like a plain space or like nothing (a no-break space, a zero-width one, a
// direction mark) as \xNN or \uNNNN, so that a name the terminal would act
// on, show as another name or break into two lines is seen as it is.
std::string shownInMessage(const std::string& text);

// Runs the whole session and returns the exit status; writes its one-line
// report to out and problems to err, one line each, every name in them
// shown as shownInMessage does.
int runLauncher(const LauncherOptions& options, std::ostream& out, std::ostream& err);

// The result line of a command line that is refused before any run.
std::string refusedArgumentsLine(const std::string& why);

}  // namespace Tavro::Master
