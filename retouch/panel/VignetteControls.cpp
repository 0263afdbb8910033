/*
 * Converts and compares vignette settings without keeping any state, so each result depends on the
 * arguments alone.
 */
#include "retouch/panel/VignetteControls.h"

#include <cmath>
#include <cstdlib>

namespace Tavro::Document::Filters {

namespace {
constexpr double kShiftScale = 100.0;
constexpr double kAmountScale = 100.0;
}  // namespace

int vignetteShift(double value) {
  return int(std::floor(value * kShiftScale + 0.5));
}

bool vignetteMaskStale(const VignetteRecord& wanted, const VignetteRecord& built) {
  return wanted.feather != built.feather || wanted.midpoint != built.midpoint || wanted.roundness != built.roundness ||
         wanted.shiftX != built.shiftX || wanted.shiftY != built.shiftY;
}

QColor vignetteOverlayColour(const VignetteRecord& r) {
  QColor c = r.amount < 0 ? QColor(Qt::black) : r.colour;
  // The sign only chose the colour, so -40 gives black at alpha 0.4; amounts must stay within -100
  // to 100 for setAlphaF.
  c.setAlphaF(std::abs(r.amount) / kAmountScale);
  return c;
}

}  // namespace Tavro::Document::Filters
