#pragma once
// Large working buffers of the processing stages, from a process-wide cache
// of 2 MB-aligned mappings with huge pages asked for.
//
// Fresh memory is expensive here: the kernel faults it in a 4 KB page at a
// time and clears every page. A buffer given back stays mapped and resident
// for the next one of a similar size (or, where no cached buffer is large
// enough, the cached pages move into the new one), while the process is busy; once no
// buffer has been taken or given back for kScratchQuietDelay, or beyond
// kScratchCacheBytes, the cached memory goes back to the system.

#include <chrono>
#include <cstddef>

namespace Tavro::MT {

// Requests below this come from the heap: a huge page would mostly go unused.
constexpr std::size_t kScratchSmallBytes = std::size_t(1) << 20;
// Mapped buffers come in whole huge pages.
constexpr std::size_t kScratchGranuleBytes = std::size_t(2) << 20;
// Most memory the cache keeps while nobody uses it.
constexpr std::size_t kScratchCacheBytes = std::size_t(96) << 20;
constexpr std::chrono::milliseconds kScratchQuietDelay{1000};

// Bytes of scratch memory owned by one user, given back to the cache when
// reset, reassigned or destroyed. Mapped buffers start on a huge page,
// heap ones on a 64-byte line.
class ScratchBuffer {
public:
  enum class Contents { Any, Zeroed };

  ScratchBuffer() noexcept = default;
  // Throws std::bad_alloc when the memory cannot be had. With Contents::Any
  // the bytes hold whatever an earlier user left.
  explicit ScratchBuffer(std::size_t bytes, Contents contents = Contents::Any);
  ~ScratchBuffer() { reset(); }
  ScratchBuffer(ScratchBuffer&& other) noexcept;
  ScratchBuffer& operator=(ScratchBuffer&& other) noexcept;
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;

  void* data() const noexcept { return m_data; }
  template <class T>
  T* as() const noexcept {
    return static_cast<T*>(m_data);
  }
  // Bytes usable: those asked for, rounded up to whole huge pages when mapped.
  std::size_t size() const noexcept { return m_bytes; }
  void reset() noexcept;

private:
  void* m_data = nullptr;
  std::size_t m_bytes = 0;
};

struct ScratchCounts {
  std::size_t inUseBytes = 0;   // mapped buffers held by users
  std::size_t cachedBytes = 0;  // mapped, given back, kept for reuse
  std::size_t cachedBlocks = 0;
  std::size_t mapsMade = 0;       // fresh mappings since the process started
  std::size_t bytesMapped = 0;    // their bytes, those filled by a lender's pages included
  std::size_t reuses = 0;         // buffers served from the cache since then
  std::size_t pagesGathered = 0;  // cached huge pages moved into new buffers
  std::size_t pagesBorrowed = 0;  // huge pages a lender moved into new buffers
  std::size_t pagesLent = 0;      // cached huge pages taken by another pool
};

ScratchCounts scratchCounts();

// Gives every cached buffer's memory back to the system now.
void trimScratchMemory();

// Resident memory shared with another pool of huge pages (the tile pool),
// so that neither faults in fresh pages while the other keeps empty ones.
//
// A lender moves up to pages of its empty huge pages to destination,
// destination + kScratchGranuleBytes, ... (replacing what is mapped there)
// and returns how many it moved, from the first on. A buffer the cache
// cannot serve is filled with them before any page is faulted in fresh.
// Called without the cache's lock held; null sets none.
using ScratchPageLender = std::size_t (*)(void* destination, std::size_t pages) noexcept;
void setScratchPageLender(ScratchPageLender lender) noexcept;

// One huge page of cached memory (kScratchGranuleBytes, aligned to it) that
// the caller owns from then on: the cache never unmaps it. Null when
// nothing is cached. Takes the cache's lock.
void* takeScratchPage() noexcept;

}  // namespace Tavro::MT
