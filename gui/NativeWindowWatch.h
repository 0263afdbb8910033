#pragma once
// Watches a top-level widget's native window for its destruction by another
// client of the window system (a desktop tool's "close window" that destroys
// it outright rather than asking it to close). The toolkit does not notice: the
// widget goes on counting itself shown and its owner waits in the event loop
// for input that can no longer come. The watch tells the owner instead.
//
// Only the xcb platform reports it; on any other platform the watch installs
// nothing and never signals.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Tavro::GUI {

class NativeWindowWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
public:
  // A child of window; watches it for its whole life.
  explicit NativeWindowWatch(QWidget* window);
  ~NativeWindowWatch() override;
  NativeWindowWatch(const NativeWindowWatch&) = delete;
  NativeWindowWatch& operator=(const NativeWindowWatch&) = delete;

  // True when the platform lets the watch see the window's end.
  bool isActive() const { return m_active; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
  // Once, from the event loop after the window system's event: never from
  // inside the toolkit's dispatch of it.
  void destroyedFromOutside();

private:
  QPointer<QWidget> m_window;
  bool m_reported = false;
  bool m_active = false;
};

}  // namespace Tavro::GUI
