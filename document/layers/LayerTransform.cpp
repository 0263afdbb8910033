/*
 * Turns placement parameters into a forward matrix and its inverse, and splits a matrix back into
 * such parameters. SetSource derives pivot and position from the content's size and origin, then
 * rebuilds both matrices. Code that changes a parameter directly must call UpdateMatrices
 * afterwards, since mapping and the renderable test read only the stored matrix.
 */
#include "document/layers/LayerTransform.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document {

namespace {

bool near(double v, double target) {
  return std::fabs(v - target) <= LayerTransform::kEpsilon;
}

}  // namespace

LayerTransform::LayerTransform() = default;

DAffineTransform LayerTransform::Product(const DAffineTransform& a, const DAffineTransform& b) {
  DAffineTransform r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += a.m[i * 3 + k] * b.m[k * 3 + j];
      r.m[i * 3 + j] = s;
    }
  r.extra[0] = a.extra[0];
  r.extra[1] = a.extra[1];
  return r;
}

bool LayerTransform::IsNull() const {
  return source.isEmpty() && (source.right < 0 || source.bottom < 0);
}

// Position and center are not tested, as they only translate.
bool LayerTransform::IsNeutral() const {
  return std::fabs(angle) <= static_cast<float>(kEpsilon) && near(scale.x, 1.0) && near(scale.y, 1.0) &&
         near(shear.x, 0.0) && near(shear.y, 0.0) && near(perspective.x, 0.0) && near(perspective.y, 0.0);
}

DAffineTransform LayerTransform::linearPart() const {
  DAffineTransform t;
  // Moves the pivot to the origin first, so the steps that follow act around it. Near-neutral
  // steps are skipped, which keeps their rounding noise out of the matrix.
  t.m[6] = -center.x;
  t.m[7] = -center.y;
  if (!(near(scale.x, 1.0) && near(scale.y, 1.0))) {
    DAffineTransform s;
    s.m[0] = scale.x;
    s.m[4] = scale.y;
    t = Product(t, s);
  }
  if (!(near(shear.x, 0.0) && near(shear.y, 0.0))) {
    DAffineTransform h;
    // Points are row vectors, so m[3] adds shear.x * y to x and m[1] adds shear.y * x to y.
    h.m[3] = shear.x;
    h.m[1] = shear.y;
    t = Product(t, h);
  }
  if (!(near(perspective.x, 0.0) && near(perspective.y, 0.0))) {
    DAffineTransform p;
    p.m[2] = perspective.x;
    p.m[5] = perspective.y;
    t = Product(t, p);
  }
  if (!(std::fabs(angle) <= static_cast<float>(kEpsilon))) {
    const double a = double(angle) * kDegToRad;
    DAffineTransform r;
    r.m[0] = std::cos(a);
    r.m[1] = std::sin(a);
    r.m[3] = -std::sin(a);
    r.m[4] = std::cos(a);
    t = Product(t, r);
  }
  return t;
}

void LayerTransform::UpdateMatrices() {
  // The product starts from a fresh matrix, so the extra members would be lost without this.
  const std::uint64_t keep[2] = {matrix.extra[0], matrix.extra[1]};
  DAffineTransform p;
  p.m[6] = position.x;
  p.m[7] = position.y;
  matrix = Product(linearPart(), p);
  matrix.extra[0] = keep[0];
  matrix.extra[1] = keep[1];
  inverse = matrix.inverted();
}

void LayerTransform::MapRect(const double rect[4], double out[4]) const {
  const double xs[2] = {rect[0], rect[2]};
  const double ys[2] = {rect[1], rect[3]};
  double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (double y : ys)
    for (double x : xs) {
      const DPoint p = matrix.map(x, y);
      l = std::min(l, p.x);
      t = std::min(t, p.y);
      r = std::max(r, p.x);
      b = std::max(b, p.y);
    }
  out[0] = l;
  out[1] = t;
  out[2] = r;
  out[3] = b;
}

