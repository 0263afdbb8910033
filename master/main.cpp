#include "TVB/BrokerLog.h"
#include "master/Launcher.h"

#include <QCoreApplication>

#include <iostream>

namespace {

// libpng's remarks about well-known profiles are noise for the user of a
// launcher; everything else from Qt still goes to standard error.
QtMessageHandler g_defaultHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("libpng warning"))) return;
  g_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Tavro::Master;
  Tavro::TVB::setLogRole('M');
  LauncherOptions options;
  std::string error;
  if (!parseLauncherArguments(argc, argv, options, error)) {
    std::cerr << "brisel: " << error << "\nTry 'brisel --help'.\n";
    return StatusBadUse;
  }
  if (options.help) {
    std::cout << launcherUsage();
    return 0;
  }
  // Qt's image plug-ins (JPEG) are found through the application object.
  g_defaultHandler = qInstallMessageHandler(messageHandler);
  QCoreApplication app(argc, argv);
  return runLauncher(options, std::cout, std::cerr);
}
