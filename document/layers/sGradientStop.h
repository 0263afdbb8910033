#pragma once
// One stop of a gradient: where it sits, which of its two values the user
// set (the other is derived from the neighbours), its opacity in percent and
// its colour.

#include "storage/ColorExchange.h"

#include <cmath>
#include <cstdint>

namespace Tavro::Document {

struct sGradientStop {
  // Positions this close count as one place.
  static constexpr double kPositionTolerance = 1e-6;

  float position = 0.0f;
  uint8_t isColorStop = 1;
  uint8_t isOpacityStop = 1;
  int32_t opacity = 100;
  Tavro::DataStorage::ColorExchange color;

  bool operator==(const sGradientStop& o) const {
    return std::fabs(double(position) - double(o.position)) <= kPositionTolerance && isColorStop == o.isColorStop &&
           isOpacityStop == o.isOpacityStop && opacity == o.opacity &&
           Tavro::DataStorage::ColorExchange::isEqual(color, o.color, false);
  }
  bool operator!=(const sGradientStop& o) const { return !(*this == o); }
};

}  // namespace Tavro::Document
