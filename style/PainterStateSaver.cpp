#include "style/PainterStateSaver.h"

#include <QPainter>

namespace Tavro::Style {

PainterStateSaver::PainterStateSaver(QPainter* painter, bool fullSave) : m_painter(painter), m_full(fullSave) {
  if (m_full) {
    m_painter->save();
    return;
  }
  m_pen = m_painter->pen();
  m_brush = m_painter->brush();
  m_clipped = m_painter->hasClipping();
  if (m_clipped) m_clip = m_painter->clipRegion();
}

PainterStateSaver::~PainterStateSaver() {
  if (m_full) {
    m_painter->restore();
    return;
  }
  m_painter->setPen(m_pen);
  m_painter->setBrush(m_brush);
  if (m_clipped)
    m_painter->setClipRegion(m_clip, Qt::ReplaceClip);
  else
    m_painter->setClipping(false);
}

}  // namespace Tavro::Style
