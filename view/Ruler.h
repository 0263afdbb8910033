#pragma once
// A ruler along the top or left edge of the image view: image positions from
// the ruler origin in the view's unit, one scale per visible half of a split
// view, and a mark that follows the pointer. Its context menu chooses the
// unit the whole view shares; a left drag from it pulls out a guideline.

#include "view/RulerScheme.h"
#include "view/ViewGeometry.h"

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QAction;

namespace Tavro::DataView {

class ImageWindow;
class InternalAssistant;

class Ruler : public QWidget {
  Q_OBJECT

public:
  static constexpr int kSplitGap = 3;  // pixels between the two halves' scales
  static constexpr int kFaintAlpha = 0x55;

  Ruler(Qt::Orientation orientation, InternalAssistant* assistant, QWidget* parent = nullptr);
  ~Ruler() override;

  void Retranslate();
  // Paints the scale of one viewport into pixmap, starting offset pixels
  // along the ruler.
  static void PaintTicks(QPixmap& pixmap, Qt::Orientation orientation, FastViewport* viewport, int offset,
                         const int origin[2], const RulerScheme& scheme, double dpiX, double dpiY);

  Qt::Orientation orientation;
  QPoint mousePos;  // global; 0 along the ruler's axis means no mark
  QPixmap cache;
  bool dirty = true;
  InternalAssistant* assistant;
  ImageWindow* window = nullptr;
  bool dragging = false;
  QAction* unitActions[7] = {};
  QCursor splitHorCursor, splitVerCursor;

public slots:
  void OnActionUnits_triggered();
  void showContextMenu(const QPoint& pos);
  void Rescale();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace Tavro::DataView
