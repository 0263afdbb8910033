#pragma once
// A strip of docked widgets along one side of the main window, and the body
// of every floating dock. The stacking, splitting and scrolling are its
// layout's; the strip adds the dock operations, drop zones, splitter mouse
// handling, painting and saving.

#include "gui/docking/BaseDock.h"

class QHoverEvent;

namespace Tavro {
class SettingsArrayRW;
}

namespace Tavro::GUI {

class LineDockLayout;
struct DockSideData;

class LineDock : public BaseDock {
  Q_OBJECT
public:
  struct Options : DockOptions {
    Options(const QRect& zone, int dockArea, int itemIndex) : DockOptions(zone), area(dockArea), index(itemIndex) {}
    int area;
    int index;  // the item before which the dock goes; -1 after the last
  };

  explicit LineDock(int area, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  virtual void addWidget(QWidget* widget);
  virtual int insertWidget(int index, QWidget* widget, bool show, bool scrollTo);
  virtual QWidget* takeWidget(int index);
  virtual void removeWidget(QWidget* widget);

  int count() const;
  Qt::Orientation orientation() const;
  QSize sizeFor(Qt::Orientation orientation) const;
  void setSideSizes(const std::shared_ptr<DockSideData>& sides);
  LineDockLayout* lineLayout() const { return m_layout; }

  bool acceptsArea(fDockArea areas) const override;
  fDockType acceptedTypes() const override;
  PDockOptions dockOptionsAt(const QPoint& globalPos, fDockArea areas, QWidget* dragged) override;
  void takeDock(QWidget* dock, const PDockOptions& options) override;
  void saveState(SettingsGroupRW& parent) override;

protected:
  virtual void hoverEnterEvent(QHoverEvent* event);
  virtual void hoverLeaveEvent(QHoverEvent* event);
  virtual void hoverMoveEvent(QHoverEvent* event);
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

  // Saves the entries of the panel groups and palettes into the array.
  void saveItems(SettingsArrayRW& array);
  void afterRemoval();
  bool splitterPress(QMouseEvent* event);

  LineDockLayout* m_layout;
};

}  // namespace Tavro::GUI
