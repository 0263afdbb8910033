#pragma once
// One dab of the teeth-whitening brush: grows the region of colours similar
// to the dab centre against a ring at the brush radius, smooths it and
// raises the stroke coverage there with a radial falloff.

#include "retouch/brushes/StrokeContext.h"

#include <cstdint>

namespace Tavro::Document::Filters {

// smooth: "Edge Smooth" (0..10); tolerance: "Tolerance" (0..100); R: half
// the brush size. Reads the stroke base, writes the coverage.
void paintTeethDab(StrokeContext& ctx, int32_t smooth, int32_t tolerance, float x, float y, float R);

}  // namespace Tavro::Document::Filters
