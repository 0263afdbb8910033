#pragma once
// The tabbed dock container: panels share one title strip with a tab bar
// and small buttons, and the current panel's content fills the rest. A
// group lies in a strip or a floating dock; its tabs and its title strip
// tear off into floating docks, and a floating group dropped on it merges.

#include "gui/docking/BaseDock.h"

#include <QColor>
#include <QPointer>

#include <QAbstractAnimation>

namespace Tavro::GUI {

class DockPanel;
class DockPanelGroupLayout;

class DockPanelGroup : public BaseDock {
  Q_OBJECT
public:
  explicit DockPanelGroup(QWidget* parent = nullptr);
  ~DockPanelGroup() override;

  DockPanelGroupLayout* panelLayout() const { return m_layout; }
  void addPanel(DockPanel* panel);
  void removePanel(DockPanel* panel);
  DockPanel* takePanel(int index);
  void takePanelsFrom(DockPanelGroup* source);
  void tearOffPanel(const QPoint& globalPos, const QPoint& pressPos, int index);
  void tearOffGroup(const QPoint& globalPos, const QPoint& pressPos);
  // The title strip, across the whole group.
  QRect headerRect() const;
  fDockArea allowedAreas() const;
  QColor blinkColor() const { return m_blinkColor; }

  bool acceptsArea(fDockArea areas) const override;
  fDockType acceptedTypes() const override;
  void takeDock(QWidget* dock, const PDockOptions& options) override;
  void saveState(SettingsGroupRW& parent) override;

signals:
  void currentChanged(int index);
  void scrollGroup();
  void forcePushing();

public slots:
  void On_BlickColorFinished();
  void On_BlickColorChanged(QColor value);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void afterEmptied();
  QWidget* tearOffOwner() const;

  QPointer<QAbstractAnimation> m_blinkAnimation;
  QColor m_blinkColor;
  DockPanelGroupLayout* m_layout;
};

}  // namespace Tavro::GUI
