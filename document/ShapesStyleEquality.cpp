#include "document/ShapesStyleEquality.h"

#include <cmath>

namespace Tavro::Document {

namespace {
// The single-precision 1e-6 widened; a difference equal to it is equal.
const double kTolerance = double(1e-6f);
constexpr int32_t kCustomDashLine = 6;

bool close(double a, double b) {
  return std::fabs(a - b) <= kTolerance;
}
}  // namespace

bool sameGradient(const sGradient& a, const sGradient& b) {
  if (a.stops.size() != b.stops.size()) return false;
  for (size_t i = 0; i < a.stops.size(); ++i) {
    const sGradientStop& x = a.stops[i];
    const sGradientStop& y = b.stops[i];
    if (!close(x.position, y.position) || x.isColorStop != y.isColorStop || x.isOpacityStop != y.isOpacityStop ||
        x.opacity != y.opacity || !DataStorage::ColorExchange::isEqual(x.color, y.color, false))
      return false;
  }
  return a.smoothness == b.smoothness;
}

bool operator==(const sShapesStyle& a, const sShapesStyle& b) {
  if (a.fillMode != b.fillMode) return false;
  if (a.fillMode == sShapesStyle::kFillGradient) {
    if (!sameGradient(a.gradient, b.gradient)) return false;
    if (!close(a.offsetX, b.offsetX) || !close(a.offsetY, b.offsetY)) return false;
    if (!(a.angle == b.angle) || !(a.scale == b.scale)) return false;
    if (a.gradientType != b.gradientType || a.opacity != b.opacity || a.gradientReserved != b.gradientReserved ||
        a.reverse != b.reverse || a.dither != b.dither || a.alignWithLayer != b.alignWithLayer)
      return false;
  } else if (a.fillMode == sShapesStyle::kFillColor) {
    if (!DataStorage::ColorExchange::isEqual(a.fillColor, b.fillColor, false) || a.opacity != b.opacity) return false;
  }
  if (a.penMode != b.penMode || a.penStyle != b.penStyle || a.capStyle != b.capStyle || a.joinStyle != b.joinStyle ||
      a.penWidth != b.penWidth)
    return false;
  if (a.penMode == 0) return true;
  if (a.penMode == 1 &&
      (!DataStorage::ColorExchange::isEqual(a.penColor, b.penColor, false) || a.penReserved != b.penReserved))
    return false;
  if (a.penStyle == kCustomDashLine) return a.dashPattern == b.dashPattern;
  return true;
}

}  // namespace Tavro::Document
