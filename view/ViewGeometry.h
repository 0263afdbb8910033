#pragma once
// Geometry records of the image view, taken from the viewport's own, and the
// view's rounding of halves away from zero.

#include "core/DAffineTransform.h"
#include "gpu/ViewTypes.h"
#include "storage/Geometry.h"

#include <cmath>
#include <cstdint>

namespace Tavro::GPU {
class FastViewport;
}

namespace Tavro::DataView {

// The viewport's own records and tolerances, so geometry passes between the
// window and its viewports unchanged.
using ISize = ::ISize;
using GPU::DRect;
using GPU::IRect;
using GPU::kMinExtent;
using GPU::kViewEpsilon;

// The window's viewports are the drawing widget's fast viewports.
using GPU::FastViewport;

inline double RoundHalfAway(double v) {
  return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}
inline int RoundHalfAwayInt(double v) {
  return int(RoundHalfAway(v));
}

}  // namespace Tavro::DataView
