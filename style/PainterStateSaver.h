#pragma once
// Puts back what a drawing routine changed on the painter. The light form
// keeps pen, brush and clip; the full form saves and restores the whole
// painter state.

#include <QBrush>
#include <QPen>
#include <QRegion>

class QPainter;

namespace Tavro::Style {

class PainterStateSaver {
public:
  PainterStateSaver(QPainter* painter, bool fullSave = false);
  ~PainterStateSaver();
  PainterStateSaver(const PainterStateSaver&) = delete;
  PainterStateSaver& operator=(const PainterStateSaver&) = delete;

private:
  QPainter* m_painter;
  bool m_full;
  bool m_clipped = false;
  QPen m_pen;
  QBrush m_brush;
  QRegion m_clip;
};

}  // namespace Tavro::Style
