/*
 * Turns angle, scale and offsets into a start and an end point. The direction is followed from the
 * shifted centre for the distance at which it would meet the edge of a centred frame, times scale.
 */
#include "document/layers/sGradientGeometry.h"

#include <cmath>

namespace Tavro::Document {

namespace {
constexpr double kPi = 3.14159265358979323846;
// A direction component this small is treated as zero.
constexpr double kAxisTolerance = 1e-6;
}  // namespace

void MakeGradientGeometry(Private::sGradientGeometry& out, const sGradientSettings& settings,
                          const Tavro::Detail::RectT<int>& frame) {
  out.gradientType = settings.gradientType;
  out.opacity = settings.opacity;
  out.gradientReserved = settings.gradientReserved;
  out.reverse = settings.reverse;
  out.dither = settings.dither;
  // The settings are already copied here, so an empty frame loses only its points.
  if (frame.right <= frame.left || frame.bottom <= frame.top) {
    out.startX = out.startY = out.endX = out.endY = 0.0;
    return;
  }
  const double w = double(frame.right - frame.left);
  const double h = double(frame.bottom - frame.top);
  // Offsets are fractions of the frame: 0.25 in a width of 200 shifts the centre by 50.
  const double cx = settings.offsetX * w + double(frame.left + frame.right) / 2.0;
  const double cy = settings.offsetY * h + double(frame.top + frame.bottom) / 2.0;
  const double a = settings.angle * kPi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  double half = 0.0;
  if (std::fabs(c) <= kAxisTolerance) {
    half = std::fabs(s) > kAxisTolerance ? std::fabs((h / 2.0) / s) : 0.0;
  } else {
    half = std::fabs((w / 2.0) / c);
    if (std::fabs(s) > kAxisTolerance) {
      const double vertical = std::fabs((h / 2.0) / s);
      // The nearer edge wins: a 200 by 100 frame gives 100 at 0 degrees and about 70.7 at 45.
      if (vertical <= half) half = vertical;
    }
  }
  const double r = settings.scale * half;
  const double dx = r * c;
  const double dy = r * s;
  out.endX = cx + dx;
  // Subtracted because y grows downwards, so 90 degrees points to the top.
  out.endY = cy - dy;
  if (settings.gradientType == 0) {
    out.startX = cx - dx;
    out.startY = cy + dy;
  } else {
    out.startX = cx;
    out.startY = cy;
  }
}

}  // namespace Tavro::Document
