#pragma once
// One round dab of the mask brushes (pulling the include mask toward a
// target) and of the local-correction brushes (growing the stroke
// coverage), with the bookkeeping of the changed area.

#include "retouch/brushes/StrokeContext.h"

#include <cstdint>

namespace Tavro::Document::Filters {

// target: 65534 include, 0 exclude, 32767 erase. R is the outer radius,
// h the hardness (inner radius h * R) and p the pressure, both 0..1.
void paintIncludeMaskDab(StrokeContext& ctx, uint16_t target, float x, float y, float R, float h, float p);
void paintCoverageDab(StrokeContext& ctx, float x, float y, float R, float h, float p);

}  // namespace Tavro::Document::Filters
