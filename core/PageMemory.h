#pragma once
// Whole pages of memory made resident ahead of their first write.

#include <cstddef>

namespace Tavro::MT {

// Maps the pages that hold [begin, begin + bytes) for writing in one call,
// rounded out to whole pages, leaving their contents as they are. Returns
// false where the kernel cannot (before Linux 5.14); the pages are then
// faulted in by their first writes as usual.
bool populatePagesForWriting(void* begin, std::size_t bytes);

}  // namespace Tavro::MT
