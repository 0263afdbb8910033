/*
 * Finds the point and unit direction at distance s along a polyline. The walk adds up segment
 * lengths until they cover s, with a and e as the ends of the current segment and total as the
 * length so far, then interpolates; past the end it continues straight on.
 */
#include "document/layers/PointAtLength.h"

#include <cmath>

namespace Tavro::Document {

namespace {
// Shorter steps are merged into the next segment.
constexpr double kMergeLength = static_cast<double>(0.001f);
// A walk shorter than this has no direction to continue in.
constexpr double kNoLength = 0.01;
constexpr double kZeroLength = 1e-6;

double distance(const QPointF& a, const QPointF& b) {
  return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF unit(const QPointF& a, const QPointF& b) {
  const double d = distance(a, b);
  return d > 0.0 ? (b - a) / d : QPointF(0, 0);
}
}  // namespace

void PointAtLength(const std::vector<QPointF>& points, double s, QPointF& point, QPointF& tangent) {
  if (points.size() < 2) {
    point = points.empty() ? QPointF() : points.front();
    tangent = QPointF(1, 0);
    return;
  }
  const size_t last = points.size() - 1;
  double total = 0.0;
  size_t a = 0, e = 1;
  for (;; ++e) {
    const double d = distance(points[a], points[e]);
    // Index a stays put, so the next distance is measured from it directly to a later point.
    if (d < kMergeLength) {
      if (e == last) break;
      continue;
    }
    total += d;
    if (s <= total || e == last) break;
    a = e;
  }
  if (s > total) {
    if (total < kNoLength) {
      point = points[a];
      tangent = QPointF(1, 0);
      return;
    }
    const QPointF u = unit(points[a], points[e]);
    // From 0,0 to 10,0 with s = 12 this gives 12, 0.
    point = points[e] + (s - total) * u;
    tangent = u;
    return;
  }
  double d = distance(points[a], points[e]);
  if (d <= kZeroLength) {
    while (a > 0 && distance(points[a], points[e]) <= kZeroLength) --a;
    d = distance(points[a], points[e]);
    // Reached when the points practically coincide and s is 0 or less; there is no direction, so
    // the tangent defaults to 1, 0.
    if (d <= kZeroLength) {
      point = points[a];
      tangent = QPointF(1, 0);
      return;
    }
  }
  const QPointF u = unit(points[a], points[e]);
  // s - total + d is the distance from points[a]: on 0,0 to 10,0 to 10,10 with s = 14 it is 14 -
  // 20 + 10 = 4, giving 10, 4. A negative s extends backwards before the first point.
  point = points[a] + (s - total + d) * u;
  tangent = u;
}

}  // namespace Tavro::Document
