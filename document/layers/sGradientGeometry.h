#pragma once
// Where a gradient starts and ends inside a frame, with the settings the
// fill reads per pixel.

#include "document/layers/sShapesStyle.h"
#include "storage/Geometry.h"

#include <cstdint>

namespace Tavro::Document::Private {

struct sGradientGeometry {
  int32_t gradientType = 0;
  int32_t opacity = 100;
  int32_t gradientReserved = 2;
  uint8_t reverse = 0;
  uint8_t dither = 1;
  double startX = 0.0;
  double startY = 0.0;
  double endX = 0.0;
  double endY = 0.0;
};

}  // namespace Tavro::Document::Private

namespace Tavro::Document {

// Start and end points for the settings inside frame (exclusive right and
// bottom); all zero for an empty frame.
void MakeGradientGeometry(Private::sGradientGeometry& out, const sGradientSettings& settings,
                          const Tavro::Detail::RectT<int>& frame);

}  // namespace Tavro::Document
