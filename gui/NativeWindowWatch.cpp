#include "gui/NativeWindowWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <xcb/xproto.h>

namespace Tavro::GUI {

namespace {

// The high bit of an event's type marks one sent by another client.
constexpr uint8_t kEventTypeMask = 0x7f;

}  // namespace

NativeWindowWatch::NativeWindowWatch(QWidget* window) : QObject(window), m_window(window) {
  m_active = window && QGuiApplication::platformName() == QLatin1String("xcb");
  if (m_active) QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeWindowWatch::~NativeWindowWatch() {
  if (m_active && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, long*) {
  if (eventType != "xcb_generic_event_t" || !message || !m_window) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & kEventTypeMask) != XCB_DESTROY_NOTIFY) return false;
  // A window the toolkit destroys itself (the widget's end, a recreation)
  // is no longer the widget's or no longer shown when its notice comes.
  const auto* notice = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
  if (m_reported || !m_window->testAttribute(Qt::WA_WState_Created) || !m_window->isVisible() ||
      notice->window != m_window->internalWinId())
    return false;
  m_reported = true;
  QMetaObject::invokeMethod(this, &NativeWindowWatch::destroyedFromOutside, Qt::QueuedConnection);
  return false;
}

}  // namespace Tavro::GUI
