/*
 * Wraps the Linux mapping calls behind two independent helpers: one has the kernel fault in
 * existing pages ahead of use, the other creates mappings that start on a huge-page boundary. Both
 * report failure by their result and throw nothing.
 */
#include "core/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace Tavro::MT {

namespace {
constexpr std::uintptr_t kPageBytes = 4096;
// madvise's populate-for-writing (Linux 5.14); older headers lack the name.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif
}  // namespace

bool populatePagesForWriting(void* begin, std::size_t bytes) {
  if (bytes == 0) return true;
  // Start is rounded down and end up, since madvise() wants a page boundary. For 8 bytes at 0x1ffc
  // the range becomes 0x1000 to 0x3000, both pages the bytes touch.
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) & ~(kPageBytes - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes + kPageBytes - 1) & ~(kPageBytes - 1);
  return ::madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite) == 0;
}

void* mapHugePageAligned(std::size_t bytes) noexcept {
  // Longer by a huge page, then the unaligned ends cut off: mmap alone
  // promises page alignment only.
  const std::size_t span = bytes + kHugePageBytes;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
  // With a mapping that starts 3 MB past some huge-page boundary and bytes of 8 MB, aligned is at
  // 4 MB, so 1 MB is cut off in front and, below, 1 MB behind.
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~std::uintptr_t(kHugePageBytes - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  // The end must lie on a page boundary for munmap() to accept it, so bytes should be a multiple
  // of the page size.
  if (start + span > end) ::munmap(reinterpret_cast<void*>(end), start + span - end);
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace Tavro::MT
