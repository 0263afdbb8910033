/*
 * Wraps a widget so that layout code gets its plain size hint, and lets callers ask any layout
 * item for a band without knowing its type.
 */
#include "gui/docking/MainWindowItem.h"

#include <QWidget>

namespace Tavro::GUI {

MainWindowItem::MainWindowItem(QWidget* widget) : QWidgetItem(widget), rect(QRect()) {}

QSize MainWindowItem::sizeHint() const {
  const QWidget* w = const_cast<MainWindowItem*>(this)->widget();
  return w ? w->sizeHint() : QSize(0, 0);
}

QRect layoutItemRect(const QLayoutItem* item) {
  if (const auto* own = dynamic_cast<const MainWindowItem*>(item)) return own->rect;
  return item ? item->geometry() : QRect();
}

}  // namespace Tavro::GUI
