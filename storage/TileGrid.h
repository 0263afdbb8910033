#pragma once
// Tile-grid arithmetic shared by the copies, the pyramid and the reductions:
// the 64-pixel tile columns or rows a span touches, and rectangles clipped to
// a channel's size.

#include "storage/Geometry.h"

#include <algorithm>

namespace Tavro::DataStorage::TileGrid {

// Tile columns or rows [first, last) that [lo, hi) touches, at least one.
struct Span {
  int first, last;
};
inline Span tileSpan(int lo, int hi) {
  const int first = lo >> 6;
  int last = (hi + 63) >> 6;
  if (last <= first) last = first + 1;
  return {first, last};
}

// r cut to [0, w) x [0, h); may come out empty.
inline Tavro::Detail::RectT<int> clipTo(const Tavro::Detail::RectT<int>& r, int w, int h) {
  return Tavro::Detail::RectT<int>(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w),
                                   std::min(r.bottom, h));
}

}  // namespace Tavro::DataStorage::TileGrid
