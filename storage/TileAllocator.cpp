#include "storage/TileAllocator.h"

#include "storage/Tile.h"

#include "core/PageMemory.h"
#include "core/QuietClock.h"
#include "core/ScratchMemory.h"
#include "core/SpinLock.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace Tavro::DataStorage::Detail {

namespace {

// Pooled arrays start on a page; heap ones get at least a cache line, so a
// tile's rows lie alike wherever its array came from.
constexpr std::align_val_t kHeapAlignment{64};

struct SizeClass;

// Blocks in a chunk of the smallest class.
constexpr uint32_t kMostBlocks = uint32_t(kTileChunkBytes / kTileElements);

// Lives in the first block of its chunk, which is never handed out.
struct Chunk {
  SizeClass* owner = nullptr;
  Chunk* prev = nullptr;
  Chunk* next = nullptr;
  uint32_t fresh = 1;  // next block never handed out yet
  uint32_t used = 0;
  uint32_t freedCount = 0;  // blocks given back: their numbers in freed
  bool listed = false;      // in its class's list of chunks with room
  // The numbers of the blocks given back, the last on top. A block given
  // back is taken again without reading it: its lines are in the cache of
  // the thread that freed it, and fetching them under the class lock cost
  // more than the rest of the take.
  uint16_t freed[kMostBlocks];
};
static_assert(sizeof(Chunk) <= kTileElements, "a chunk's header fits the first block of the smallest class");
static_assert(kMostBlocks <= 65536, "block numbers fit 16 bits");

// A size class's lock. Its holders only move a few words of chunk headers
// (never a first touch, no system call, no line of a block).
using ClassLock = MT::SpinLock;

// A line each: the workers of a stage take arrays of two or three classes
// at once.
struct alignas(64) SizeClass {
  ClassLock lock;
  Chunk* room = nullptr;  // chunks with a free block, the newest first
  std::size_t blockBytes = 0;
  uint32_t blocks = 0;  // per chunk, the header block included
  std::size_t chunks = 0;
  std::size_t inUse = 0;
};

struct Pool {
  std::array<SizeClass, kPooledElementSizeMax + 1> classes;
  std::mutex reserveLock;
  // Empty chunks, linked through their first word, the last emptied on top.
  void* reserve = nullptr;
  std::size_t reserved = 0;
  std::size_t mapped = 0;        // chunks holding memory: in use or in the reserve
  uint64_t takes = 0;            // chunks asked for so far, to tell a quiet pool
  std::size_t quietWatches = 0;  // quiet times the trimmer has begun to wait out
  bool trimmer = false;
  std::condition_variable surplusWake;
  // Address space not yet cut into chunks, and chunks whose pages went back
  // to the system (not linked through their memory: a write would fault a
  // huge page in again).
  uintptr_t regionNext = 0;
  uintptr_t regionEnd = 0;
  std::vector<void*> cold;
  // A preparation: chunks still to map ahead of the job, and how many
  // reserve chunks the quiet trim keeps for it (each take uses one up)
  // until keepUntil.
  std::size_t toPrepare = 0;
  std::size_t preparedKeep = 0;
  std::chrono::milliseconds hold{kPreparedHold};
  MT::QuietClock::time_point keepUntil{};
  bool preparer = false;
  std::condition_variable prepareWake;
  // Chunks faulted in fresh, taken from the scratch cache, lent to it.
  std::size_t fresh = 0;
  std::size_t fromScratch = 0;
  std::size_t lent = 0;

