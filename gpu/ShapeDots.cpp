#include "gpu/ShapeDots.h"

#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"

#include <cmath>

namespace Tavro::GPU {

namespace {
constexpr double kDotTolerance = 3.5;
}

void cShapeDots::HitTest(const DPoint& q, bool, std::vector<uint32_t>& ids) const {
  if (!HitTestable()) return;
  for (const DPoint& p : points)
    if (std::hypot(q.x - p.x, q.y - p.y) <= width / 2 + kDotTolerance) {
      ids.push_back(id);
      return;
    }
}

void cShapeDots::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || points.empty() || vertices.size() != points.size() * 2) return;
  if (drawStyle == 2 || drawStyle == 7)
    DrawDots(vp->Widget(), vertices.data(), points.size(), EffectiveColor(), float(width));
  else if (drawStyle == 9)
    DrawDotsContrast(vp->Widget(), vertices.data(), points.size(), float(width));
}

}  // namespace Tavro::GPU
