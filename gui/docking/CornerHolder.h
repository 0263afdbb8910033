#pragma once
// Keeps a floating dock at a top corner of the main window's centre: the
// main window's dock layout reports the corner after every pass and move.

#include <QObject>
#include <QPoint>
#include <QPointer>

namespace Tavro::GUI {

class FloatingDock;

class CornerHolder : public QObject {
  Q_OBJECT
public:
  CornerHolder(FloatingDock* floating, int corner) : dock(floating), area(corner) {}

  QPointer<FloatingDock> dock;
  int area;  // 16 top-left, 32 top-right

public slots:
  void onNewTopLeft(const QPoint& topLeft);
  void onNewTopRight(const QPoint& topRight);
};

}  // namespace Tavro::GUI
