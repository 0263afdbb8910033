#include "core/ScratchMemory.h"

#include "core/PageMemory.h"
#include "core/QuietClock.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace Tavro::MT {

namespace {

constexpr std::align_val_t kHeapAlignment{64};

struct Cached {
  std::size_t bytes = 0;
  uint64_t stamp = 0;  // when it was given back, to let the oldest go first
};

using Range = std::pair<void*, std::size_t>;
using Blocks = std::map<uintptr_t, Cached>;

struct Pool {
  std::mutex lock;
  std::condition_variable wake;
  // By address: a block given back next to a cached one joins it, so a
  // large buffer can be cut from the pieces of several smaller ones.
  Blocks cached;
  std::size_t cachedBytes = 0;
  std::size_t inUse = 0;
  // The most ever in use since the cache was last emptied: the cache and
  // the buffers in use together never hold more than that, so keeping
  // buffers adds nothing to the peak a process without the cache reaches.
  std::size_t peakInUse = 0;
  std::size_t mapsMade = 0;
  std::size_t bytesMapped = 0;
  std::size_t reuses = 0;
  std::size_t pagesGathered = 0;
  std::size_t pagesBorrowed = 0;
  std::size_t pagesLent = 0;
  std::atomic<ScratchPageLender> lender{nullptr};
  uint64_t stamp = 0;
  uint64_t activity = 0;
  QuietClock::time_point lastActivity{};
  bool trimmer = false;
};

// A buffer taken or given back: the quiet time starts again. The caller
// holds the lock.
void noteActivity(Pool& p) {
  ++p.activity;
  p.lastActivity = QuietClock::now();
}

// Never destroyed: buffers held by process-wide objects are given back
// during exit, after a static pool would be gone.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

static_assert(kScratchGranuleBytes == kHugePageBytes, "buffers start on a huge page");

std::size_t granules(std::size_t bytes) {
  return (bytes + kScratchGranuleBytes - 1) / kScratchGranuleBytes * kScratchGranuleBytes;
}

// Takes the least recently given block off the cache. The caller holds the lock.
Range detachOldest(Pool& p) {
  auto oldest = p.cached.begin();
  for (auto it = p.cached.begin(); it != p.cached.end(); ++it)
    if (it->second.stamp < oldest->second.stamp) oldest = it;
  const Range r{reinterpret_cast<void*>(oldest->first), oldest->second.bytes};
  p.cachedBytes -= oldest->second.bytes;
  p.cached.erase(oldest);
  return r;
}

// Notes a range for unmapping once the lock is let go, which waits for
// the address-space lock; at once where there is no room to note it.
void release(std::vector<Range>& spare, const Range& r) noexcept {
  try {
    spare.push_back(r);
  } catch (...) {
    munmap(r.first, r.second);
  }
}

void unmapAll(const std::vector<Range>& ranges) noexcept {
  for (const Range& r : ranges) munmap(r.first, r.second);
}

void unmapAll(const Blocks& blocks) noexcept {
  for (const auto& [address, block] : blocks) munmap(reinterpret_cast<void*>(address), block.bytes);
}

// Empties the cache. The caller holds the lock.
Blocks detachAll(Pool& p) noexcept {
  Blocks all;
  all.swap(p.cached);
  p.cachedBytes = 0;
  p.peakInUse = p.inUse;
  return all;
}

// Gives the cache back once no buffer has been taken or given back for
// kScratchQuietDelay: a job's stages free and take again within moments,
// and an idle engine should not sit on the memory. The delay runs from the
// last buffer taken or given back, however late this thread wakes.
void trimWhenQuiet(Pool& p) {
  std::unique_lock<std::mutex> lock(p.lock);
  for (;;) {
    p.wake.wait(lock, [&] { return p.cachedBytes > 0; });
    const uint64_t seen = p.activity;
    const auto deadline = p.lastActivity + kScratchQuietDelay;
    while (QuietClock::waitUntil(p.wake, lock, deadline) != std::cv_status::timeout) {
    }
    if (p.activity != seen) continue;
    const Blocks spare = detachAll(p);
    lock.unlock();
    unmapAll(spare);
    lock.lock();
  }
}

// A cached block of at least bytes, the smallest there is, cut to size
// (the rest stays cached); null when none is large enough. The caller
// holds the lock.
void* takeCached(Pool& p, std::size_t bytes) {
  auto best = p.cached.end();
  for (auto it = p.cached.begin(); it != p.cached.end(); ++it)
    if (it->second.bytes >= bytes && (best == p.cached.end() || it->second.bytes < best->second.bytes)) best = it;
  if (best == p.cached.end()) return nullptr;
  const uintptr_t address = best->first;
  const Cached block = best->second;
  // The rest noted first: should that fail, nothing has changed.
  if (block.bytes > bytes) p.cached.emplace(address + bytes, Cached{block.bytes - bytes, block.stamp});
  p.cached.erase(best);
  p.cachedBytes -= bytes;
  return reinterpret_cast<void*>(address);
}

// Cached blocks whose pages a new buffer of bytes takes over, largest first,
// into taken; a block larger than what is still lacking is cut, its rest
// staying cached. The caller holds the lock.
void gatherCached(Pool& p, std::size_t bytes, std::vector<Range>& taken) noexcept {
  std::size_t lacking = bytes;
  while (lacking && !p.cached.empty()) {
    auto largest = p.cached.begin();
    for (auto it = p.cached.begin(); it != p.cached.end(); ++it)
      if (it->second.bytes > largest->second.bytes) largest = it;
    const uintptr_t address = largest->first;
    const Cached block = largest->second;
    const std::size_t part = std::min(block.bytes, lacking);
    try {
      taken.reserve(taken.size() + 1);
      if (block.bytes > part) p.cached.emplace(address + part, Cached{block.bytes - part, block.stamp});
    } catch (...) {
      return;  // what is gathered so far serves
    }
    p.cached.erase(largest);
    p.cachedBytes -= part;
    taken.push_back(Range{reinterpret_cast<void*>(address), part});
    lacking -= part;
  }
}

// Moves the gathered ranges to memory, one after the other, and returns the
// bytes moved; a range that cannot be moved, and every one after it, goes
// back to the system.
std::size_t moveGathered(const std::vector<Range>& taken, void* memory) noexcept {
  std::size_t moved = 0;
  bool moving = true;
  for (const Range& r : taken) {
    moving = moving && ::mremap(r.first, r.second, r.second, MREMAP_MAYMOVE | MREMAP_FIXED,
                                static_cast<char*>(memory) + moved) != MAP_FAILED;
    if (moving)
      moved += r.second;
    else
      munmap(r.first, r.second);
  }
  return moved;
}

// A cached block, or a new mapping filled from the front with resident
// pages: the cache's smaller blocks moved into it (mremap: the pages move
// without a copy), then the lender's. fresh tells a new mapping, reused how
// many of its bytes (from the start) are such pages and hold whatever their
// last user left; the rest of a new mapping reads as zeros.
void* takeMapped(std::size_t bytes, bool* fresh, std::size_t* reused) {
  Pool& p = pool();
  std::vector<Range> spare;
  std::vector<Range> taken;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    noteActivity(p);
    if (void* block = takeCached(p, bytes)) {
      p.inUse += bytes;
      p.peakInUse = std::max(p.peakInUse, p.inUse);
      ++p.reuses;
      *fresh = false;
      *reused = 0;
      return block;
    }
    // A new mapping: it takes over the pages of the blocks too small for
    // it, and what is left of the cache goes first wherever the total would
    // pass the most ever in use.
    gatherCached(p, bytes, taken);
    const std::size_t bound = std::max(p.peakInUse, p.inUse + bytes);
    while (!p.cached.empty() && p.inUse + bytes + p.cachedBytes > bound) release(spare, detachOldest(p));
    p.inUse += bytes;
    p.peakInUse = std::max(p.peakInUse, p.inUse);
    ++p.mapsMade;
    p.bytesMapped += bytes;
  }
  unmapAll(spare);
  void* memory = mapHugePageAligned(bytes);
  if (!memory) {
    // The cache may be what is in the way.
    unmapAll(taken);
    taken.clear();
    trimScratchMemory();
    memory = mapHugePageAligned(bytes);
  }
  if (!memory) {
    std::lock_guard<std::mutex> guard(p.lock);
    p.inUse -= bytes;
    throw std::bad_alloc();
  }
  *fresh = true;
  const std::size_t gathered = moveGathered(taken, memory);
  std::size_t borrowed = 0;
  if (gathered < bytes) {
    if (const ScratchPageLender lend = p.lender.load(std::memory_order_acquire)) {
      const std::size_t lacking = (bytes - gathered) / kScratchGranuleBytes;
      borrowed = std::min(lend(static_cast<char*>(memory) + gathered, lacking), lacking);
    }
  }
  *reused = gathered + borrowed * kScratchGranuleBytes;
  if (*reused) {
    std::lock_guard<std::mutex> guard(p.lock);
    p.pagesGathered += gathered / kScratchGranuleBytes;
    p.pagesBorrowed += borrowed;
  }
  return memory;
}

