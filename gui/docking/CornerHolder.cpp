/*
 * Moves the dock to the reported corner; a frame spanning x 100 to 299 with a right target of 499
 * moves to 300.
 */
#include "gui/docking/CornerHolder.h"

#include "gui/docking/FloatingDock.h"

namespace Tavro::GUI {

void CornerHolder::onNewTopLeft(const QPoint& topLeft) {
  if (dock && dock->pos() != topLeft) dock->move(topLeft);
}

void CornerHolder::onNewTopRight(const QPoint& topRight) {
  if (!dock) return;
  const QRect frame = dock->frameGeometry();
  dock->move(frame.left() + topRight.x() - frame.right(), topRight.y());
}

}  // namespace Tavro::GUI
