/*
 * Replaces QToolButton's popup handling so that the action's menu opens beside the button, on a
 * side that depends on the palette's orientation. A press either opens the menu at once or starts
 * a timer, which opens it if the button is still down when it fires. Chosen menu entries come out
 * as the button's own triggered() signal.
 */
#include "gui/docking/ToolPaletteButton.h"

#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteLayout.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr int kMinimumSide = 29;
}

ToolPaletteButton::ToolPaletteButton(QWidget* parent) : QToolButton(parent) {
  setMinimumSize(kMinimumSide, kMinimumSide);
  Style::setButtonShape(this, Style::Shape::ToolType);
  // Drops every connection to pressed(), the base class's popup handler included, so it must come
  // before anyone else connects.
  disconnect(this, SIGNAL(pressed()), nullptr, nullptr);
  connect(this, SIGNAL(pressed()), this, SLOT(onButtonPressed()));
}

void ToolPaletteButton::setDefaultAction(QAction* action) {
  // Menus are connected here only, so an action needs its menu before it is set. Dropping the old
  // connection first also keeps a repeated action from being connected twice.
  if (QAction* old = defaultAction(); old && old->menu())
    disconnect(old->menu(), SIGNAL(triggered(QAction*)), this, SLOT(onMenuTriggered(QAction*)));
  QToolButton::setDefaultAction(action);
  if (action && action->menu())
    connect(action->menu(), SIGNAL(triggered(QAction*)), this, SLOT(onMenuTriggered(QAction*)));
}

void ToolPaletteButton::onMenuTriggered(QAction* action) {
  if (action) emit triggered(action);
}

void ToolPaletteButton::onUpdateButtonDown() {
  if (isDown()) setDown(false);
}

void ToolPaletteButton::onButtonPressed() {
  QAction* action = defaultAction();
  // MenuButtonPopup is served by mousePressEvent().
  if (!action || !action->menu() || popupMode() == QToolButton::MenuButtonPopup) return;
  const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
  if (popupMode() == QToolButton::DelayedPopup && delay > 0 && !m_popupTimerId)
    m_popupTimerId = startTimer(delay, Qt::CoarseTimer);
  else if (popupMode() == QToolButton::InstantPopup || delay == 0)
    showMenu();
}

void ToolPaletteButton::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_popupTimerId || !m_popupTimerId) {
    QAbstractButton::timerEvent(event);
    return;
  }
  // Stopped before showMenu(), which blocks in exec() while timers keep firing.
  killTimer(m_popupTimerId);
  m_popupTimerId = 0;
  if (isDown()) showMenu();
}

void ToolPaletteButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup) {
    // The press ends here in this mode, so the button does not go down and no click follows.
    if (defaultAction() && defaultAction()->menu()) showMenu();
    return;
  }
  QAbstractButton::mousePressEvent(event);
}

void ToolPaletteButton::showMenu() {
  QAction* action = defaultAction();
  QMenu* menu = action ? action->menu() : nullptr;
  if (!menu) return;
  bool horizontal = true;
  if (auto* palette = qobject_cast<ToolPalette*>(parentWidget()))
    horizontal = palette->paletteLayout()->orientation() != Qt::Vertical;
  const QSize S = menu->sizeHint();
  QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
  // screenAt() gives null when the button's centre lies on no screen.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect A = screen->availableGeometry();
  const int w = width(), h = height();
  const bool ltr = layoutDirection() == Qt::LeftToRight;
  QPoint p;
  if (horizontal) {
    // Below the button when the menu fits above the area's bottom edge.
    const bool below = mapToGlobal(QPoint(0, h - 1)).y() + S.height() <= A.bottom();
    // With the button's bottom at 1000, a menu 100 high and A.bottom() at 1039, 1100 is too far
    // down and the menu goes above.
    if (ltr) {
      p = mapToGlobal(below ? QPoint(0, h - 1) : QPoint(0, -S.height()));
    } else {
      p = mapToGlobal(below ? QPoint(w - 1, h - 1) : QPoint(w - 1, -S.height()));
      p.rx() -= S.width();
    }
  } else if (ltr) {
    const QPoint right = mapToGlobal(QPoint(w - 1, 0));
    p = right.x() + S.width() <= A.right() ? right : mapToGlobal(QPoint(-S.width(), 0));
  } else {
    const QPoint left = mapToGlobal(QPoint(0, 0));
    if (left.x() - S.width() <= A.left()) {
      p = mapToGlobal(QPoint(w - 1, 0));
    } else {
      p = left;
      p.rx() -= S.width();
    }
  }
  // The left edge wins if the menu is wider than the area. With A from 0 to 1919 and a menu width
  // of 200, x is at most 1719.
  p.setX(std::max(A.left(), std::min(p.x(), A.right() - S.width())));
  p.ry() += 1;
  connect(menu, SIGNAL(aboutToHide()), this, SLOT(onUpdateButtonDown()));
  // Blocks until the menu has closed; the connection around it lets a button held down come up
  // again.
  menu->exec(p);
  disconnect(menu, SIGNAL(aboutToHide()), this, SLOT(onUpdateButtonDown()));
}

}  // namespace Tavro::GUI
