#include "tests/support/WindowInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace Tavro::Test {

void wheelAt(QWidget* widget, const QPoint& at, int angleDelta) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  if (!window) return;
  const QPoint local = widget->mapTo(top, at);
  QWindowSystemInterface::handleWheelEvent(window, QPointF(local), QPointF(widget->mapToGlobal(at)), QPoint(),
                                           QPoint(0, angleDelta));
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace Tavro::Test
