#pragma once
// Process-wide cache through which every tile holding one single value is
// shared, so equal uniform tiles are the same tile.

#include "storage/Tile.h"

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

class TileCache {
public:
  // Entries beyond which share() prunes before inserting.
  static constexpr std::size_t kPruneThreshold = 101;

  // out = the cached tile of that value (null value: all zero), created if missing.
  static void uniformTile(TilePtr& out, uint32_t elementSize, const void* value);
  // For a tile just found uniform: slot becomes the cached tile of its value,
  // or the tile itself becomes the cached one.
  static void share(TilePtr& slot, uint32_t elementSize);
  // Drops entries that only the cache holds; returns how many.
  static std::size_t prune();
  static bool find(TilePtr& out, uint32_t& key, uint32_t elementSize, const void* value);

  static uint32_t keyOf(uint32_t elementSize, const void* value);
  static std::size_t size();
  // Sample bytes of the cached tiles, shared by whoever holds them.
  static std::size_t bytes();
};

}  // namespace Tavro::DataStorage::Detail