  Pool() {
    for (uint32_t s = 1; s <= kPooledElementSizeMax; ++s) {
      classes[s].blockBytes = std::size_t(kTileElements) * s;
      classes[s].blocks = uint32_t(kTileChunkBytes / classes[s].blockBytes);
    }
  }
};

void* chunkBeyondReserve(Pool& p) noexcept;

// Never destroyed: tiles held by process-wide caches are freed during exit,
// after any static pool would be gone.
Pool& pool() {
  static Pool* p = [] {
    Pool* made = new Pool;
    MT::setScratchPageLender(&lendReserveChunks);
    return made;
  }();
  return *p;
}

// Address space is reserved a region at a time and cut into chunks without
// a system call: mapping and unmapping take the address-space lock for
// writing, which holds up every other thread's page faults, and a map per
// chunk made the workers of a stage fault in turn.
constexpr std::size_t kRegionBytes = std::size_t(1) << 30;

// A chunk-aligned range of bytes mapped with huge pages asked for, or 0.
uintptr_t mapAligned(std::size_t bytes) noexcept {
  static_assert(kTileChunkBytes == Tavro::MT::kHugePageBytes, "a chunk is one huge page");
  return reinterpret_cast<uintptr_t>(Tavro::MT::mapHugePageAligned(bytes));
}

// Chunk memory: a chunk whose pages went back, else the next of the
// region, else a new region (or, where that much address space is refused,
// a single chunk). The caller holds the reserve lock.
void* freshChunk(Pool& p) noexcept {
  if (!p.cold.empty()) {
    void* memory = p.cold.back();
    p.cold.pop_back();
    return memory;
  }
  if (p.regionNext == p.regionEnd) {
    const uintptr_t region = mapAligned(kRegionBytes);
    if (!region) return reinterpret_cast<void*>(mapAligned(kTileChunkBytes));
    p.regionNext = region;
    p.regionEnd = region + kRegionBytes;
  }
  void* memory = reinterpret_cast<void*>(p.regionNext);
  p.regionNext += kTileChunkBytes;
  return memory;
}

// An empty chunk for cls, from the reserve, the scratch cache or newly
// mapped; null when mapping fails.
Chunk* takeChunk(Pool& p, SizeClass& cls) noexcept {
  void* memory = nullptr;
  {
    std::lock_guard<std::mutex> guard(p.reserveLock);
    ++p.takes;
    if (p.preparedKeep) --p.preparedKeep;
    if (p.reserve) {
      memory = p.reserve;
      p.reserve = *static_cast<void**>(memory);
      --p.reserved;
    }
  }
  if (!memory) memory = chunkBeyondReserve(p);
  if (!memory) return nullptr;
  // The first touch (the huge page cleared) outside every lock.
  Chunk* chunk = new (memory) Chunk;
  chunk->owner = &cls;
  return chunk;
}

// Takes the reserve's chunks beyond keep off its list (the caller holds the
// reserve lock) and hands them back linked, for releasing their pages outside the lock.
void* detachSurplus(Pool& p, std::size_t keep) noexcept {
  void* surplus = nullptr;
  while (p.reserved > keep) {
    void* memory = p.reserve;
    p.reserve = *static_cast<void**>(memory);
    --p.reserved;
    --p.mapped;
    *static_cast<void**>(memory) = surplus;
    surplus = memory;
  }
  return surplus;
}

// Gives the pages of the detached chunks back to the system and keeps their
// addresses for later chunks. The caller holds no lock.
void releasePages(void* surplus) noexcept {
  std::vector<void*> given;
  while (surplus) {
    void* next = *static_cast<void**>(surplus);
    madvise(surplus, kTileChunkBytes, MADV_DONTNEED);
    try {
      given.push_back(surplus);
    } catch (...) {
      munmap(surplus, kTileChunkBytes);
    }
    surplus = next;
  }
  if (given.empty()) return;
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.reserveLock);
  try {
    p.cold.insert(p.cold.end(), given.begin(), given.end());
  } catch (...) {
    for (void* chunk : given) munmap(chunk, kTileChunkBytes);
  }
}

// Empty chunks the trim leaves in the reserve: the small reserve, or what a
// preparation keeps for its job while its hold lasts. The caller holds the
// reserve lock.
std::size_t keptChunks(Pool& p) noexcept {
  if (p.preparedKeep && MT::QuietClock::now() >= p.keepUntil) p.preparedKeep = 0;
  return std::max(kTileChunkReserve, p.preparedKeep);
}

// Gives the reserve's surplus back once no chunk has been taken for
// kTrimDelay: a job's stages free and take again hundreds of megabytes
// within a second, and a chunk mapped anew costs the kernel's clearing again.
void trimWhenQuiet(Pool& p) {
  std::unique_lock<std::mutex> lock(p.reserveLock);
  for (;;) {
    if (p.reserved <= keptChunks(p)) {
      // A hold's end turns kept chunks into surplus without any call.
      if (p.preparedKeep)
        MT::QuietClock::waitUntil(p.surplusWake, lock, p.keepUntil);
      else
        p.surplusWake.wait(lock);
      continue;
    }
    const uint64_t takes = p.takes;
    const auto deadline = MT::QuietClock::now() + kTrimDelay;
    ++p.quietWatches;
    while (MT::QuietClock::waitUntil(p.surplusWake, lock, deadline) != std::cv_status::timeout) {
    }
    if (p.takes != takes) continue;
    void* surplus = detachSurplus(p, keptChunks(p));
    lock.unlock();
    releasePages(surplus);
    lock.lock();
  }
}

