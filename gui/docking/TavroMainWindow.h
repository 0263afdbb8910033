#pragma once
// The top-level window of the interactive mode: a central widget with plain
// widgets and dock strips on its four sides, up to two floating docks pinned
// to the top corners of the centre, drop zones for a dragged floating dock,
// and dock lines the user resizes by dragging the gaps between them.

#include "gui/docking/BaseDock.h"

#include <memory>

class QHoverEvent;

namespace Tavro::GUI {

class CornerHolder;
class FloatingDock;
class MainDockLayout;

class TavroMainWindow : public BaseDock {
  Q_OBJECT
public:
  struct Options : DockOptions {
    Options(const QRect& zone, int dockArea, int lineIndex) : DockOptions(zone), area(dockArea), index(lineIndex) {}
    int area;
    int index;  // -1 appends
  };

  explicit TavroMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~TavroMainWindow() override;

  void setCentralWidget(QWidget* widget);
  void addDock(int area, QWidget* widget);
  void setTopLeftCorner(FloatingDock* dock);
  void setTopRightCorner(FloatingDock* dock);
  MainDockLayout* dockLayout() const { return m_layout; }
  std::shared_ptr<CornerHolder> topLeftHolder() const { return m_topLeft.lock(); }
  std::shared_ptr<CornerHolder> topRightHolder() const { return m_topRight.lock(); }

  bool acceptsArea(fDockArea areas) const override;
  fDockType acceptedTypes() const override;
  PDockOptions dockOptionsAt(const QPoint& globalPos, fDockArea areas, QWidget* dragged) override;
  void takeDock(QWidget* dock, const PDockOptions& options) override;
  void saveState(SettingsGroupRW& parent) override;

signals:
  void myStateChanged(Qt::WindowStates state);

protected:
  virtual void hoverEnterEvent(QHoverEvent* event);
  virtual void hoverLeaveEvent(QHoverEvent* event);
  virtual void hoverMoveEvent(QHoverEvent* event);
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void pinToCorner(FloatingDock* dock, int corner);
  void releaseHolder(std::weak_ptr<CornerHolder>& holder);
  bool lineZone(int side, const QPoint& p, QRect* zone, int* index) const;
  void updateHoverCursor(const QPoint& localPos);

  std::weak_ptr<CornerHolder> m_topLeft;
  std::weak_ptr<CornerHolder> m_topRight;
  MainDockLayout* m_layout;
};

}  // namespace Tavro::GUI
