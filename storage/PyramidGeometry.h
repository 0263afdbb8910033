#pragma once
// Level geometry shared by the display pyramid and the dirty plane pyramid,
// and the process-wide transaction numbers of pyramid announcements.

#include "storage/TileGrid.h"

#include <cstdint>

namespace Tavro::DataStorage {

// 0 for n < 1 tiles on the longer side, else 1 + ceil(log2 n): the last
// level fits into one tile.
int levelCountFor(int width, int height);

// The side, both ways, of a pyramid whose requested size gives no level:
// one tile, which is one level.
constexpr int kSideWithoutLevels = TileGrid::kTileSize;

// Size of the next coarser level: halved, rounded up, at least 1.
inline int halvedSide(int v) {
  const int h = (v + 1) >> 1;
  return h < 1 ? 1 : h;
}

// The coarsest of levelCount levels whose resolution is at least scale; the
// scale becomes the factor left to apply to that level.
int levelForScale(int levelCount, double& scale);

// The next number of the one process-wide counter; never 0.
uint32_t nextTransaction();

namespace Detail {
// Sets the counter, so the wrap-around can be shown.
void setTransactionCounter(uint32_t value);
}  // namespace Detail

}  // namespace Tavro::DataStorage
