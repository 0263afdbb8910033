#pragma once
// A gradient: stops in ascending position and a smoothness percent (0 mixes
// linearly between stops, 100 along the smoothstep curve). The editing
// operations keep the derived colours and opacities of the inner stops up to
// date.

#include "document/layers/sGradientStop.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document {

class sGradient {
public:
  static constexpr int32_t kDefaultSmoothness = 100;

  // Black to white, both stops opaque colour-and-opacity stops.
  sGradient();

  // Appends a copy and sorts it into place; its final index.
  int32_t AddStop(const sGradientStop& stop);
  // Moves stop i to its sorted place (equal positions keep their order).
  int32_t SortStop(int32_t i);
  // A stop at p with the gradient's colour and opacity there; -1 when p lies
  // before the first stop or at or after the last one.
  int32_t InsertStop(float p);
  // The first and last stops are never removed.
  void RemoveStop(int32_t i);
  void UpdateStops();
  bool AllColorStops() const;
  bool AllOpacityStops() const;

  bool operator==(const sGradient& o) const { return smoothness == o.smoothness && stops == o.stops; }
  bool operator!=(const sGradient& o) const { return !(*this == o); }

  std::vector<sGradientStop> stops;
  int32_t smoothness = kDefaultSmoothness;
};

// a mixed with b at weight t, in a's model and profile.
Tavro::DataStorage::ColorExchange InterpolateColor(const Tavro::DataStorage::ColorExchange& a,
                                                   const Tavro::DataStorage::ColorExchange& b, float t);
// x·x·(3 − 2x), unclamped. Inline: the fill calls it for every pixel.
inline float SmoothStep(float x) {
  const float a = x * x;
  const float b = 3.0f - 2.0f * x;
  return a * b;
}

}  // namespace Tavro::Document
