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
//
// The first touch of a fresh chunk is costly (the kernel clears its pages),
// and a job that starts on an idle pool pays it for every chunk on its own
// threads. Where the coming job is known before it starts (an image has
// arrived and is being opened), prepareTileMemory has a background thread
// populate that many chunks into the reserve meanwhile.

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

// Prepared chunks the quiet trim keeps for the job until it takes them, at
// most this long after the last was prepared: the time between an image's
// arrival and its first job, with the window to open on a busy machine.
constexpr std::chrono::milliseconds kPreparedHold{30000};
// At most this share of the system's available memory is prepared: the
// job's own memory must still fit beside other processes.
constexpr double kPrepareAvailableShare = 0.5;

// Has a background thread (of lowered priority) map and populate empty
// chunks into the reserve until it holds about bytes, for a job that is
// about to take at least that much tile memory. Returns at once. A request
// replaces the one before; allocations never wait for it: a chunk the job
// maps itself counts against the request, so the pool maps no more than
// the larger of the request and the job's own need (and the one chunk
// being populated as the job maps its last). The prepared chunks are kept
// by the quiet trim until taken or until hold has passed since the last of
// them was prepared.
void prepareTileMemory(std::size_t bytes, std::chrono::milliseconds hold = kPreparedHold) noexcept;
// Stops a preparation (the chunk being populated is finished) and lets the
// quiet trim give back what was prepared and not yet taken.
void cancelTileMemoryPreparation() noexcept;
// Chunks a request for bytes has the thread map: what the reserve lacks of it,
// bounded by kPrepareAvailableShare of availableBytes (the system's
// MemAvailable).
std::size_t chunksToPrepare(std::size_t bytes, std::size_t reservedChunks, std::size_t availableBytes) noexcept;

// Gives back the pages of the empty chunks beyond kTileChunkReserve now, without waiting
// for the pool to be quiet (prepared ones too: the request ends).
void trimTilePool() noexcept;

struct TilePoolCounts {
  std::size_t chunksMapped = 0;     // chunks holding memory now, in use or kept empty
  std::size_t chunksReserved = 0;   // empty chunks kept for reuse
  std::size_t classChunks = 0;      // chunks serving the class asked about
  std::size_t classBlocks = 0;      // arrays of that class handed out and not freed
  std::size_t blocksPerChunk = 0;   // arrays one chunk of that class holds
  std::size_t chunksToPrepare = 0;  // chunks the preparation may still map
  std::size_t chunksPrepared = 0;   // prepared chunks the trim keeps until taken
  // Since the process started: chunks faulted in fresh (by the job or the
  // preparation), taken from the scratch cache, and lent to it.
  std::size_t chunksFresh = 0;
  std::size_t chunksFromScratch = 0;
  std::size_t chunksLent = 0;
  // Quiet times the trimmer has begun to wait out (a test moves the trimmer's
  // clock, core/QuietClock, only once one has begun).
  std::size_t quietWatches = 0;
};
// Counts of the whole pool and of the class of elementSize (zero for sizes
// that are not pooled).
TilePoolCounts tilePoolCounts(uint32_t elementSize) noexcept;

// The pool and the scratch cache (core/ScratchMemory) share their resident
// huge pages: a chunk the reserve lacks is taken from the scratch cache
// before one is faulted in fresh, and the reserve's empty chunks are moved
// into new scratch buffers. Moves up to count reserve chunks to destination,
// destination + kTileChunkBytes, ... (mremap: the pages move as they are,
// cleared and resident, without a copy) and returns how many moved. Their old
// addresses stay the pool's, without pages. The pool registers it as the
// scratch cache's lender when it is made.
std::size_t lendReserveChunks(void* destination, std::size_t count) noexcept;

}  // namespace Tavro::DataStorage::Detail
