#pragma once
// The image program of a draw mode run over the up-to-date tiles of a grid
// that meet the repaint region.

#include "storage/Region.h"

namespace Tavro::GPU {

class FastViewport;
class cTextureGrid;

// Program number of a draw mode; -1 when the mode draws nothing.
int ImageProgramOf(int mode);
// Runs the set-up, the tiles and the finish; false when nothing was drawn
// because the set-up refused.
bool DrawGridTiles(FastViewport* viewport, cTextureGrid& grid, int mode, float opacity,
                   const Tavro::Detail::Region& region);

}  // namespace Tavro::GPU
