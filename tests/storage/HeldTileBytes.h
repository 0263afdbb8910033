#pragma once
// Tile bytes held outside the shared cache of one-value tiles. Which values
// the cache holds depends on what ran before in the process (the first use
// of a value adds its tile, later ones find it there, and the cache drops
// unused ones when it grows), so a measurement of what a piece of work keeps
// starts and ends from this count, not from the raw one.

#include "storage/TileCache.h"
#include "storage/TileMemory.h"

#include <cstddef>

namespace Tavro::Test {

inline std::size_t heldTileBytes() {
  using DataStorage::Detail::TileCache;
  TileCache::prune();
  return DataStorage::tileBytesInUse() - TileCache::bytes();
}

}  // namespace Tavro::Test