// Starts body on a detached thread of its own once: started notes it. The
// caller holds the reserve lock. False when no thread could be started.
template <class Body>
bool startOnce(bool& started, Body body) noexcept {
  if (started) return true;
  try {
    std::thread(body).detach();
  } catch (...) {
    return false;
  }
  started = true;
  return true;
}

bool startTrimmer(Pool& p) noexcept {
  return startOnce(p.trimmer, [&p] { trimWhenQuiet(p); });
}

// Puts an empty chunk on the reserve and, when the reserve now holds more
// than is kept, has the trimmer watch for a quiet pool (or, without a
// trimmer, gives the surplus back at once). The caller holds the reserve
// lock; what it must release outside the lock is returned.
void* pushReserve(Pool& p, void* memory) noexcept {
  *static_cast<void**>(memory) = p.reserve;
  p.reserve = memory;
  ++p.reserved;
  const std::size_t kept = keptChunks(p);
  if (p.reserved <= kept) return nullptr;
  if (startTrimmer(p)) {
    // Once as the surplus starts: the trimmer counts the takes from there.
    if (p.reserved == kept + 1) p.surplusWake.notify_one();
    return nullptr;
  }
  return detachSurplus(p, kept);
}

void giveBackChunk(Pool& p, Chunk* chunk) noexcept {
  chunk->~Chunk();
  void* surplus;
  {
    std::lock_guard<std::mutex> guard(p.reserveLock);
    surplus = pushReserve(p, chunk);
  }
  releasePages(surplus);
}

// The preparation thread yields to the job's own threads.
constexpr int kPreparerNice = 10;

// Writes the chunk's pages in now, so its first user finds them resident.
void populateChunk(void* memory) noexcept {
  if (MT::populatePagesForWriting(memory, kTileChunkBytes)) return;
  // Older kernels: a write per page faults it in the same way.
  constexpr std::size_t kPageBytes = 4096;
  volatile uint8_t* bytes = static_cast<uint8_t*>(memory);
  for (std::size_t at = 0; at < kTileChunkBytes; at += kPageBytes) bytes[at] = 0;
}

// Maps and populates chunks into the reserve while a preparation asks for
// them. The reserve lock is held only to cut a chunk from the address space
// and to put it on the reserve: the populating, where the time goes, runs
// outside it, so takes and frees of the job never wait for it.
void prepareWhenAsked(Pool& p) {
  // Only ever lowered: a process started below it stays there.
  const id_t self = id_t(syscall(SYS_gettid));
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0 && nice < kPreparerNice) setpriority(PRIO_PROCESS, self, kPreparerNice);
  std::unique_lock<std::mutex> lock(p.reserveLock);
  for (;;) {
    p.prepareWake.wait(lock, [&] { return p.toPrepare > 0; });
    void* memory = freshChunk(p);
    if (!memory) {
      p.toPrepare = 0;
      continue;
    }
    ++p.mapped;
    ++p.fresh;
    --p.toPrepare;
    lock.unlock();
    populateChunk(memory);
    lock.lock();
    p.keepUntil = MT::QuietClock::now() + p.hold;
    void* surplus = pushReserve(p, memory);
    if (surplus) {
      lock.unlock();
      releasePages(surplus);
      lock.lock();
    }
  }
}

bool startPreparer(Pool& p) noexcept {
  return startOnce(p.preparer, [&p] { prepareWhenAsked(p); });
}

// The system's MemAvailable in bytes, 0 when it cannot be read.
std::size_t availableMemoryBytes() noexcept {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  unsigned long long kib = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
  std::fclose(f);
  return found ? std::size_t(kib) * 1024 : 0;
}

Chunk* chunkOf(const void* block) noexcept {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kTileChunkBytes - 1));
}

void link(SizeClass& cls, Chunk* chunk) noexcept {
  chunk->prev = nullptr;
  chunk->next = cls.room;
  if (cls.room) cls.room->prev = chunk;
  cls.room = chunk;
  chunk->listed = true;
}

