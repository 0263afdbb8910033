/*
 * Watches a popup's events and reports through accept whether to keep its changes: Escape cancels,
 * while Enter, hiding and losing activation keep them. Painting and status tips are handled on the
 * side and still reach the popup.
 */
#include "gui/docking/ContextUiEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace Tavro::GUI {

void ContextUiEvent::answer(bool keep) {
  // Set before the signal, so that a slot which hides the popup does not cause a second answer
  // from the Hide case.
  closed = true;
  emit accept(keep);
}

bool ContextUiEvent::eventFilter(QObject* watched, QEvent* event) {
  auto* popup = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
  case QEvent::KeyPress: {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    bool answers = false;
    // Keypad Enter carries KeypadModifier and would fail the plain test, so it has its own branch.
    if (mods == Qt::NoModifier)
      answers = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    else
      answers = key->key() == Qt::Key_Enter && (mods & Qt::KeypadModifier);
    if (!answers) return false;
    answer(key->key() != Qt::Key_Escape);
    return true;
  }
  case QEvent::Hide:
    if (!closed) answer(true);
    return false;
  case QEvent::WindowDeactivate: {
    if (!popup || !popup->isVisible()) return false;
    QWidget* active = QApplication::activePopupWidget();
    // Opening a submenu or combo list of this popup also deactivates it, and that must not end it.
    const bool subPopup = active && active != popup && active->nativeParentWidget() == popup;
    if (!subPopup) answer(true);
    return false;
  }
  case QEvent::Paint:
    if (popup) {
      QPainter painter(popup);
      QStyleOptionFrame option;
      option.initFrom(popup);
      popup->style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, popup);
    }
    return false;
  case QEvent::StatusTip:
    if (auto* target = qobject_cast<QWidget*>(parent())) {
      QStatusTipEvent copy(static_cast<QStatusTipEvent*>(event)->tip());
      QCoreApplication::sendEvent(target, &copy);
    }
    return false;
  default: return false;
  }
}

}  // namespace Tavro::GUI
