/*
 * Reports one panel's size limits to the group's layout and places its widget. Each call reads the
 * widget through the panel, so a panel without a widget counts as empty with zero size.
 */
#include "gui/docking/DockPanelItem.h"

#include "gui/docking/DockPanel.h"

#include <QWidget>

namespace Tavro::GUI {

QSize DockPanelItem::sizeHint() const {
  const QWidget* w = m_panel->widget;
  if (!w) return QSize(0, 0);
  // A saved size wins over the present one, cut to a maximum that may have shrunk since.
  if (m_panel->savedSize) return m_panel->savedSize->boundedTo(w->maximumSize());
  return w->size();
}

QSize DockPanelItem::minimumSize() const {
  const QWidget* w = m_panel->widget;
  if (!w) return QSize(0, 0);
  const QSize mn = w->minimumSize(), hint = w->minimumSizeHint();
  // Each side falls back to the hint when no minimum is set: a minimum of 120 by 0 with a hint of
  // 80 by 40 gives 120 by 40. Qt's -1 for "no hint" turns the whole result into 0 by 0.
  const int width = mn.width() < 1 ? hint.width() : mn.width();
  const int height = mn.height() < 1 ? hint.height() : mn.height();
  if (width < 0 || height < 0) return QSize(0, 0);
  return QSize(width, height);
}

QSize DockPanelItem::maximumSize() const {
  const QWidget* w = m_panel->widget;
  return w ? w->maximumSize() : QSize(0, 0);
}

Qt::Orientations DockPanelItem::expandingDirections() const {
  return Qt::Vertical;
}

void DockPanelItem::setGeometry(const QRect& rect) {
  if (QWidget* w = m_panel->widget) w->setGeometry(rect);
}

QRect DockPanelItem::geometry() const {
  const QWidget* w = m_panel->widget;
  return w ? w->geometry() : QRect();
}

// Unlike in Qt's own widget item, a hidden widget doesn't make the item empty.
bool DockPanelItem::isEmpty() const {
  return !m_panel->widget;
}

QWidget* DockPanelItem::widget() {
  return m_panel->widget;
}

}  // namespace Tavro::GUI
