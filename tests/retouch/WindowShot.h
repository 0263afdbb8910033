#pragma once
// A product window as it stands on the screen, kept as a PNG for review.

#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace Tavro::Test {

// From the screen: a widget grab leaves the OpenGL views black. Written as
// screenshots/PluginUI-<name>.png under the build folder.
inline QImage productWindowShot(QWidget& w, const char* name) {
  const QString dir = QString::fromStdString(buildPath("screenshots"));
  QDir().mkpath(dir);
  QScreen* screen = w.screen();
  const QImage shot = (screen ? screen->grabWindow(w.winId()) : w.grab()).toImage();
  savePicture(shot, dir + QStringLiteral("/PluginUI-%1.png").arg(QLatin1String(name)));
  return shot;
}

}  // namespace Tavro::Test
