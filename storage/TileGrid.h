#pragma once
// The tile grid of a channel and its arithmetic: the tile of a position, the
// tiles a length or span covers, a position's place inside its tile, and
// rectangles clipped to a channel's size. A tile holds kTileSize x kTileSize
// elements, row after row; tile column c covers x = c * kTileSize to
// c * kTileSize + kTileSize - 1, and rows likewise.

#include "storage/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage::Detail {

constexpr int kTileShift = 6;
constexpr int kTileSize = 1 << kTileShift;
constexpr int kTileMask = kTileSize - 1;
constexpr uint32_t kTileElements = uint32_t(kTileSize) * kTileSize;

}  // namespace Tavro::DataStorage::Detail

namespace Tavro::DataStorage::TileGrid {

using Detail::kTileMask;
using Detail::kTileShift;
using Detail::kTileSize;

// The tile column (or row) that holds position v, rounding down for a
// negative v too.
constexpr int tileOf(int v) {
  return v >> kTileShift;
}
// The tiles that n elements fill, the last one perhaps in part (n >= 0).
constexpr int tilesFor(int n) {
  return (n + kTileMask) >> kTileShift;
}
// Where tile column (or row) t starts.
constexpr int tileStart(int t) {
  return t * kTileSize;
}
// v rounded down (up) to where a tile starts, for a negative v too.
constexpr int roundDown(int v) {
  return v & ~kTileMask;
}
constexpr int roundUp(int v) {
  return (v + kTileMask) & ~kTileMask;
}
// Position v within its tile's column (or row): 0 to kTileSize - 1.
constexpr int inTile(int v) {
  return v & kTileMask;
}
// The element of (x, y) within its tile: its row times kTileSize plus its
// column.
constexpr int elementInTile(int x, int y) {
  return inTile(x) + kTileSize * inTile(y);
}

// Tile columns or rows [first, last) that [lo, hi) touches, at least one.
struct Span {
  int first, last;
};
inline Span tileSpan(int lo, int hi) {
  const int first = tileOf(lo);
  int last = tileOf(hi + kTileMask);
  if (last <= first) last = first + 1;
  return {first, last};
}

// The rectangle of tile (tx, ty), not clipped to any channel.
inline Tavro::Detail::RectT<int> tileRect(int tx, int ty) {
  return Tavro::Detail::RectT<int>(tileStart(tx), tileStart(ty), tileStart(tx + 1), tileStart(ty + 1));
}

// r widened outward to whole tiles.
inline Tavro::Detail::RectT<int> roundOut(const Tavro::Detail::RectT<int>& r) {
  return Tavro::Detail::RectT<int>(roundDown(r.left), roundDown(r.top), roundUp(r.right), roundUp(r.bottom));
}

// r cut to [0, w) x [0, h); may come out empty.
inline Tavro::Detail::RectT<int> clipTo(const Tavro::Detail::RectT<int>& r, int w, int h) {
  return Tavro::Detail::RectT<int>(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w),
                                   std::min(r.bottom, h));
}

}  // namespace Tavro::DataStorage::TileGrid