void giveMapped(void* memory, std::size_t bytes) noexcept {
  Pool& p = pool();
  std::vector<Range> spare;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    noteActivity(p);
    p.inUse -= bytes;
    uintptr_t address = reinterpret_cast<uintptr_t>(memory);
    std::size_t size = bytes;
    const bool wasEmpty = p.cached.empty();
    try {
      auto next = p.cached.lower_bound(address);
      if (next != p.cached.end() && next->first == address + size) {
        size += next->second.bytes;
        p.cachedBytes -= next->second.bytes;
        next = p.cached.erase(next);
      }
      if (next != p.cached.begin()) {
        const auto before = std::prev(next);
        if (before->first + before->second.bytes == address) {
          address = before->first;
          size += before->second.bytes;
          p.cachedBytes -= before->second.bytes;
          p.cached.erase(before);
        }
      }
      p.cached.emplace(address, Cached{size, ++p.stamp});
      p.cachedBytes += size;
    } catch (...) {
      // No room to note it: the joined range goes back instead.
      release(spare, Range{reinterpret_cast<void*>(address), size});
    }
    while (p.cachedBytes > kScratchCacheBytes) release(spare, detachOldest(p));
    if (wasEmpty && p.cachedBytes > 0) {
      if (!p.trimmer) {
        // Should no thread start, the cache stays within kScratchCacheBytes
        // and the next buffer given back tries again.
        try {
          std::thread([&p] { trimWhenQuiet(p); }).detach();
          p.trimmer = true;
        } catch (...) {
        }
      }
      p.wake.notify_one();
    }
  }
  unmapAll(spare);
}

