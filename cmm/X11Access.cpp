/*
 * Fetches X11 handles from Qt's platform plugin; without a GUI application, or for a null screen,
 * the functions give null or 0 instead of asking the plugin.
 */
#include "cmm/X11Access.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtPlatformHeaders/QXcbScreenFunctions>
#include <qpa/qplatformnativeinterface.h>

namespace Tavro::DataStorage {

namespace {
QPlatformNativeInterface* nativeInterface() {
  // The cast tells a QGuiApplication from a plain QCoreApplication or no application at all, for
  // which there is no platform plugin to ask.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::platformNativeInterface()
                                                                      : nullptr;
}
}  // namespace

Display* x11Display() {
  QPlatformNativeInterface* ni = nativeInterface();
  return ni ? static_cast<Display*>(ni->nativeResourceForIntegration("display")) : nullptr;
}

Display* x11ScreenDisplay(QScreen* screen) {
  QPlatformNativeInterface* ni = nativeInterface();
  return ni && screen ? static_cast<Display*>(ni->nativeResourceForScreen("display", screen)) : nullptr;
}

unsigned long x11RootWindow(QScreen* screen) {
  QPlatformNativeInterface* ni = nativeInterface();
  if (!ni || !screen) return 0;
  // The xcb plugin hands the window id itself over as the pointer value.
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(ni->nativeResourceForScreen("rootwindow", screen)));
}

int x11ScreenNumber(QScreen* screen) {
  if (!nativeInterface() || !screen) return 0;
  return QXcbScreenFunctions::virtualDesktopNumber(screen);
}

}  // namespace Tavro::DataStorage
