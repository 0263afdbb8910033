/*
 * Keeps a copy of a shape's points, derives their bounds widened by the pen, and maps them through
 * the owner's transform into vertices for drawing.
 */
#include "gpu/PointSetShape.h"

#include "gpu/Decoration.h"

#include <algorithm>

namespace Tavro::GPU {

DRect PointSetBounds(const std::vector<DPoint>& points, double w) {
  if (points.empty()) return DRect();
  double mx = points[0].x, my = points[0].y, Mx = mx, My = my;
  for (const DPoint& p : points) {
    mx = std::min(mx, p.x);
    my = std::min(my, p.y);
    Mx = std::max(Mx, p.x);
    My = std::max(My, p.y);
  }
  // The extra 1 covers the pixel that starts at the largest coordinate: one point at (5, 5) with
  // width 2 spans 4 to 7 on both axes.
  return NonEmptyBounds(mx - w / 2, my - w / 2, Mx + 1 + w / 2, My + 1 + w / 2);
}

cPointSetShape::cPointSetShape(Decoration* o, uint32_t i, bool v, const DPoint* p, std::size_t n)
    : cDecoShape(o, i, v) {
  if (p && n) points.assign(p, p + n);
}

DRect cPointSetShape::Bounds() const {
  return visible ? PointSetBounds(points, width) : DRect();
}

void cPointSetShape::Prepare() {
  if (!visible || points.empty()) return;
  // Two floats per point, so point i starts at index 2 * i.
  vertices.resize(points.size() * 2);
  for (std::size_t i = 0; i < points.size(); ++i)
    NearestVertex(owner->transform, points[i].x, points[i].y, &vertices[2 * i]);
}

}  // namespace Tavro::GPU
