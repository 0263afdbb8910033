#pragma once
// A frameless tool window holding docked widgets outside the main window: a
// vertical strip without scroll bar. It is moved by its first widget's
// header or handle, resized by its frame, docked again by dropping it on a
// drop zone, and can be held at a top corner of the main window.

#include "gui/docking/LineDock.h"

#include <memory>

namespace Tavro::GUI {

class CornerHolder;

class FloatingDock : public LineDock {
  Q_OBJECT
public:
  explicit FloatingDock(QWidget* parent = nullptr);
  ~FloatingDock() override;

  bool acceptsArea(fDockArea areas) const override;
  void saveState(SettingsGroupRW& parent) override;

  // Holds the dock at the corner (16 or 32); null for any other value.
  std::shared_ptr<CornerHolder> attachToCorner(int corner);
  std::shared_ptr<CornerHolder> cornerHolder() const { return m_cornerHolder; }

  // Puts the window into its dragged state with the press point as the
  // reference of the next move.
  void startMoving(const QPoint& globalPos);
  bool isMoving() const { return m_moving; }
  int resizeEdges() const { return m_resizeEdges; }
  int cursorEdges() const { return m_cursorEdges; }
  // The frame edges under a local point: 1 left, 2 top, 4 right, 8 bottom.
  int hitTestFrame(const QPoint& localPos) const;
  bool updateResizeCursor(int edges);

signals:
  void showDockZone(const QPoint& cursorPos, Tavro::GUI::fDockType dockType, Tavro::GUI::fDockArea areas);
  void takeMe();

public slots:
  void adjustSize();
  void onParentStateChanged(Qt::WindowStates states);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;

private:
  void readMargins();
  void updateMask(const QRect& rect);
  void beginMove();

  bool m_moving = false;
  int m_resizeEdges = 0;
  int m_cursorEdges = 0;
  QPoint m_lastGlobalPos;
  std::shared_ptr<CornerHolder> m_cornerHolder;
};

}  // namespace Tavro::GUI
