/*
 * Resamples a channel tile by tile, with the sample type chosen at run time from the source
 * channel. The halving path checks its rectangles, then walks source tiles and applies a rule,
 * average or pick, to blocks of two by two, pairs at odd edges and a lone corner. The scaled path
 * walks destination tiles instead and looks up one source sample per element. Both take a shortcut
 * for uniform sources and poll for cancellation after a tile; a cancelled run returns false and
 * leaves the finished tiles written.
 */
#include "storage/Reduction.h"

#include "core/ProgressData.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Tavro::DataStorage {

namespace {

using Rect = Tavro::Detail::RectT<int>;

using TileGrid::Span;
using TileGrid::tileSpan;

// ---- the per-type formulas ----

template <class T>
struct Average;

// Sums are taken in 32 bits, where four 16-bit samples plus the rounding term cannot overflow.
// Halves round up: 1, 2, 2, 1 sum to 6, and (6 + 2) >> 2 is 2.
template <class T>
struct IntegerAverage {
  static T block(T tl, T tr, T bl, T br) {
    return T((uint32_t(tl) + uint32_t(tr) + uint32_t(bl) + uint32_t(br) + 2) >> 2);
  }
  static T pair(T a, T b) { return T((uint32_t(a) + uint32_t(b) + 1) >> 1); }
};
template <>
struct Average<uint8_t> : IntegerAverage<uint8_t> {};
template <>
struct Average<uint16_t> : IntegerAverage<uint16_t> {};
// Floating types: the sum in reading order, then one exact scaling.
template <class T>
struct FloatAverage {
  static T block(T tl, T tr, T bl, T br) {
    const T s = ((tl + tr) + bl) + br;
    return s * T(0.25);
  }
  static T pair(T a, T b) {
    const T s = a + b;
    return s * T(0.5);
  }
};
template <>
struct Average<float> : FloatAverage<float> {};
template <>
struct Average<double> : FloatAverage<double> {};

// v truncated toward zero, low 32 bits.
template <class T>
uint32_t truncBits(T v) {
  if constexpr (std::is_integral_v<T>) {
    return uint32_t(v);
  } else {
    // Written as a negated comparison because every comparison with NaN is false, so NaN also ends
    // here. Converting such values to int64_t would be undefined.
    if (!(std::fabs(v) < 9.2e18)) return 0;  // NaN and values beyond 64 bits
    // The signed step keeps negative values defined: -1.5 becomes -1 and then 0xFFFFFFFF.
    return uint32_t(uint64_t(int64_t(v)));
  }
}

// Bits 16 and 17 of the combined values choose the sample. For 8-bit and 16-bit types these bits
// are zero, so the index is 1: the top right of a block, the second of a pair. With floats 65536,
// 0, 0, 0 the shifted value is 1, the index 0, and the top left is taken.
template <class T>
struct Pick {
  static T block(T tl, T tr, T bl, T br) {
    const T v[4] = {tl, tr, bl, br};
    return v[(((truncBits(tl) ^ truncBits(tr) ^ truncBits(bl) ^ truncBits(br)) >> 16) & 3) ^ 1];
  }
  static T pair(T a, T b) {
    const T v[2] = {a, b};
    return v[(((truncBits(a) ^ truncBits(b)) >> 16) & 1) ^ 1];
  }
};

// ---- the halving frame ----

template <class T, template <class> class Rule>
void halveTile(T* d, const T* s, const Rect& q) {
  using R = Rule<T>;
  // Row pointers inside the tiles; q lies within one source tile, so the
  // offsets below stay inside it.
  const int x0 = TileGrid::inTile(q.left), y0 = TileGrid::inTile(q.top);
  const int w = q.right - q.left, h = q.bottom - q.top;
  // The even part is done in full blocks. A leftover column is paired vertically, a leftover row
  // horizontally, and the corner where both meet is copied unchanged.
  const int wEven = w & ~1, hEven = h & ~1;
  const int dx0 = TileGrid::inTile(q.left / 2), dy0 = TileGrid::inTile(q.top / 2);
  for (int y = 0; y < hEven; y += 2) {
    const T* a = s + Detail::kTileSize * (y0 + y) + x0;
    const T* b = a + Detail::kTileSize;
    T* o = d + Detail::kTileSize * (dy0 + y / 2) + dx0;
    int x = 0;
    for (; x < wEven; x += 2) o[x / 2] = R::block(a[x], a[x + 1], b[x], b[x + 1]);
    if (x < w) o[x / 2] = R::pair(a[x], b[x]);
  }
  if (hEven < h) {
    const T* a = s + Detail::kTileSize * (y0 + hEven) + x0;
    T* o = d + Detail::kTileSize * (dy0 + hEven / 2) + dx0;
    int x = 0;
    for (; x < wEven; x += 2) o[x / 2] = R::pair(a[x], a[x + 1]);
    if (x < w) o[x / 2] = a[x];
  }
}

// T must be the sample type of both channels, as tiles are read and written through plain T
// pointers.
template <class T, template <class> class Rule>
bool halve(DataChannel& dst, const DataChannel& src, const Rect& s, ProgressData* progress) {
  const Span cols = tileSpan(s.left, s.right);
  const Span rows = tileSpan(s.top, s.bottom);
  if (progress) {
    progress->pushRange();
    progress->beginSteps((cols.last - cols.first) * (rows.last - rows.first));
  }
  DataChannel::TileReadWrite wc(dst);
  DataChannel::TileReadOnly rc(src);
  bool completed = true;
  for (int r = rows.first; r < rows.last && completed; ++r) {
    for (int c = cols.first; c < cols.last; ++c) {
      // Two by two source tiles share one destination tile, each filling a quarter of it: source
      // column 5, row 3 goes to destination column 2, row 1.
      wc.switchTo(uint32_t((r / 2) * int(dst.tilesAcross()) + c / 2));
      const Rect q = s.intersected(TileGrid::tileRect(c, r));
      T* d = wc.as<T>();
      if (d && !q.isEmpty()) {
        const uint32_t tile = uint32_t(r * int(src.tilesAcross()) + c);
        if (src.isTileUniform(tile)) {
          T v;
          // A uniform tile has one value for all its samples, so its output area is filled
          // directly, without opening the tile for reading.
          src.tileValue(tile, &v);
          for (int y = q.top / 2; y < (q.bottom + 1) / 2; ++y)
            for (int x = q.left / 2; x < (q.right + 1) / 2; ++x) d[TileGrid::elementInTile(x, y)] = v;
        } else {
          rc.switchTo(tile);
          if (const T* sp = rc.as<T>()) halveTile<T, Rule>(d, sp, q);
        }
      }
      if (progress) {
        // The break leaves just the inner loop; the cleared flag ends the outer one, so popRange()
        // below still balances pushRange().
        if (progress->isCancelled()) {
          completed = false;
          break;
        }
        progress->step();
      }
    }
  }
  if (progress) progress->popRange();
  return completed;
}

template <template <class> class Rule>
bool halveChecked(DataChannel& dst, const DataChannel& src, const Rect& d, const Rect& s, ProgressData* progress) {
  // A mismatch is refused before anything is written. Right and bottom round up to keep odd edges:
  // S = (4, 0, 11, 5) needs (2, 0, 6, 3).
  if (d != Rect(s.left / 2, s.top / 2, (s.right + 1) / 2, (s.bottom + 1) / 2)) return false;
  switch (src.type()) {
  case kTypeU8: return halve<uint8_t, Rule>(dst, src, s, progress);
  case kTypeU16: return halve<uint16_t, Rule>(dst, src, s, progress);
  case kTypeF32: return halve<float, Rule>(dst, src, s, progress);
  case kTypeF64: return halve<double, Rule>(dst, src, s, progress);
  default: return false;
  }
}

// ---- the scaled copy ----

// Half away from zero, then toward zero.
inline int roundAway(float v) {
  return int(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

// A channel without any area gives an empty rectangle, without asking for its bounds.
Rect clipTo(const Rect& r, const DataChannel& c) {
  if (c.width() < 1 || c.height() < 1) return Rect();
  return r.intersected(c.bounds());
}

template <class T>
bool scaled(DataChannel& dst, const DataChannel& src, const Rect& d0, const Rect& s0, ProgressData* progress) {
  const Rect dc = clipTo(d0, dst);
  const Rect sc = clipTo(s0, src);
  DataChannel::TileReadWrite wc(&dst, ~0u, DataChannel::TileReadWrite::kFullTest);
  DataChannel::TileReadOnly rc(src);
  if (progress) {
    progress->pushRange();
    progress->beginSteps(dc.isEmpty() ? 0 : dc.width() * dc.height());
  }
  // The scale comes from the unclipped rectangles, so clipping at a channel edge does not shift
  // which source sample an element gets. An empty d0 also leaves dc empty, so the integer
  // divisions by dw and dh below never meet a zero.
  const int64_t dw = d0.width(), dh = d0.height();
  const int64_t sw = s0.width(), sh = s0.height();
  const float fx = float(sw) / float(dw);
  const float fy = float(sh) / float(dh);
  bool completed = true;
  if (!dc.isEmpty()) {
    const Span cols = tileSpan(dc.left, dc.right);
    const Span rows = tileSpan(dc.top, dc.bottom);
    // Source columns are the same for all rows of a tile, so they are worked out once per tile; a
    // tile's width bounds the index.
    std::vector<int> sxOf(Detail::kTileSize);
    for (int r = rows.first; r < rows.last && completed; ++r) {
      for (int c = cols.first; c < cols.last; ++c) {
        const Rect t = dc.intersected(TileGrid::tileRect(c, r));
        if (t.isEmpty()) continue;
        // Positions in 64 bits: products of large sides overflow 32.
        const Rect srcOfT(int((t.left - d0.left) * sw / dw + s0.left), int((t.top - d0.top) * sh / dh + s0.top),
                          int(((t.right - d0.left) * sw + dw - 1) / dw + s0.left),
                          int(((t.bottom - d0.top) * sh + dh - 1) / dh + s0.top));
        // srcOfT rounds down at the left and top and up at the right and bottom. Scaling 10
        // columns to 4, output columns 1 to 3 (end excluded) cover source columns 2 to 8. A tile
        // whose source misses the channel is not written but still counts as progress.
        if (!clipTo(srcOfT, src).isEmpty()) {
          T v;
          // The fill needs all of srcOfT inside the source; otherwise elements mapped outside
          // would be overwritten instead of keeping their values.
          if (src.bounds().contains(srcOfT) && src.isUniform(srcOfT, &v)) {
            dst.fill(t, &v);
          } else {
            wc.switchTo(uint32_t(r * int(dst.tilesAcross()) + c));
            T* dp = wc.as<T>();
            for (int x = t.left; x < t.right; ++x) {
              // Maps pixel centres. Enlarging four times, fx is 0.25: offsets 0 to 3 give -0.375
              // to 0.375 and round to 0, and offset 4 gives 0.625 and rounds to 1. Halving gives
              // 0.5 for offset 0, which rounds to 1.
              const float px = (float(x - d0.left) + 0.5f) * fx - 0.5f;
              sxOf[x - t.left] = roundAway(px) + s0.left;
            }
            for (int y = t.top; dp && y < t.bottom; ++y) {
              const float py = (float(y - d0.top) + 0.5f) * fy - 0.5f;
              const int sy = roundAway(py) + s0.top;
              if (sy < sc.top || sy >= sc.bottom) continue;
              for (int x = t.left; x < t.right; ++x) {
                const int sx = sxOf[x - t.left];
                if (sx < sc.left || sx >= sc.right) continue;
                // Selected per sample, because neighbouring outputs may come from different source
                // tiles.
                rc.switchTo(uint32_t(TileGrid::tileOf(sy) * int(src.tilesAcross()) + TileGrid::tileOf(sx)));
                dp[TileGrid::elementInTile(x, y)] = rc.as<T>()[TileGrid::elementInTile(sx, sy)];
              }
            }
          }
        }
        if (progress) {
          if (progress->isCancelled()) {
            completed = false;
            break;
          }
          // Progress counts elements, matching the width times height announced above, as edge
          // tiles are smaller.
          progress->step(t.width() * t.height());
        }
      }
    }
  }
  if (progress) progress->popRange();
  return completed;
}

}  // namespace

namespace Detail {

bool reduceHalf(DataChannel& dst, const DataChannel& src, const Rect& dstRect, const Rect& srcRect,
                ProgressData* progress) {
  return halveChecked<Average>(dst, src, dstRect, srcRect, progress);
}

// The average of two palette indices would name an unrelated colour, so the result is one of the
// input samples.
bool reduceHalfPick(DataChannel& dst, const DataChannel& src, const Rect& dstRect, const Rect& srcRect,
                    ProgressData* progress) {
  return halveChecked<Pick>(dst, src, dstRect, srcRect, progress);
}

}  // namespace Detail

// False means either a sample type outside these four, with dst untouched, or a cancelled copy,
// with part of dst written.
bool copyScaled(DataChannel& dst, const DataChannel& src, const Rect& dstRect, const Rect& srcRect,
                ProgressData* progress) {
  switch (src.type()) {
  case kTypeU8: return scaled<uint8_t>(dst, src, dstRect, srcRect, progress);
  case kTypeU16: return scaled<uint16_t>(dst, src, dstRect, srcRect, progress);
  case kTypeF32: return scaled<float>(dst, src, dstRect, srcRect, progress);
  case kTypeF64: return scaled<double>(dst, src, dstRect, srcRect, progress);
  default: return false;
  }
}

}  // namespace Tavro::DataStorage
