/*
 * Keeps a panel's visible flag, its checkable action and its group's layout in step. The flag and
 * check mark change first, then the group's layout shows or hides the panel; without a group, only
 * the state changes.
 */
#include "gui/docking/DockPanel.h"

#include "core/SettingsGroup.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"

#include <QAction>
#include <QWidget>

namespace Tavro::GUI {

DockPanel::DockPanel(const QByteArray& id, const QString& title, QWidget* content, QObject* parent)
    : QObject(parent), idString(id), widget(content), toggleAction(new QAction(title, this)) {
  toggleAction->setCheckable(true);
  toggleAction->setChecked(true);
}

DockPanel::~DockPanel() = default;

void DockPanel::show() {
  // A panel flagged visible in a hidden group still has to be shown, so the flag alone does not
  // end the call.
  if (visible && (!group || group->isVisible())) return;
  visible = true;
  toggleAction->setChecked(true);
  if (widget && group) group->panelLayout()->showPanel(this);
}

void DockPanel::setVisible(bool on) {
  // Hiding an already hidden panel while its group is visible passes this test and reaches
  // hidePanel again.
  if (visible == on && (!group || group->isVisible() == on)) return;
  visible = on;
  toggleAction->setChecked(on);
  if (!group) return;
  if (!on) {
    group->On_BlickColorFinished();
    group->panelLayout()->hidePanel(this);
  } else if (widget) {
    group->panelLayout()->showPanel(this);
  }
}

void DockPanel::hide() {
  setVisible(false);
}

void DockPanel::hide_by_close() {
  setVisible(false);
  emit hidden_by_close();
}

void DockPanel::setPinned(bool on) {
  pinned = on;
}

void DockPanel::saveState(SettingsGroupRW& parent) {
  SettingsGroupRW g = parent.group(QStringLiteral("DockPanel"));
  g.setValue(QStringLiteral("IdString"), QString::fromUtf8(idString));
  g.setValue(QStringLiteral("Visible"), visible);
  // The content pointer becomes null when the widget is deleted; the size keys are then left out.
  if (widget) {
    g.setValue(QStringLiteral("Width"), widget->width());
    g.setValue(QStringLiteral("Height"), widget->height());
  }
  if (savedSize) {
    g.setValue(QStringLiteral("SavedWidth"), savedSize->width());
    g.setValue(QStringLiteral("SavedHeight"), savedSize->height());
  }
}

}  // namespace Tavro::GUI
