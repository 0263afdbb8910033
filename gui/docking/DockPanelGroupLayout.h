/*
 * Declares a layout that uses two kinds of index, which must not be mixed. Member positions
 * (insertPanel, takePanel, panelAt, itemAt, takeAt) count every panel; tab positions (tabIndexOf,
 * current, onCloseTab, currentTabChanged, tabMoved) count only the panels with a tab. They match
 * only while no panel without a tab comes earlier.
 */
#pragma once
// The layout of a panel group: it owns the panel items, the tab bar and the
// small buttons of the title strip, places them, and keeps which panel is
// current.

#include <QLayout>
#include <QList>
#include <QPoint>

#include <optional>

class QTabBar;
class QToolButton;

namespace Tavro::GUI {

class DockPanel;
class DockPanelGroup;
class DockPanelItem;

class DockPanelGroupLayout : public QLayout {
  Q_OBJECT
public:
  explicit DockPanelGroupLayout(DockPanelGroup* group);
  ~DockPanelGroupLayout() override;

  int insertPanel(int index, DockPanel* panel);
  void showPanel(DockPanel* panel);
  void hidePanel(DockPanel* panel);
  void removePanel(DockPanel* panel);
  // The panel is no longer a member afterwards and its item is deleted; a bad index gives null.
  DockPanel* takePanel(int index);
  void setCurrentPanel(DockPanel* panel);
  DockPanel* currentPanel() const;
  int panelCount() const { return m_items.size(); }
  DockPanel* panelAt(int index) const;
  int tabIndexOf(const DockPanel* panel) const;
  bool isMinimized() const;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  int indexOf(QWidget* widget) const override;
  Qt::Orientations expandingDirections() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  void setGeometry(const QRect& rect) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  const QList<DockPanelItem*>& items() const { return m_items; }
  const QList<DockPanelItem*>& visibleItems() const { return m_visibleItems; }
  QTabBar* tabBar() const { return m_tabBar; }
  QToolButton* closeButton() const { return m_closeButton; }
  QToolButton* expanderButton() const { return m_expanderButton; }
  QToolButton* menuButton() const { return m_menuButton; }
  QToolButton* pinButton() const { return nullptr; }
  int current() const { return m_current; }
  int titleHeight() const;

  // Global position of a left press on the tab bar; empty when no tear-off can start.
  std::optional<QPoint> pressPos;
  // Global top-left corner of the tab bar at that press; meaningful only while pressPos is set.
  QPoint pressTabBarOrigin;
  int resizeRequest = 0;  // SizeRequest bits for the next pass

signals:
  void currentChanged(int index);

public slots:
  void currentTabChanged(int visibleIndex);
  void tabMoved(int from, int to);
  void onCloseTab(int visibleIndex);
  void buttonCloseClick();
  void buttonMinimizeClick(bool checked);
  void buttonMenuClick();
  void buttonPinnedClick(bool checked);

private:
  void updateTabBarState();
  DockPanelGroup* group() const;
  QSize buttonStripSize(bool minimum) const;

  // Owns the items; the destructor deletes them.
  QList<DockPanelItem*> m_items;
  // Points into m_items without owning, in the same order.
  QList<DockPanelItem*> m_visibleItems;
  QTabBar* m_tabBar;
  QToolButton* m_closeButton;
  QToolButton* m_expanderButton;
  QToolButton* m_menuButton;
  // Index into m_visibleItems, or -1 when no panel is current.
  int m_current = -1;
};

}  // namespace Tavro::GUI
