/*
 * Finds the bounding box of a rectangle's image after clipping. The clip corners are taken back
 * through the inverse, both quadrilaterals are intersected in the rectangle's own space, and the
 * vertices found are mapped forward into a growing box.
 */
#include "core/DAffineTransform.h"

#include "processing/resample/SamplingGeometry.h"

#include <cmath>

namespace {

double cross(DPoint a, DPoint b) {
  return a.x * b.y - a.y * b.x;
}
DPoint sub(DPoint a, DPoint b) {
  return {a.x - b.x, a.y - b.y};
}

// Inside when the cross products with the four edges, as a cycle, share a
// sign; zero counts as non-negative.
bool insideQuad(const DPoint q[4], DPoint p) {
  int negative = 0;
  for (int i = 0; i < 4; ++i)
    if (cross(sub(q[(i + 1) % 4], q[i]), sub(p, q[i])) < 0) ++negative;
  return negative == 0 || negative == 4;
}

// Corners must follow each other around the outline, because insideQuad and the edge loops treat
// neighbours in the array as the ends of one edge.
void corners(const double r[4], DPoint out[4]) {
  out[0] = {r[0], r[1]};
  out[1] = {r[2], r[1]};
  out[2] = {r[2], r[3]};
  out[3] = {r[0], r[3]};
}

}  // namespace

void DAffineTransform::MapRectClipped(const DAffineTransform& m, const DAffineTransform& inverse, const double rect[4],
                                      const double clip[4], double out[4]) {
  DPoint r[4], c[4], q[4];
  corners(rect, r);
  corners(clip, c);
  for (int i = 0; i < 4; ++i) q[i] = inverse.map(c[i].x, c[i].y);
  // Each of the four rounds adds at most two corners and four crossings, hence 4 * 6.
  DPoint points[4 * 6];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (insideQuad(r, q[i])) points[n++] = m.map(q[i].x, q[i].y);
    if (insideQuad(q, r[i])) points[n++] = m.map(r[i].x, r[i].y);
    // The edge of rect that ends at corner i against each edge of Q.
    const DPoint a = r[(i + 3) % 4], da = sub(r[i], a);
    for (int j = 0; j < 4; ++j) {
      const DPoint b = q[j], db = sub(q[(j + 1) % 4], b);
      const double d = cross(da, db);
      // Near-parallel edges have no usable crossing, and the negated test also skips NaN.
      if (!(std::fabs(d) > 1e-6)) continue;
      const DPoint ab = sub(b, a);
      const double s = cross(ab, db) / d, t = cross(ab, da) / d;
      if (s >= 0 && s <= 1 && t >= 0 && t <= 1) points[n++] = m.map(a.x + s * da.x, a.y + s * da.y);
    }
  }
  // Fewer than three points enclose no area, so the result is an all-zero box. Duplicate points
  // count, but do not alter the box.
  if (n < 3) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  Tavro::DataStorage::Detail::GrowingBox box(points[0], points[1]);
  for (int i = 2; i < n; ++i) box.add(points[i]);
  out[0] = box.minX;
  out[1] = box.minY;
  out[2] = box.maxX;
  out[3] = box.maxY;
}
