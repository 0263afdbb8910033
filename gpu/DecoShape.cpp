/*
 * Holds what the shape kinds share: the pen, copied by value from the owner so that later changes
 * there do not reach existing shapes, and helpers for hit distances, bounds and pixel vertices.
 */
#include "gpu/DecoShape.h"

#include "gpu/Decoration.h"

#include <cmath>

namespace Tavro::GPU {

cDecoShape::cDecoShape(Decoration* o, uint32_t i, bool v)
    : owner(o),
      id(i),
      visible(v),
      drawStyle(o->drawStyle),
      opacity(o->opacity),
      color(o->color),
      stipple(o->stipple),
      width(o->width) {}

cDecoShape::~cDecoShape() = default;

QColor cDecoShape::EffectiveColor() const {
  QColor c = color;
  c.setAlphaF(c.alphaF() * opacity);
  return c;
}

double SegmentDistance(const DPoint& q, const DPoint& a, const DPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is the projection of q along ab, 0 at a and 1 at b; outside that range the nearer end
  // counts. A segment of zero length takes t = 0, which avoids a division by zero.
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  double px, py;
  if (t < 0) {
    px = a.x;
    py = a.y;
  } else if (t > 1) {
    px = b.x;
    py = b.y;
  } else {
    px = a.x + t * dx;
    py = a.y + t * dy;
  }
  return std::hypot(q.x - px, q.y - py);
}

DRect NonEmptyBounds(double x0, double y0, double x1, double y1) {
  if (x1 == x0) x1 += kMinExtent;
  if (y1 == y0) y1 += kMinExtent;
  return DRect(x0, y0, x1, y1);
}

void NearestVertex(const DAffineTransform& m, double x, double y, float* out) {
  const DPoint p = m.map(x, y);
  out[0] = float(RoundHalfAway(p.x));
  out[1] = float(RoundHalfAway(p.y));
}

}  // namespace Tavro::GPU
