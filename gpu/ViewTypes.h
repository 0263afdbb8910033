#pragma once
// Small geometry records shared by the viewport, its draw items and its
// owners: integer points and sizes beside the transform record's DPoint.

#include "core/DAffineTransform.h"
#include "storage/Geometry.h"

#include <QMetaType>

#include <cstdint>

struct IPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct ISize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ISize& a, const ISize& b) { return a.width == b.width && a.height == b.height; }
  friend bool operator!=(const ISize& a, const ISize& b) { return !(a == b); }
};

namespace Tavro::GPU {

using IRect = Tavro::Detail::RectT<int>;
using DRect = Tavro::Detail::RectT<double>;

// 1e-6 and 1e-5 as single-precision values, widened: the tolerances and
// minimum extents of view arithmetic.
constexpr double kViewEpsilon = static_cast<double>(1e-6f);
constexpr double kMinExtent = static_cast<double>(1e-5f);

// Nearest integer, halves away from zero.
inline int RoundHalfAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace Tavro::GPU

Q_DECLARE_METATYPE(DPoint)
Q_DECLARE_METATYPE(ISize)
