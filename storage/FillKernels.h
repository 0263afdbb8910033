#pragma once
// Kernels that write one element value into many elements of memory.

#include <cstdint>

namespace Tavro::DataStorage {

// count consecutive elements, each a copy of the element at value.
void fillElements(void* dst, const void* value, int32_t elementSize, uint32_t count);

// rows runs of width elements; run r starts at dst + r * rowStride bytes.
void fillPixels(void* dst, const void* value, uint32_t elementSize, uint32_t width, uint32_t rows, int32_t rowStride);

// Element i of row r at dst + r * rowStride + i * step bytes (one channel of
// interleaved pixels).
void fillPixelsStrided(void* dst, const void* value, uint32_t elementSize, uint32_t width, uint32_t rows, int32_t step,
                       int32_t rowStride);

}  // namespace Tavro::DataStorage
