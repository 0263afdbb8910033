#pragma once
// The view's 3x3 transform record: nine doubles m0 .. m8 in storage order
// and two further members that the resamplers copy but never read. A point
// (x, y) maps to x' = m0 x + m3 y + m6, y' = m1 x + m4 y + m7,
// w' = m2 x + m5 y + m8; the division by w' is skipped when the matrix has
// no perspective (|m2|, |m5| and |m8 - 1| within 1e-6).

#include <cstdint>

struct DPoint {
  double x = 0;
  double y = 0;
};

struct DAffineTransform {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::uint64_t extra[2] = {0, 0};

  // 1e-6 in single precision, widened.
  static constexpr double kEpsilon = static_cast<double>(1e-6f);

  static DAffineTransform scale(double sx, double sy);

  bool hasPerspective() const;
  DPoint map(double x, double y) const;
  // Adjugate over determinant; a zero or non-finite determinant gives
  // non-finite coefficients.
  DAffineTransform inverted() const;
  double determinant() const;
  // Every coefficient finite and the determinant non-zero.
  bool isInvertible() const;

  // Bounds, in the target space of m, of the part of rect (in the domain of
  // m) whose image lies inside clip; (0, 0, 0, 0) when fewer than three
  // points bound it. Rectangles are (left, top, right, bottom).
  // Defined with the resamplers.
  static void MapRectClipped(const DAffineTransform& m, const DAffineTransform& inverse, const double rect[4],
                             const double clip[4], double out[4]);
};