bool isMapped(std::size_t bytes) {
  return bytes >= kScratchSmallBytes;
}

}  // namespace

ScratchBuffer::ScratchBuffer(std::size_t bytes, Contents contents) {
  if (bytes == 0) return;
  bool fresh = false;
  std::size_t reused = 0;
  if (isMapped(bytes)) {
    if (bytes > SIZE_MAX - kScratchGranuleBytes) throw std::bad_alloc();
    m_data = takeMapped(granules(bytes), &fresh, &reused);
  } else {
    m_data = ::operator new(bytes, kHeapAlignment);
  }
  m_bytes = bytes;
  // A new mapping reads as zeros already, but for the pages moved into it;
  // touching the rest here would only fault it in on this thread instead of
  // the users'.
  if (contents == Contents::Zeroed) std::memset(m_data, 0, fresh ? std::min(reused, bytes) : bytes);
}

ScratchBuffer::ScratchBuffer(ScratchBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}

ScratchBuffer& ScratchBuffer::operator=(ScratchBuffer&& other) noexcept {
  if (this != &other) {
    reset();
    m_data = std::exchange(other.m_data, nullptr);
    m_bytes = std::exchange(other.m_bytes, 0);
  }
  return *this;
}

void ScratchBuffer::reset() noexcept {
  if (!m_data) return;
  if (isMapped(m_bytes))
    giveMapped(m_data, granules(m_bytes));
  else
    ::operator delete(m_data, kHeapAlignment);
  m_data = nullptr;
  m_bytes = 0;
}

ScratchCounts scratchCounts() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  ScratchCounts c;
  c.inUseBytes = p.inUse;
  c.cachedBytes = p.cachedBytes;
  c.cachedBlocks = p.cached.size();
  c.mapsMade = p.mapsMade;
  c.bytesMapped = p.bytesMapped;
  c.reuses = p.reuses;
  c.pagesGathered = p.pagesGathered;
  c.pagesBorrowed = p.pagesBorrowed;
  c.pagesLent = p.pagesLent;
  return c;
}

void trimScratchMemory() {
  Pool& p = pool();
  Blocks spare;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    spare = detachAll(p);
  }
  unmapAll(spare);
}

void setScratchPageLender(ScratchPageLender lender) noexcept {
  pool().lender.store(lender, std::memory_order_release);
}

void* takeScratchPage() noexcept {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  noteActivity(p);
  void* page = nullptr;
  try {
    page = takeCached(p, kScratchGranuleBytes);
  } catch (...) {
    // No room to note the rest of the block: it stays cached whole.
  }
  if (page) ++p.pagesLent;
  return page;
}

}  // namespace Tavro::MT
