#include "processing/resample/DAffineTransform.h"

#include "processing/resample/SamplingGeometry.h"

#include <cmath>

DAffineTransform DAffineTransform::scale(double sx, double sy) {
  DAffineTransform t;
  t.m[0] = sx;
  t.m[4] = sy;
  return t;
}

bool DAffineTransform::hasPerspective() const {
  return !(std::fabs(m[2]) <= kEpsilon && std::fabs(m[5]) <= kEpsilon && std::fabs(m[8] - 1.0) <= kEpsilon);
}

DPoint DAffineTransform::map(double x, double y) const {
  const double u = m[0] * x + m[3] * y + m[6];
  const double v = m[1] * x + m[4] * y + m[7];
  if (!hasPerspective()) return {u, v};
  const double w = m[2] * x + m[5] * y + m[8];
  return {u / w, v / w};
}

double DAffineTransform::determinant() const {
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

DAffineTransform DAffineTransform::inverted() const {
  const double d = determinant();
  DAffineTransform r;
  r.m[0] = (m[4] * m[8] - m[5] * m[7]) / d;
  r.m[1] = (m[2] * m[7] - m[1] * m[8]) / d;
  r.m[2] = (m[1] * m[5] - m[2] * m[4]) / d;
  r.m[3] = (m[5] * m[6] - m[3] * m[8]) / d;
  r.m[4] = (m[0] * m[8] - m[2] * m[6]) / d;
  r.m[5] = (m[2] * m[3] - m[0] * m[5]) / d;
  r.m[6] = (m[3] * m[7] - m[4] * m[6]) / d;
  r.m[7] = (m[1] * m[6] - m[0] * m[7]) / d;
  r.m[8] = (m[0] * m[4] - m[1] * m[3]) / d;
  r.extra[0] = extra[0];
  r.extra[1] = extra[1];
  return r;
}

bool DAffineTransform::isInvertible() const {
  for (double c : m)
    if (!std::isfinite(c)) return false;
  const double d = determinant();
  if (!(std::isfinite(d) && d != 0.0)) return false;
  const DAffineTransform inv = inverted();
  for (double c : inv.m)
    if (!std::isfinite(c)) return false;
  return true;
}

namespace {

double cross(DPoint a, DPoint b) { return a.x * b.y - a.y * b.x; }
DPoint sub(DPoint a, DPoint b) { return {a.x - b.x, a.y - b.y}; }

// Inside when the cross products with the four edges, as a cycle, share a
// sign; zero counts as non-negative.
bool insideQuad(const DPoint q[4], DPoint p) {
  int negative = 0;
  for (int i = 0; i < 4; ++i)
    if (cross(sub(q[(i + 1) % 4], q[i]), sub(p, q[i])) < 0) ++negative;
  return negative == 0 || negative == 4;
}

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
      if (!(std::fabs(d) > 1e-6)) continue;
      const DPoint ab = sub(b, a);
      const double s = cross(ab, db) / d, t = cross(ab, da) / d;
      if (s >= 0 && s <= 1 && t >= 0 && t <= 1) points[n++] = m.map(a.x + s * da.x, a.y + s * da.y);
    }
  }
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
