#pragma once
// Sums of a grid of counts over the square of cells within a radius of each
// cell, clipped to the grid, through a summed-area table.

#include <cstdint>

namespace Tavro::Document::Filters {

// scratch, when given, holds (width + 1) * (height + 1) entries; otherwise
// the table is allocated for the call.
void boxSum(int width, int height, int radius, const uint32_t* in, uint32_t* out, uint32_t* scratch = nullptr);

}  // namespace Tavro::Document::Filters
