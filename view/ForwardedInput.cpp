/*
 * Rebuilds mouse and key events in the drawing widget's terms and sends them to it, so that they
 * pass the same application event filter as its own input.
 */
#include "view/ForwardedInput.h"

#include "gpu/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Tavro::DataView {

void ForwardMouse(ImageWindow* window, const QMouseEvent* e) {
  if (!window || !window->GPUWidget()) return;
  QWidget* gpu = window->GPUWidget();
  const QPointF s = e->screenPos();
  const QPoint screen(RoundHalfAwayInt(s.x()), RoundHalfAwayInt(s.y()));
  QMouseEvent forwarded(e->type(), QPointF(gpu->mapFromGlobal(screen)), QPointF(screen), e->button(), e->buttons(),
                        e->modifiers());
  QApplication::sendEvent(gpu, &forwarded);
}

QMouseEvent MadeUpLeftRelease() {
  const QPoint g = QCursor::pos();
  // Both positions hold the screen point; that is enough, since ForwardMouse reads only the screen
  // position and maps it itself.
  return QMouseEvent(QEvent::MouseButtonRelease, QPointF(g), QPointF(g), Qt::LeftButton, QApplication::mouseButtons(),
                     QApplication::queryKeyboardModifiers());
}

void ForwardKey(ImageWindow* window, const QKeyEvent* e) {
  // Without a window or a drawing widget the key is dropped.
  if (!window || !window->GPUWidget()) return;
  QKeyEvent forwarded(e->type(), e->key(), e->modifiers(), QString(), false, 1);
  QApplication::sendEvent(window->GPUWidget(), &forwarded);
}

}  // namespace Tavro::DataView
