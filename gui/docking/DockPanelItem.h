#pragma once
// The layout item that stands for one panel in its group's layout.

#include <QLayoutItem>

namespace Tavro::GUI {

class DockPanel;

class DockPanelItem : public QLayoutItem {
public:
  explicit DockPanelItem(DockPanel* panel) : m_panel(panel) {}
  DockPanel* panel() const { return m_panel; }

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override;
  void setGeometry(const QRect& rect) override;
  QRect geometry() const override;
  bool isEmpty() const override;
  QWidget* widget() override;

private:
  DockPanel* m_panel;
};

}  // namespace Tavro::GUI
