#include "gpu/ShapeLine.h"

#include "gpu/Decoration.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"
#include "gpu/ShapeDots.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

double LineTolerance(double width) {
  return std::max(width / 2 + 1.75, 3.5);
}

cShapeLine::cShapeLine(Decoration* o, uint32_t i, bool v, double ax, double ay, double bx, double by)
    : cDecoShape(o, i, v), x1(ax), y1(ay), x2(bx), y2(by) {}

DRect cShapeLine::Bounds() const {
  return visible ? PointSetBounds({{x1, y1}, {x2, y2}}, width) : DRect();
}

void cShapeLine::HitTest(const DPoint& q, bool, std::vector<uint32_t>& ids) const {
  if (!HitTestable() || (x1 == x2 && y1 == y2)) return;
  if (SegmentDistance(q, {x1, y1}, {x2, y2}) <= LineTolerance(width)) ids.push_back(id);
}

void cShapeLine::Prepare() {
  if (!visible || (std::fabs(x1 - x2) <= kViewEpsilon && std::fabs(y1 - y2) <= kViewEpsilon)) return;
  NearestVertex(owner->transform, x1, y1, vertices);
  NearestVertex(owner->transform, x2, y2, vertices + 2);
}

void cShapeLine::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || (x1 == x2 && y1 == y2)) return;
  GPUWidget* w = vp->Widget();
  if (drawStyle == 2 || drawStyle == 7)
    DrawLines(w, vertices, 2, true, EffectiveColor(), stipple, float(width));
  else if (drawStyle == 8)
    DrawTexturedShape(w, vertices, 2, true, vp->Pattern4Texture(), color);
  else
    DrawLinesContrast(w, vertices, 2, true, stipple, float(width));
}

}  // namespace Tavro::GPU
