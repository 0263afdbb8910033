#include "core/DAffineTransform.h"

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
