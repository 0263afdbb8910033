#pragma once
// Whole pages of memory: mapped on huge-page boundaries, or made resident
// ahead of their first write.

#include <cstddef>

namespace Tavro::MT {

// Maps the pages that hold [begin, begin + bytes) for writing in one call,
// rounded out to whole pages, leaving their contents as they are. Returns
// false where the kernel cannot (before Linux 5.14); the pages are then
// faulted in by their first writes as usual.
bool populatePagesForWriting(void* begin, std::size_t bytes);

// Bytes of the one huge page size the mappings below are aligned to.
constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// A kHugePageBytes-aligned private anonymous mapping of bytes (reserved
// lazily) with huge pages asked for, or null. Without huge pages the range
// still works, only faulted in 4 KB at a time. Unmapped with munmap.
void* mapHugePageAligned(std::size_t bytes) noexcept;

}  // namespace Tavro::MT
