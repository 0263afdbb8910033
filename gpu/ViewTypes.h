#pragma once
// Small geometry records shared by the viewport, its draw items and its
// owners: integer points and sizes beside the transform record's DPoint.

#include "core/DAffineTransform.h"
#include "storage/Geometry.h"

#include <QMetaType>

#include <cmath>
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

// A logical edge scaled to device pixels at ratio f: the first device
// pixel it touches from the edge on (DeviceFloor), or the one past the last
// it touches before it (DeviceCeil). A product that should be whole but
// comes out a hair off it (10 * 1.1) counts as whole.
constexpr double kDeviceEdgeSlack = 1e-6;
inline int DeviceFloor(double v, double f) {
  return int(std::floor(v * f + kDeviceEdgeSlack));
}
inline int DeviceCeil(double v, double f) {
  return int(std::ceil(v * f - kDeviceEdgeSlack));
}
// The device pixels rectangle r (logical) touches.
inline IRect DeviceCover(const IRect& r, double f) {
  return IRect(DeviceFloor(r.left, f), DeviceFloor(r.top, f), DeviceCeil(r.right, f), DeviceCeil(r.bottom, f));
}

}  // namespace Tavro::GPU

Q_DECLARE_METATYPE(DPoint)
Q_DECLARE_METATYPE(ISize)
