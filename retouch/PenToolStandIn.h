#pragma once
// The brush pen of the image view as the filter drives it: brush size,
// inner circle and the two stroke signals. It stands in for the view
// library's pen until that one is in the tree; it draws nothing itself.

#include "view/AbstractTool.h"

#include <QObject>
#include <QPointF>

namespace Tavro::Document::Filters {

class PenToolStandIn : public QObject, public Tavro::DataView::AbstractTool {
  Q_OBJECT
public:
  static constexpr int kMaxBrushSize = 5000;

  PenToolStandIn(int viewportIndex, QObject* parent);
  ~PenToolStandIn() override;

  int SetBrushSize(int size);
  void UpdateBrushOutline() { ++outlineBuilds; }
  uint32_t ViewportMask() override { return viewportIndex ? 2u : 1u; }
  void UpdateCursor(int) override {}

  uint8_t viewportIndex;
  int32_t size = 50;
  bool innerEnabled = false;
  float innerRatio = 1.0f;
  int32_t spacing = 5;
  int outlineBuilds = 0;

signals:
  void key_pressed(bool pressed, QPointF pt);
  void mouse_moved(QPointF from, QPointF to);
};

}  // namespace Tavro::Document::Filters
