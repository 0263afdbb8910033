/*
 * Repeats one element value across memory, as a solid run, as rows at a byte stride, or as single
 * components spaced by a step. The general functions hand work down when the layout allows: a step
 * equal to the element size becomes a row fill, and rows that touch become one run. The run fill
 * then picks a loop by element size.
 */
#include "storage/FillKernels.h"

#include "core/VectorLanes.h"

#include <cstring>

namespace Tavro::DataStorage {

namespace {

// The element repeated across a 16-byte vector, stored 32 bytes per turn; the
// tail is written element by element.
template <class E>
void fillWords(uint8_t* dst, const void* value, uint32_t count) {
  E v;
  std::memcpy(&v, value, sizeof v);
  // Every lane holds v, so a 16-byte store writes whole elements: 4 for a 4-byte E, which makes 8
  // per turn.
  alignas(16) E lanes[16 / sizeof(E)];
  for (auto& l : lanes) l = v;
  const auto pattern = Simd::Bytes<16>::load(reinterpret_cast<const uint8_t*>(lanes));
  constexpr uint32_t perStep = 32 / sizeof(E);
  uint32_t i = 0;
  // The subtraction cannot wrap because i never passes count, whereas i + perStep could near the
  // top of the range.
  for (; count - i >= perStep; i += perStep) {
    pattern.store(dst + i * sizeof(E));
    pattern.store(dst + i * sizeof(E) + 16);
  }
  for (; i < count; ++i) std::memcpy(dst + i * sizeof(E), &v, sizeof v);
}

void fillBytes(uint8_t* dst, const void* value, uint32_t elementSize, uint32_t count) {
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    std::memcpy(dst + (i + 0) * elementSize, value, elementSize);
    std::memcpy(dst + (i + 1) * elementSize, value, elementSize);
    std::memcpy(dst + (i + 2) * elementSize, value, elementSize);
    std::memcpy(dst + (i + 3) * elementSize, value, elementSize);
  }
  for (; i < count; ++i) std::memcpy(dst + i * elementSize, value, elementSize);
}

template <class E>
void storeStrided(uint8_t* row, const void* value, uint32_t width, int32_t step) {
  E v;
  std::memcpy(&v, value, sizeof v);
  for (uint32_t i = 0; i < width; ++i) std::memcpy(row + intptr_t(i) * step, &v, sizeof v);
}

}  // namespace

void fillElements(void* dst, const void* value, int32_t elementSize, uint32_t count) {
  if (count == 0 || elementSize <= 0) return;
  auto* d = static_cast<uint8_t*>(dst);
  switch (elementSize) {
  case 1: std::memset(d, *static_cast<const uint8_t*>(value), count); break;
  case 2: fillWords<uint16_t>(d, value, count); break;
  case 4: fillWords<uint32_t>(d, value, count); break;
  case 8: fillWords<uint64_t>(d, value, count); break;
  default: fillBytes(d, value, uint32_t(elementSize), count); break;
  }
}

void fillPixels(void* dst, const void* value, uint32_t elementSize, uint32_t width, uint32_t rows, int32_t rowStride) {
  if (width == 0 || rows == 0 || elementSize == 0) return;
  auto* d = static_cast<uint8_t*>(dst);
  // With no padding between rows the block is one run: 256 four-byte elements at a stride of 1024
  // merge. A padded or negative stride goes row by row.
  if (int64_t(width) * elementSize == rowStride) {
    fillElements(d, value, int32_t(elementSize), width * rows);
    return;
  }
  for (uint32_t r = 0; r < rows; ++r) fillElements(d + intptr_t(r) * rowStride, value, int32_t(elementSize), width);
}

void fillPixelsStrided(void* dst, const void* value, uint32_t elementSize, uint32_t width, uint32_t rows, int32_t step,
                       int32_t rowStride) {
  if (width == 0 || rows == 0 || elementSize == 0) return;
  // Elements that touch need no stepping. Otherwise only elementSize bytes at each step are
  // written, so the neighbouring channels of a pixel keep their values.
  if (step == int32_t(elementSize)) {
    fillPixels(dst, value, uint32_t(step), width, rows, rowStride);
    return;
  }
  auto* d = static_cast<uint8_t*>(dst);
  for (uint32_t r = 0; r < rows; ++r) {
    uint8_t* row = d + intptr_t(r) * rowStride;
    switch (elementSize) {
    case 1: storeStrided<uint8_t>(row, value, width, step); break;
    case 2: storeStrided<uint16_t>(row, value, width, step); break;
    case 4: storeStrided<uint32_t>(row, value, width, step); break;
    case 8: storeStrided<uint64_t>(row, value, width, step); break;
    default:
      for (uint32_t i = 0; i < width; ++i) std::memcpy(row + intptr_t(i) * step, value, elementSize);
      break;
    }
  }
}

}  // namespace Tavro::DataStorage
