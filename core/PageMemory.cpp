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
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) & ~(kPageBytes - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes + kPageBytes - 1) & ~(kPageBytes - 1);
  return ::madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite) == 0;
}

}  // namespace Tavro::MT
