#pragma once
// The grid of about 512 x 512 pixel cells over which the whole-image run
// keeps its results, each cell with the parameters it was computed with.
#include "retouch/pipeline/StartupCache.h"

namespace Tavro::Document::Filters {

// Lays the cells over r (not empty) and marks every cell as never computed.
void setupCells(s_briselCache& cache, const Rect& r);

// The cell range (x0, y0, x1, y1) whose cells meet r; (0, 0, 0, 0) for none.
Rect cellsInRect(const s_briselCache& cache, const Rect& r);

}  // namespace Tavro::Document::Filters
