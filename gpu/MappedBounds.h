#pragma once
// Bounds kept as four doubles {left, top, right, bottom}, as decorations and
// clippers hold them, and their box on screen under the item's transform.

#include "gpu/ViewTypes.h"

namespace Tavro::GPU {

// No area: an edge does not lie beyond its opposite one.
bool EmptyBounds(const double r[4]);
// The box around the four mapped corners of bounds; all zero for empty bounds.
void MapBounds(const DAffineTransform& m, const double bounds[4], double out[4]);

}  // namespace Tavro::GPU
