#pragma once
// Geometry records of the image view: integer sizes, integer and double
// rectangles, and the view's rounding of halves away from zero.

#include "gpu/ViewTypes.h"
#include "processing/resample/DAffineTransform.h"
#include "storage/Geometry.h"

#include <cmath>
#include <cstdint>

namespace Tavro::DataView {

// The viewport's own size record, so sizes pass between the two unchanged.
using ISize = ::ISize;

using IRect = Tavro::Detail::RectT<int>;
using DRect = Tavro::Detail::RectT<double>;

// 1e-6 and 1e-5 as single-precision values, widened: the tolerances and
// minimum extents of view arithmetic.
constexpr double kViewEpsilon = static_cast<double>(1e-6f);
constexpr double kMinExtent = static_cast<double>(1e-5f);

inline double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
inline int RoundHalfAwayInt(double v) { return int(RoundHalfAway(v)); }

}  // namespace Tavro::DataView