// For 100 x 50 content the neutral answer is 50, 25. Turned by 90 degrees, the box around the
// pivot starts at -25, -50, so the answer is 25, 50.
DPoint LayerTransform::PlacementOffset() const {
  if (IsNull()) return {0.0, 0.0};
  if (IsNeutral()) return center;
  LayerTransform probe;
  probe.matrix = linearPart();
  const double rect[4] = {0.0, 0.0, double(source.right - source.left), double(source.bottom - source.top)};
  double box[4];
  probe.MapRect(rect, box);
  return {-box[0], -box[1]};
}

void LayerTransform::SetSource(const Point& origin, const QSize& size) {
  source = Rect(origin.x, origin.y, origin.x + size.width(), origin.y + size.height());
  // The order matters: PlacementOffset reads source and center, and the matrices need the final
  // position. A neutral 100 x 50 source at 10, 20 gets position 60, 45.
  center = {size.width() * 0.5, size.height() * 0.5};
  const DPoint offset = PlacementOffset();
  position = {offset.x + double(origin.x), offset.y + double(origin.y)};
  UpdateMatrices();
}

bool LayerTransform::IsRenderable() const {
  for (double v : matrix.m)
    if (!std::isfinite(v)) return false;
  return matrix.isInvertible();
}

bool LayerTransform::Decompose(double out[kParts], const DAffineTransform& in) {
  DAffineTransform m = in;
  if (std::fabs(m.m[8]) <= kEpsilon) return false;
  if (std::fabs(m.m[8] - 1.0) > kEpsilon) {
    // Copied because the loop overwrites m[8] itself.
    const double w = m.m[8];
    for (double& v : m.m) v /= w;
  }
  const double m11 = m.m[0], m12 = m.m[1], m13 = m.m[2], m21 = m.m[3], m22 = m.m[4], m23 = m.m[5], m31 = m.m[6],
               m32 = m.m[7];
  // Written before the determinant test, so out may be partly filled when the result is false.
  out[kPosX] = m31;
  out[kPosY] = m32;
  // Takes out what the translation mixed into the linear part through the perspective column.
  const double a = m11 - m13 * m31, b = m12 - m13 * m32, c = m21 - m23 * m31, d = m22 - m23 * m32;
  const double det = a * d - c * b;
  if (std::fabs(det) <= kEpsilon) return false;
  double sx, sy, hx, hy, rx, ry;
  // Two scales, two shears and an angle are five unknowns for four entries, so one shear is fixed
  // at zero. A second row lying on an axis gives hx = 0: a = 2, b = 0, c = 0, d = 3 yields scales
  // 2 and 3, no shear and angle 0.
  if (std::fabs(c) <= kEpsilon || std::fabs(d) <= kEpsilon) {
    hx = 0.0;
    sy = std::sqrt(c * c + d * d);
    const double u = c / sy, v = d / sy;
    hy = (a * u + b * v) / (a * v - b * u);
    sx = a / (hy * u + v);
    rx = v;
    ry = -u;
  } else {
    hy = 0.0;
    sx = std::sqrt(a * a + b * b);
    const double u = a / sx, v = b / sx;
    hx = (u * c + v * d) / (u * d - c * v);
    sy = d / (hx * v + u);
    rx = u;
    ry = v;
  }
  // Negating both scales and the rotation leaves the product unchanged. A mirror in x (a = -1, d =
  // 1) comes out as scale 1, -1 turned by 180 degrees.
  if (det < 0.0) {
    sx = -sx;
    sy = -sy;
    rx = -rx;
    ry = -ry;
  }
  out[kAngle] = std::atan2(ry, rx) * kRadToDeg;
  out[kScaleX] = sx;
  out[kScaleY] = sy;
  out[kShearX] = hx;
  out[kShearY] = hy;
  // Undoes scale and shear on the perspective column by solving the two equations for perspective
  // x and y.
  const double qx = m13 / sx, qy = m23 / sy;
  out[kPerspX] = (qx - hy * qy) / (1.0 - hx * hy);
  out[kPerspY] = (qy - hx * qx) / (1.0 - hx * hy);
  return true;
}

}  // namespace Tavro::Document
