#include "gpu/ShapeDots.h"

#include "gpu/Decoration.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {
constexpr double kDotTolerance = 3.5;
}

DRect PointSetBounds(const std::vector<DPoint>& points, double w) {
  if (points.empty()) return DRect();
  double mx = points[0].x, my = points[0].y, Mx = mx, My = my;
  for (const DPoint& p : points) {
    mx = std::min(mx, p.x);
    my = std::min(my, p.y);
    Mx = std::max(Mx, p.x);
    My = std::max(My, p.y);
  }
  return NonEmptyBounds(mx - w / 2, my - w / 2, Mx + 1 + w / 2, My + 1 + w / 2);
}

cShapeDots::cShapeDots(Decoration* o, uint32_t i, bool v, const DPoint* p, std::size_t n) : cDecoShape(o, i, v) {
  if (p && n) points.assign(p, p + n);
}

DRect cShapeDots::Bounds() const {
  return visible ? PointSetBounds(points, width) : DRect();
}

void cShapeDots::HitTest(const DPoint& q, bool, std::vector<uint32_t>& ids) const {
  if (!HitTestable()) return;
  for (const DPoint& p : points)
    if (std::hypot(q.x - p.x, q.y - p.y) <= width / 2 + kDotTolerance) {
      ids.push_back(id);
      return;
    }
}

void cShapeDots::Prepare() {
  if (!visible || points.empty()) return;
  vertices.resize(points.size() * 2);
  for (std::size_t i = 0; i < points.size(); ++i)
    NearestVertex(owner->transform, points[i].x, points[i].y, &vertices[2 * i]);
}

void cShapeDots::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || points.empty() || vertices.size() != points.size() * 2) return;
  if (drawStyle == 2 || drawStyle == 7)
    DrawDots(vp->Widget(), vertices.data(), points.size(), EffectiveColor(), float(width));
  else if (drawStyle == 9)
    DrawDotsContrast(vp->Widget(), vertices.data(), points.size(), float(width));
}

}  // namespace Tavro::GPU
