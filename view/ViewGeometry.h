#pragma once
// Geometry records of the image view: integer sizes, integer and double
// rectangles, and the view's rounding of halves away from zero.

#include "processing/resample/DAffineTransform.h"
#include "storage/Geometry.h"

#include <QMetaType>

#include <cmath>
#include <cstdint>

namespace Tavro::DataView {

struct ISize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ISize& a, const ISize& b) { return a.width == b.width && a.height == b.height; }
  friend bool operator!=(const ISize& a, const ISize& b) { return !(a == b); }
};

using IRect = Tavro::Detail::RectT<int>;
using DRect = Tavro::Detail::RectT<double>;

// 1e-6 and 1e-5 as single-precision values, widened: the tolerances and
// minimum extents of view arithmetic.
constexpr double kViewEpsilon = static_cast<double>(1e-6f);
constexpr double kMinExtent = static_cast<double>(1e-5f);

inline double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
inline int RoundHalfAwayInt(double v) { return int(RoundHalfAway(v)); }

}  // namespace Tavro::DataView

Q_DECLARE_METATYPE(DPoint)
Q_DECLARE_METATYPE(Tavro::DataView::ISize)
