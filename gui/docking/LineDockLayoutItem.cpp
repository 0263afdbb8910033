/*
 * Gives the strip's layout one widget's size and presence. Panel groups and tool palettes offer
 * their own hint, while other widgets keep their current size.
 */
#include "gui/docking/LineDockLayoutItem.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/ToolPalette.h"

namespace Tavro::GUI {

QSize LineDockLayoutItem::sizeHint() const {
  QWidget* w = const_cast<LineDockLayoutItem*>(this)->widget();
  if (!w) return QSize(0, 0);
  if (qobject_cast<DockPanelGroup*>(w) || qobject_cast<ToolPalette*>(w)) return w->sizeHint();
  return w->size();
}

// Asking can change the widget: when the group's state disagrees with the base class's answer, the
// group is shown or hidden here.
bool LineDockLayoutItem::isEmpty() const {
  QWidget* w = const_cast<LineDockLayoutItem*>(this)->widget();
  if (!w) return true;
  auto* group = qobject_cast<DockPanelGroupLayout*>(w->layout());
  if (!group) return QWidgetItem::isEmpty();
  const bool empty = group->visibleItems().isEmpty() || (m_owner && m_owner->isGroupHidden(group));
  if (empty != QWidgetItem::isEmpty()) w->setVisible(!empty);
  return empty;
}

}  // namespace Tavro::GUI
