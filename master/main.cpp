#include "TVB/BrokerLog.h"
#include "core/JobsPool.h"
#include "master/Launcher.h"
#include "master/StopSignals.h"
#include "master/WriteProgress.h"

#include <QApplication>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// libpng's remarks about well-known profiles are noise for the user of a
// launcher; everything else from Qt still goes to standard error.
QtMessageHandler g_defaultHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("libpng warning"))) return;
  // The window platform's remark on a session without a runtime folder,
  // made as a batch run on a display starts: nothing the user asked about.
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  g_defaultHandler(type, context, text);
}

// The launcher plays the host, whose own work (decoding and coding the
// image) is not the engine's thread setting to limit: its job pool is made
// without the setting, which the engine still inherits.
void makeJobPoolOfTheHost() {
  const char* name = "TAVRO_OVERRIDE_THREADS";
  const char* value = std::getenv(name);
  if (!value) return;
  const std::string kept = value;
  ::unsetenv(name);
  Tavro::MT::JobsPool::instance();
  ::setenv(name, kept.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Tavro::Master;
  Tavro::TVB::setLogRole('M');
  LauncherOptions options;
  std::string error;
  if (!parseLauncherArguments(argc, argv, options, error)) {
    std::cerr << "brisel: " << shownInMessage(error) << "\nTry 'brisel --help'.\n";
    std::cout << refusedArgumentsLine(error) << std::endl;
    return StatusBadUse;
  }
  if (options.help) {
    std::cout << launcherUsage();
    return 0;
  }
  // Qt's image plug-ins (JPEG) are found through the application object.
  g_defaultHandler = qInstallMessageHandler(messageHandler);
  // Widgets only where there is a display to show the launcher's windows on.
  std::unique_ptr<QCoreApplication> app;
  if (launcherWantsWidgets())
    app = std::make_unique<QApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  // The launcher checks embedded profiles itself and names what is wrong
  // with one in its own warning; the toolkit's parse of the same profile
  // (the JPEG reader's) would only say it again in its words.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.icc=false"));
  StopSignals::install();
  makeJobPoolOfTheHost();
  return runLauncher(options, std::cout, std::cerr);
}
