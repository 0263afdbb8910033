/*
 * Turns a left drag on the corner square into a run of originTool on window, forwarding press,
 * moves and release to the window's drawing widget, and sets the ruler origin back to zero on a
 * double click.
 */
#include "view/CornerWidget.h"

#include "view/ForwardedInput.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Tavro::DataView {

CornerWidget::CornerWidget(InternalAssistant* a, QWidget* parent) : QWidget(parent), assistant(a), originTool(a) {}

// originTool is a member and dies here, so the window must not keep its address; a different
// temporary tool is left alone.
CornerWidget::~CornerWidget() {
  // A drag cut short by the window going away: the tool leaves the window.
  if (window && window->IsTemporaryToolActive() && window->TemporaryTool() == &originTool)
    window->SetTemporaryTool(nullptr);
}

void CornerWidget::paintEvent(QPaintEvent*) {
  if (!assistant) return;
  QPainter p(this);
  p.fillRect(rect(), assistant->rulerScheme.background);
}

void CornerWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !window) return;
  dragging = true;
  setCursor(Qt::CrossCursor);
  // SetTemporaryTool ignores a new tool while one is active, so the running one has to end first.
  if (window->IsTemporaryToolActive()) window->SetTemporaryTool(nullptr);
  window->SetTemporaryTool(&originTool);
  ForwardMouse(window, e);
}

void CornerWidget::mouseMoveEvent(QMouseEvent* e) {
  if (dragging) ForwardMouse(window, e);
}

void CornerWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging) return;
  dragging = false;
  setCursor(Qt::ArrowCursor);
  ForwardMouse(window, e);
}

void CornerWidget::leaveEvent(QEvent*) {
  if (!dragging) return;
  QMouseEvent release = MadeUpLeftRelease();
  // Going through the release handler clears dragging, so a real release that follows is ignored.
  mouseReleaseEvent(&release);
}

void CornerWidget::keyPressEvent(QKeyEvent* e) {
  ForwardKey(window, e);
}

void CornerWidget::keyReleaseEvent(QKeyEvent* e) {
  ForwardKey(window, e);
}

void CornerWidget::mouseDoubleClickEvent(QMouseEvent*) {
  if (!assistant || (assistant->origin[0] == 0 && assistant->origin[1] == 0)) return;
  assistant->origin[0] = assistant->origin[1] = 0;
  assistant->UpdateRulers();
  assistant->DrawGrid(0);
  assistant->DrawGrid(1);
}

}  // namespace Tavro::DataView
