#pragma once
// Memory for tile data. A run makes and drops hundreds of thousands of
// 4-32 KB tile arrays; taken one by one from the general heap they come and
// go through its per-thread arenas, which hand pages back and fault them in
// again, 4 KB at a time. Here they are carved from 2 MB-aligned chunks mapped
// with transparent huge pages asked for, one size class per element size:
// a chunk faults in once, and a freed array is taken again by the next tile
// of its size. Chunks that empty are kept for reuse by any class; once no
// chunk has been asked for during kTrimDelay, all beyond a small reserve give
// their pages back, so a session's memory falls after a big job. Where mapping
// fails, arrays come from the general heap.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

constexpr std::size_t kTileChunkBytes = std::size_t(2) << 20;
// Empty chunks kept mapped for the next tiles of any size.
constexpr std::size_t kTileChunkReserve = 8;
constexpr std::chrono::milliseconds kTrimDelay{1000};
// Element sizes above this come from the general heap: few tiles of a
// 2 MB chunk would fit, and no channel type has them.
constexpr uint32_t kPooledElementSizeMax = 16;

// The array of one tile of elementSize bytes per element (4,096 elements,
// uninitialised, aligned to at least 64 bytes). pooled tells whether it came
// from a chunk; it must be handed back to freeTileData with the same flag.
// Throws std::bad_alloc when no memory is left.
uint8_t* allocateTileData(uint32_t elementSize, bool& pooled);
void freeTileData(uint8_t* data, uint32_t elementSize, bool pooled) noexcept;

// Gives back the pages of the empty chunks beyond kTileChunkReserve now, without waiting
// for the pool to be quiet.
void trimTilePool() noexcept;

struct TilePoolCounts {
  std::size_t chunksMapped = 0;   // chunks holding memory now, in use or kept empty
  std::size_t chunksReserved = 0; // empty chunks kept for reuse
  std::size_t classChunks = 0;    // chunks serving the class asked about
  std::size_t classBlocks = 0;    // arrays of that class handed out and not freed
  std::size_t blocksPerChunk = 0; // arrays one chunk of that class holds
};
// Counts of the whole pool and of the class of elementSize (zero for sizes
// that are not pooled).
TilePoolCounts tilePoolCounts(uint32_t elementSize) noexcept;

}  // namespace Tavro::DataStorage::Detail
