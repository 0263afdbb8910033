/*
 * Edits a list of gradient stops and recomputes the inner stops that lack a colour or opacity flag
 * from flagged neighbours. AddStop, InsertStop and RemoveStop all end in UpdateStops, the first
 * two by way of SortStop. Code that changes the public fields directly has to call SortStop or
 * UpdateStops itself.
 */
#include "document/layers/sGradient.h"

#include <QColor>

#include <utility>

namespace Tavro::Document {

using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::PixelFormat;

namespace {

constexpr float kPercent = 0.01f;

sGradientStop makeStop(float position, Qt::GlobalColor color) {
  sGradientStop s;
  s.position = position;
  s.color = ColorExchange(QColor(color));
  return s;
}

// Nearest stop below j with the flag, else stop 0; nearest above with the
// flag, else the last stop.
template <class Flag>
std::pair<int, int> neighbours(const std::vector<sGradientStop>& stops, int j, Flag flag) {
  // Stop 0 and the last stop serve as fallbacks without a look at their flags, so a pair is found
  // for any inner j.
  int lo = 0;
  for (int i = j - 1; i >= 1; --i)
    if (stops[size_t(i)].*flag) {
      lo = i;
      break;
    }
  const int n = int(stops.size());
  int hi = n - 1;
  for (int i = j + 1; i <= n - 2; ++i)
    if (stops[size_t(i)].*flag) {
      hi = i;
      break;
    }
  return {lo, hi};
}

}  // namespace

// Both colours are converted to a's format and profile before mixing, so swapping a and b can
// change the model of the result. The weight t is not clamped.
ColorExchange InterpolateColor(const ColorExchange& a, const ColorExchange& b, float t) {
  const PixelFormat format = a.pixelFormat();
  float pa[8] = {}, pb[8] = {};
  a.convert(format, a.profile, pa);
  b.convert(format, a.profile, pb);
  float mixed[8] = {};
  const float k = 1.0f - t;
  for (int i = 0; i < format.count && i < 8; ++i) {
    const float x = pa[i] * k;
    const float y = pb[i] * t;
    mixed[i] = x + y;
  }
  ColorExchange out = ColorExchange::fromPixel(format, a.profile, mixed);
  return out;
}

sGradient::sGradient() {
  stops = {makeStop(0.0f, Qt::black), makeStop(1.0f, Qt::white)};
}

int32_t sGradient::AddStop(const sGradientStop& stop) {
  stops.push_back(stop);
  return SortStop(int32_t(stops.size()) - 1);
}

// Expects the other stops to be sorted already and moves stop i in one direction only. With
// positions 0, 0.8, 0.5, 1 and i = 2 it swaps once and returns 1. An index out of range comes back
// unchanged, with no update.
int32_t sGradient::SortStop(int32_t i) {
  const int32_t n = int32_t(stops.size());
  if (i < 0 || i >= n) return i;
  if (i > 0 && stops[size_t(i - 1)].position > stops[size_t(i)].position) {
    while (i > 0 && stops[size_t(i - 1)].position > stops[size_t(i)].position) {
      std::swap(stops[size_t(i - 1)], stops[size_t(i)]);
      --i;
    }
  } else if (i < n - 1 && stops[size_t(i)].position > stops[size_t(i + 1)].position) {
    while (i < n - 1 && stops[size_t(i + 1)].position < stops[size_t(i)].position) {
      std::swap(stops[size_t(i + 1)], stops[size_t(i)]);
      ++i;
    }
  }
  // Runs even when nothing moved, because the stop's colour, opacity or flags may have changed.
  UpdateStops();
  return i;
}

int32_t sGradient::InsertStop(float p) {
  const size_t n = stops.size();
  size_t k = 0;
  while (k < n && !(stops[k].position > p)) ++k;
  // Past the last stop there is no upper neighbour to mix with.
  if (n == 0 || k == 0 || k == n) return -1;
  // These references point into stops and would dangle if AddStop's push_back reallocated, so they
  // are used only before that call.
  const sGradientStop& a = stops[k - 1];
  const sGradientStop& b = stops[k];
  const float span = b.position - a.position;
  // The search leaves a at or below p and b strictly above it, so span is positive. Stops at 0.25
  // and 0.75 with p = 0.375 give u = 0.25, and opacities 100 and 40 then mix to 85.
  const float u = (p - a.position) / span;
  sGradientStop s;
  s.position = p;
  s.isColorStop = 1;
  s.isOpacityStop = 1;
  s.color = InterpolateColor(a.color, b.color, u);
  const float hiPart = float(b.opacity) * u;
  const float loPart = (1.0f - u) * float(a.opacity);
  s.opacity = int32_t(hiPart + loPart);
  return AddStop(s);
}

void sGradient::RemoveStop(int32_t i) {
  const int32_t n = int32_t(stops.size());
  // Also covers indexes out of range, and leaves a two-stop gradient untouched.
  if (i < 1 || i > n - 2) return;
  stops.erase(stops.begin() + i);
  UpdateStops();
}

// Values are derived from flagged stops or the two ends, which this loop does not overwrite for
// that property, so the order of the stops visited does not matter.
void sGradient::UpdateStops() {
  const int n = int(stops.size());
  if (n < 3) return;
  const float s = float(smoothness) * kPercent;
  for (int j = 1; j <= n - 2; ++j) {
    sGradientStop& stop = stops[size_t(j)];
    if (!stop.isColorStop) {
      const auto [lo, hi] = neighbours(stops, j, &sGradientStop::isColorStop);
      const float span = stops[size_t(hi)].position - stops[size_t(lo)].position;
      // Two neighbours at one place: take the lower one.
      const float u = span != 0.0f ? (stop.position - stops[size_t(lo)].position) / span : 0.0f;
      stop.color = InterpolateColor(stops[size_t(lo)].color, stops[size_t(hi)].color, u);
    }
    if (!stop.isOpacityStop) {
      const auto [lo, hi] = neighbours(stops, j, &sGradientStop::isOpacityStop);
      const float span = stops[size_t(hi)].position - stops[size_t(lo)].position;
      const float u = span != 0.0f ? (stop.position - stops[size_t(lo)].position) / span : 0.0f;
      const float linear = u * (1.0f - s);
      const float curved = SmoothStep(u) * s;
      // Smoothness bends opacity only; colours above mix linearly. Between opacities 0 and 100 at
      // u = 0.25, smoothness 0 gives 25, while 100 gives a weight of 0.15625 and, after
      // truncation, 15.
      const float w = linear + curved;
      const float hiPart = float(stops[size_t(hi)].opacity) * w;
      const float loPart = (1.0f - w) * float(stops[size_t(lo)].opacity);
      stop.opacity = int32_t(hiPart + loPart);
    }
  }
}

bool sGradient::AllColorStops() const {
  for (const sGradientStop& s : stops)
    if (!s.isColorStop) return false;
  return true;
}

bool sGradient::AllOpacityStops() const {
  for (const sGradientStop& s : stops)
    if (!s.isOpacityStop) return false;
  return true;
}

}  // namespace Tavro::Document
