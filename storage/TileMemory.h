#pragma once
// Sample memory of tiles. Tiles of 4, 8 and 16 KiB (one to four bytes per
// element) come from 2 MiB slabs whose pages are made resident in one call
// when the slab is mapped: a fresh image of tiles then costs a few dozen
// system calls instead of one page fault per tile, and freed tiles are
// handed out again before any new memory is mapped, lowest slab first. A
// slab whose tiles are all free goes back to the system (a few empty slabs
// are kept for any size), so a run's peak stays that of its live tiles.
// Any other size uses the heap.

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

class TileMemory {
public:
  static constexpr std::size_t kSlabBytes = std::size_t(2) << 20;
  // Empty slabs kept resident against mapping and unmapping in turn.
  static constexpr std::size_t kSpareSlabs = 2;

  // Uninitialised memory for one tile's samples; throws std::bad_alloc.
  static uint8_t* allocate(std::size_t bytes);
  // Gives back memory from allocate(bytes) with the same bytes.
  static void release(uint8_t* data, std::size_t bytes) noexcept;

  // Slabs mapped now (empty spares included), for tests.
  static std::size_t slabCount();
  // Whether allocate(bytes) takes slab memory.
  static bool isPooled(std::size_t bytes);
};

}  // namespace Tavro::DataStorage::Detail
