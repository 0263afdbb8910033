#pragma once
// The one place where samples change channel type (or are copied unchanged).

#include <cstdint>

namespace Tavro::DataStorage {

// Converts count packed elements from srcType to dstType. True when the pair
// is supported (also for count < 1); an unsupported pair logs a critical
// message on "lib.ds" and returns false. The buffers must not overlap.
bool convertMemory(void* dst, const void* src, int32_t dstType, int32_t srcType, int32_t count);

// The same over width x height elements; element i of row r lies at
// base + r * rowStride + i * pixelStride on each side.
bool convertMemoryStrided(void* dst, const void* src, int32_t dstType, int32_t srcType, int32_t width, int32_t height,
                          int32_t dstPixelStride, int32_t srcPixelStride, int32_t dstRowStride, int32_t srcRowStride);

}  // namespace Tavro::DataStorage
