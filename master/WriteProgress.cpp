/*
 * Decides whether the launcher gets widgets and drives the progress window shown while a file is
 * written. Without a QApplication no window is made, and advance() then does nothing.
 */
#include "master/WriteProgress.h"

#include "core/Product.h"
#include "gui/TavroProgressWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace Tavro::Master {

QString launcherWindowTitle() {
  return QStringLiteral("%1 %2 v.%3")
      .arg(QLatin1String(organizationName), QLatin1String(productName), QLatin1String(productVersion));
}

std::unique_ptr<TavroProgressWindow> launcherProgressWindow(const QString& step) {
  return std::make_unique<TavroProgressWindow>(step, launcherWindowTitle(), 0, kProgressSteps, nullptr);
}

bool launcherWantsWidgets() {
  // A non-empty QT_QPA_PLATFORM decides alone, whatever DISPLAY holds; an empty one counts as
  // unset.
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // A chosen platform that draws nowhere has nothing to show a window on.
  if (platform && *platform) return std::strcmp(platform, "offscreen") != 0 && std::strcmp(platform, "minimal") != 0;
  return display && *display;
}

WriteProgress::WriteProgress() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  m_window = launcherProgressWindow(QCoreApplication::translate("QObject", "Writing the file"));
  m_window->show();
  // Lets the window paint at once, while user input stays queued.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WriteProgress::~WriteProgress() {
  if (m_window) m_window->hide();
}

void WriteProgress::advance(uint32_t done, uint32_t all) {
  if (!m_window || all == 0) return;
  // Widened before multiplying, as done * 1000 would overflow 32 bits from 4294968 pieces on; 3 of
  // 8 gives 375.
  m_window->setValue(int(uint64_t(done) * kProgressSteps / all));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace Tavro::Master