void unlink(SizeClass& cls, Chunk* chunk) noexcept {
  if (chunk->prev)
    chunk->prev->next = chunk->next;
  else
    cls.room = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  chunk->prev = chunk->next = nullptr;
  chunk->listed = false;
}

// A block of chunk, which has room; called under the class lock.
uint8_t* carve(SizeClass& cls, Chunk* chunk) noexcept {
  const uint32_t number = chunk->freedCount ? chunk->freed[--chunk->freedCount] : chunk->fresh++;
  uint8_t* block = reinterpret_cast<uint8_t*>(chunk) + std::size_t(number) * cls.blockBytes;
  ++chunk->used;
  ++cls.inUse;
  if (!chunk->freedCount && chunk->fresh == cls.blocks) unlink(cls, chunk);
  return block;
}

uint8_t* allocatePooled(SizeClass& cls) noexcept {
  Pool& p = pool();
  {
    std::lock_guard<ClassLock> guard(cls.lock);
    if (cls.room) return carve(cls, cls.room);
  }
  // Mapping and the first touch of a chunk (the huge page is cleared then)
  // happen outside the class lock, so other threads keep taking blocks.
  Chunk* chunk = takeChunk(p, cls);
  if (!chunk) return nullptr;
  std::lock_guard<ClassLock> guard(cls.lock);
  ++cls.chunks;
  link(cls, chunk);
  return carve(cls, chunk);
}

void freePooled(uint8_t* block) noexcept {
  Chunk* chunk = chunkOf(block);
  SizeClass& cls = *chunk->owner;
  const auto number = uint16_t(std::size_t(block - reinterpret_cast<uint8_t*>(chunk)) / cls.blockBytes);
  {
    std::lock_guard<ClassLock> guard(cls.lock);
    chunk->freed[chunk->freedCount++] = number;
    --cls.inUse;
    if (--chunk->used != 0) {
      if (!chunk->listed) link(cls, chunk);
      return;
    }
    if (chunk->listed) unlink(cls, chunk);
    --cls.chunks;
  }
  giveBackChunk(pool(), chunk);
}

// Sharing resident pages with the scratch cache.

// A chunk when the reserve is empty: a resident page of the scratch cache,
// else fresh memory. Called without a lock held (the scratch cache takes
// its own, and it calls lendReserveChunks without it); null when mapping fails.
void* chunkBeyondReserve(Pool& p) noexcept {
  void* memory = MT::takeScratchPage();
  std::lock_guard<std::mutex> guard(p.reserveLock);
  if (memory) {
    ++p.fromScratch;
  } else {
    memory = freshChunk(p);
    if (!memory) return nullptr;
    ++p.fresh;
  }
  ++p.mapped;
  // The job outran the preparation: this chunk is one it need not map.
  if (p.toPrepare) --p.toPrepare;
  return memory;
}

// Cleared once a kernel refuses to move pages and leave the old range mapped
// (before Linux 5.7): lending is not tried again.
std::atomic<bool> canLend{true};

// The move flag of mremap that keeps the old range mapped, without pages;
// older headers lack the name.
#ifdef MREMAP_DONTUNMAP
constexpr int kKeepOldRange = MREMAP_DONTUNMAP;
#else
constexpr int kKeepOldRange = 4;
#endif

}  // namespace

std::size_t lendReserveChunks(void* destination, std::size_t count) noexcept {
  if (!canLend.load(std::memory_order_relaxed)) return 0;
  Pool& p = pool();
  // Taken off the reserve together, linked through their first word.
  void* taken = nullptr;
  std::size_t n = 0;
  {
    std::lock_guard<std::mutex> guard(p.reserveLock);
    while (n < count && p.reserve) {
      void* memory = p.reserve;
      p.reserve = *static_cast<void**>(memory);
      *static_cast<void**>(memory) = taken;
      taken = memory;
      ++n;
    }
    if (n == 0) return 0;
    p.reserved -= n;
    p.takes += n;
    p.preparedKeep -= std::min(p.preparedKeep, n);
  }
  std::size_t moved = 0;
  while (taken) {
    void* next = *static_cast<void**>(taken);
    void* to = static_cast<uint8_t*>(destination) + moved * kTileChunkBytes;
    if (mremap(taken, kTileChunkBytes, kTileChunkBytes, MREMAP_MAYMOVE | MREMAP_FIXED | kKeepOldRange, to) ==
        MAP_FAILED) {
      if (errno == EINVAL) canLend.store(false, std::memory_order_relaxed);
      break;
    }
    ++moved;
    // The old address is the pool's still, without pages: a cold chunk.
    std::lock_guard<std::mutex> guard(p.reserveLock);
    --p.mapped;
    ++p.lent;
    try {
      p.cold.push_back(taken);
    } catch (...) {
      munmap(taken, kTileChunkBytes);
    }
    taken = next;
  }
  if (taken) {
    // What did not move goes back as it was.
    std::lock_guard<std::mutex> guard(p.reserveLock);
    while (taken) {
      void* next = *static_cast<void**>(taken);
      *static_cast<void**>(taken) = p.reserve;
      p.reserve = taken;
      ++p.reserved;
      taken = next;
    }
  }
  return moved;
}

