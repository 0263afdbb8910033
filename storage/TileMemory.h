#pragma once
// Sample memory of tiles. Tiles of 4, 8 and 16 KiB (one to four bytes per
// element) come from 2 MiB slabs whose pages are made resident in one call
// when the slab is mapped: a fresh image of tiles then costs a few dozen
// system calls instead of one page fault per tile, and freed tiles are
// handed out again before any new memory is mapped, lowest slab first. A
// slab whose tiles are all free goes back to the system (up to kSpareSlabs
// empty slabs are kept for any size), so a run's peak stays that of its live tiles.
// Any other size uses the heap.

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

class TileMemory {
public:
  static constexpr std::size_t kSlabBytes = std::size_t(2) << 20;
  // Empty slabs kept resident for the next tiles of any size. A run frees
  // and takes whole planes in turn, and every slab mapped again costs the
  // clearing of its pages (a sixth of a run's time when only two were
  // kept); 96 MiB is about one float plane of a 24-megapixel image, less
  // than the planes freed between the run's largest stages.
  static constexpr std::size_t kSpareSlabs = 48;

  // Uninitialised memory for one tile's samples; throws std::bad_alloc.
  static uint8_t* allocate(std::size_t bytes);
  // Gives back memory from allocate(bytes) with the same bytes.
  static void release(uint8_t* data, std::size_t bytes) noexcept;

  // Slabs mapped now (empty spares included), and the empty ones, for tests.
  static std::size_t slabCount();
  static std::size_t spareSlabCount();
  // Whether allocate(bytes) takes slab memory.
  static bool isPooled(std::size_t bytes);
};

}  // namespace Tavro::DataStorage::Detail
