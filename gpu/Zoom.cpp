#include "gpu/Zoom.h"

#include <cmath>
#include <cstdint>

namespace Tavro::Zoom {
namespace {

// Exactly these decimals (0.33 and 0.66, not thirds): users see them as
// percentages in menus and the slider.
constexpr double kLadder[] = {0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5,  0.66, 1.0,  1.25, 1.5,
                              1.75, 2.0,  3.0, 4.0,  5.0, 6.0,  8.0,  10.0, 12.0, 16.0, 32.0, 64.0};
constexpr int kCount = int(sizeof(kLadder) / sizeof(kLadder[0]));
constexpr int kOneIndex = 9;  // factor 1.0, the middle of the slider
constexpr double kTolerance = 0.001;
constexpr double kLowerSegments = 18.0;  // 9 segments over half the slider
constexpr double kUpperSegments = 28.0;  // 14 segments over half the slider
constexpr double kMiddle = 0.5;
constexpr double kZoomDecimals = 1000;
constexpr double kZoomTruncation = 1e6;
// Far below a zoom's last decimal, far above the error of scale x ratio.
constexpr double kReadBack = 1e-9;

}  // namespace

double minimum() {
  return kLadder[0];
}

double maximum() {
  return kLadder[kCount - 1];
}

double next(double zoom) {
  const double v = zoom + kTolerance;
  for (int i = 0; i < kCount; ++i) {
    if (kLadder[i] > v) return kLadder[i];
  }
  return maximum();
}

double previous(double zoom) {
  const double v = zoom - kTolerance;
  for (int i = kCount - 1; i >= 0; --i) {
    if (kLadder[i] < v) return kLadder[i];
  }
  return minimum();
}

double toSlider(double zoom) {
  if (zoom <= minimum()) return 0.0;
  if (zoom >= maximum()) return 1.0;
  if (zoom == 1.0) return kMiddle;
  if (zoom < 1.0) {
    int k = kOneIndex - 1;
    while (k > 0 && kLadder[k] > zoom) --k;
    return (k + (zoom - kLadder[k]) / (kLadder[k + 1] - kLadder[k])) / kLowerSegments;
  }
  // The search stops at the last segment so that a value no comparison
  // holds for (NaN) cannot index past the table.
  int k = kOneIndex;
  while (k < kCount - 2 && !(zoom <= kLadder[k + 1])) ++k;
  return kMiddle + (k - kOneIndex + (zoom - kLadder[k]) / (kLadder[k + 1] - kLadder[k])) / kUpperSegments;
}

double fromSlider(double position) {
  if (position >= 1.0) return maximum();
  if (position == kMiddle) return 1.0;
  if (position <= 0.0) return minimum();
  if (position < kMiddle) {
    // Boundaries by repeated subtraction, so a position on a boundary lands
    // in the same segment the slider itself computes.
    double b = kMiddle;
    int k = kOneIndex;
    do {
      b -= 1.0 / kLowerSegments;
      --k;
    } while (b > position && k > 0);
    return kLadder[k] + (position - b) * kLowerSegments * (kLadder[k + 1] - kLadder[k]);
  }
  double b = kMiddle;
  int k = kOneIndex - 1;
  do {
    b += 1.0 / kUpperSegments;
    ++k;
  } while (b < position && k < kCount - 1);
  if (k > kCount - 2) return maximum();
  return kLadder[k] + (position - (b - 1.0 / kUpperSegments)) * kUpperSegments * (kLadder[k + 1] - kLadder[k]);
}

double ofScale(double scale, double ratio) {
  const double z = scale * ratio;
  const double settled = std::round(z * kZoomTruncation) / kZoomTruncation;
  return std::fabs(z - settled) <= kReadBack ? settled : z;
}

double settleScale(double scale, double ratio, bool testZoomRange) {
  double z = ofScale(scale, ratio);
  if (testZoomRange) {
    if (z < minimum())
      z = minimum();
    else if (z > maximum())
      z = maximum();
    else
      z = double(int64_t(z * kZoomDecimals + 0.5)) / kZoomDecimals;
  } else {
    z = std::trunc(z * kZoomTruncation) / kZoomTruncation;
  }
  return z / ratio;
}

}  // namespace Tavro::Zoom
