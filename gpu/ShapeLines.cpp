#include "gpu/ShapeLines.h"

#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"
#include "gpu/ShapeLine.h"

namespace Tavro::GPU {

void cShapeLines::HitTest(const DPoint& q, bool, std::vector<uint32_t>& ids) const {
  if (!HitTestable() || points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    if (SegmentDistance(q, points[i], points[i + 1]) <= LineTolerance(width)) {
      ids.push_back(id);
      return;
    }
}

void cShapeLines::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || points.empty() || vertices.size() != points.size() * 2) return;
  // Pairs only: an unpaired last point is not drawn.
  const std::size_t n = points.size() & ~std::size_t(1);
  if (n == 0) return;
  GPUWidget* w = vp->Widget();
  if (drawStyle == 2 || drawStyle == 7)
    DrawLines(w, vertices.data(), n, false, EffectiveColor(), stipple, float(width));
  else if (drawStyle == 8)
    DrawTexturedShape(w, vertices.data(), n, false, vp->Pattern4Texture(), color);
  else
    DrawLinesContrast(w, vertices.data(), n, false, stipple, float(width));
}

}  // namespace Tavro::GPU