uint8_t* allocateTileData(uint32_t elementSize, bool& pooled) {
  if (elementSize >= 1 && elementSize <= kPooledElementSizeMax) {
    if (uint8_t* block = allocatePooled(pool().classes[elementSize])) {
      pooled = true;
      return block;
    }
  }
  pooled = false;
  return static_cast<uint8_t*>(::operator new[](std::size_t(kTileElements) * elementSize, kHeapAlignment));
}

void freeTileData(uint8_t* data, uint32_t, bool pooled) noexcept {
  if (!data) return;
  if (pooled)
    freePooled(data);
  else
    ::operator delete[](data, kHeapAlignment);
}

std::size_t chunksToPrepare(std::size_t bytes, std::size_t reservedChunks, std::size_t availableBytes) noexcept {
  const std::size_t wanted = bytes / kTileChunkBytes + (bytes % kTileChunkBytes != 0);
  if (wanted <= reservedChunks) return 0;
  const std::size_t allowed = std::size_t(double(availableBytes) * kPrepareAvailableShare) / kTileChunkBytes;
  return std::min(wanted - reservedChunks, allowed);
}

void prepareTileMemory(std::size_t bytes, std::chrono::milliseconds hold) noexcept {
  const std::size_t available = availableMemoryBytes();
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.reserveLock);
  p.toPrepare = chunksToPrepare(bytes, p.reserved, available);
  p.preparedKeep = p.reserved + p.toPrepare;
  p.hold = hold;
  p.keepUntil = MT::QuietClock::now() + hold;
  if (p.toPrepare && !startPreparer(p)) {
    p.toPrepare = 0;
    p.preparedKeep = p.reserved;
  }
  if (p.toPrepare) p.prepareWake.notify_one();
  // The trimmer watches the hold's end, which no call marks.
  if (p.preparedKeep > kTileChunkReserve && startTrimmer(p)) p.surplusWake.notify_one();
}

void cancelTileMemoryPreparation() noexcept {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.reserveLock);
  p.toPrepare = 0;
  p.preparedKeep = 0;
  // What was kept is surplus now: the trimmer gives it back once quiet.
  if (p.reserved > kTileChunkReserve && startTrimmer(p)) p.surplusWake.notify_one();
}

void trimTilePool() noexcept {
  Pool& p = pool();
  void* surplus;
  {
    std::lock_guard<std::mutex> guard(p.reserveLock);
    p.toPrepare = 0;
    p.preparedKeep = 0;
    surplus = detachSurplus(p, kTileChunkReserve);
  }
  releasePages(surplus);
}

TilePoolCounts tilePoolCounts(uint32_t elementSize) noexcept {
  Pool& p = pool();
  TilePoolCounts counts;
  {
    std::lock_guard<std::mutex> guard(p.reserveLock);
    counts.chunksMapped = p.mapped;
    counts.chunksReserved = p.reserved;
    counts.chunksToPrepare = p.toPrepare;
    counts.chunksPrepared = p.preparedKeep;
    counts.chunksFresh = p.fresh;
    counts.chunksFromScratch = p.fromScratch;
    counts.chunksLent = p.lent;
    counts.quietWatches = p.quietWatches;
  }
  if (elementSize >= 1 && elementSize <= kPooledElementSizeMax) {
    SizeClass& cls = p.classes[elementSize];
    std::lock_guard<ClassLock> guard(cls.lock);
    counts.classChunks = cls.chunks;
    counts.classBlocks = cls.inUse;
    counts.blocksPerChunk = cls.blocks - 1;
  }
  return counts;
}

}  // namespace Tavro::DataStorage::Detail
