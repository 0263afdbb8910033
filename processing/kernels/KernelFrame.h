#pragma once
// The row walk every kernel shares, in its scalar and its vector form: rows
// top to bottom, groups of 16 samples from column 0 while the index is below
// the width, every pointer one tile row (64 samples of its own type) further
// per row. A height or width of 0 or less writes nothing. Each sample reads only
// its own position in every input before its result is written, so a
// destination that is an input of the same type gives the same results.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "processing/kernels/GroupLanes.h"
#include "storage/TileGrid.h"

namespace Tavro::DataStorage::Simd::Detail {

// sample(j) computes sample j of the current row; advance() moves every
// pointer one tile row on.
template <class Sample, class Advance>
inline void walkRows(const int* extent, int step, Sample&& sample, Advance&& advance) {
  const int height = extent[1];
  if (height <= 0) return;
  // The step is always 16; a step below 1 would never end a row.
  const std::int64_t stride = step > 0 ? step : kGroup;
  for (int y = 0; y < height; ++y) {
    const std::int64_t width = extent[0];
    for (std::int64_t i = 0; i < width; i += stride) {
      // A group is 16 samples; the cap keeps a width outside the
      // contract (not a multiple of 16) from writing past the row.
      const std::int64_t end = std::min<std::int64_t>(i + kGroup, width);
      for (std::int64_t j = i; j < end; ++j) sample(j);
    }
    advance();
  }
}

// Moves every operand pointer one tile row on.
template <class... P>
inline void nextTileRow(P*&... ptrs) {
  ((ptrs += TileGrid::kTileSize), ...);
}

// The vector row walk, in a width's body: the same rows and groups as
// walkRows. group(i, pointers...) computes samples i to i + 15 of the
// current row; tail(j, pointers...) computes one sample of a row whose
// width is not a multiple of 16, which the callers never pass but which
// must not run past the row either. The operand pointers travel by value so
// that the vector stores, which may alias anything, do not force them back
// to memory.
template <class Group, class Tail, class... P>
TAVRO_LANES inline void groupRows(const int* extent, int step, Group& group, Tail& tail, P*... ptrs) {
  const int height = extent[1];
  if (height <= 0) return;
  const std::int64_t stride = step > 0 ? step : kGroup;
  for (int y = 0; y < height; ++y) {
    const std::int64_t width = extent[0];
    for (std::int64_t i = 0; i < width; i += stride) {
      if (i + kGroup <= width) {
        group(i, ptrs...);
      } else {
        for (std::int64_t j = i; j < width; ++j) tail(j, ptrs...);
      }
    }
    ((ptrs += TileGrid::kTileSize), ...);
  }
}

}  // namespace Tavro::DataStorage::Simd::Detail
