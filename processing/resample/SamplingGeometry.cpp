/*
 * Finds integer bounds for a transformed rectangle: its corners are mapped, enclosed in a growing
 * box and rounded outward. A perspective that folds the corners takes its box from the clipped
 * mapping instead. Separate helpers measure unit steps and release cursors.
 */
#include "processing/resample/SamplingGeometry.h"

#include <climits>
#include <cmath>

namespace Tavro::DataStorage::Detail {

// Equal coordinates would leave the box without area, so valid() would fail and the next add()
// would start over, losing a and b.
GrowingBox::GrowingBox(DPoint a, DPoint b) {
  if (b.x == a.x) b.x += kDelta;
  if (b.y == a.y) b.y += kDelta;
  minX = std::fmin(a.x, b.x);
  minY = std::fmin(a.y, b.y);
  maxX = std::fmax(a.x, b.x);
  maxY = std::fmax(a.y, b.y);
}

void GrowingBox::add(DPoint p) {
  if (valid()) {
    minX = std::fmin(minX, p.x);
    minY = std::fmin(minY, p.y);
    maxX = std::fmax(maxX, p.x + kDelta);
    maxY = std::fmax(maxY, p.y + kDelta);
  } else {
    minX = p.x;
    minY = p.y;
    maxX = p.x + kDelta;
    maxY = p.y + kDelta;
  }
}

namespace {

double cross(DPoint u, DPoint v) {
  return u.x * v.y - u.y * v.x;
}
DPoint sub(DPoint a, DPoint b) {
  return {a.x - b.x, a.y - b.y};
}

// A coordinate as int, limited to a range that later sums cannot overflow.
int toInt(double v) {
  // At a quarter of INT_MAX, right minus left is at most half of INT_MAX.
  constexpr double kLimit = double(INT_MAX / 4);
  return static_cast<int>(std::fmax(-kLimit, std::fmin(kLimit, v)));
}

}  // namespace

Tavro::Detail::RectT<int> projectiveBounds(const Tavro::Detail::RectT<int>& rect, const Tavro::Detail::RectT<int>& clip,
                                           const DAffineTransform& m, const DAffineTransform& inverse) {
  const DPoint p[4] = {m.map(rect.left, rect.top), m.map(rect.right, rect.top), m.map(rect.right, rect.bottom),
                       m.map(rect.left, rect.bottom)};
  GrowingBox box;
  bool folded = false;
  if (m.hasPerspective()) {
    // Edge S -> E with the two other corners A and B.
    static const int kEdges[4][4] = {{0, 1, 2, 3}, {1, 2, 0, 3}, {2, 3, 0, 1}, {3, 0, 1, 2}};
    for (const auto& e : kEdges) {
      const DPoint s = p[e[0]], d = sub(p[e[1]], s);
      const double c = cross(d, sub(p[e[2]], s));
      // Opposite signs put the two other corners on different sides of this edge's line, which
      // cannot happen in a convex outline. One such edge is enough.
      if (c != 0 && c * cross(d, sub(p[e[3]], s)) < 0) {
        const double r[4] = {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
        const double k[4] = {double(clip.left), double(clip.top), double(clip.right), double(clip.bottom)};
        double out[4];
        DAffineTransform::MapRectClipped(m, inverse, r, k, out);
        box.minX = out[0];
        box.minY = out[1];
        box.maxX = out[2];
        box.maxY = out[3];
        folded = true;
        break;
      }
    }
  }
  if (!folded) {
    // Opposite corners come first, so the box normally has area before the others join. An
    // unscaled 0..10 square starts as 0..10, then the added corners raise each maximum to
    // 10.00001, which rounds up to 11.
    box = GrowingBox(p[0], p[2]);
    box.add(p[1]);
    box.add(p[3]);
  }
  const double l = std::floor(box.minX), t = std::floor(box.minY), r = std::ceil(box.maxX), b = std::ceil(box.maxY);
  // This must come before toInt, where fmin and fmax would drop a NaN and return a limit as if it
  // were a coordinate.
  if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(b))) return {};
  return {toInt(l), toInt(t), toInt(r), toInt(b)};
}

void unitStepLengths(const DAffineTransform& m, double* lengthX, double* lengthY) {
  // Subtracting the mapped origin removes translation; under perspective the lengths hold only
  // near the origin.
  const DPoint p0 = m.map(0, 0), px = m.map(1, 0), py = m.map(0, 1);
  const double ax = px.x - p0.x, ay = px.y - p0.y, bx = py.x - p0.x, by = py.y - p0.y;
  *lengthX = std::sqrt(ax * ax + ay * ay);
  *lengthY = std::sqrt(bx * bx + by * by);
}

void destroyTileCursors(std::vector<DataChannel::TileReadWrite>& cursors) {
  for (auto& c : cursors) c.release();
  // The swap gives up the capacity, which clear() would keep.
  std::vector<DataChannel::TileReadWrite>().swap(cursors);
}

}  // namespace Tavro::DataStorage::Detail
