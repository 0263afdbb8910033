#pragma once
// The shape every per-pixel step of the pipeline shares: walk the 64x64
// tiles a rectangle touches row by row, one progress step per tile, and stop
// after the tile when the cancel flag is set. Also the float roundings the
// steps store integer samples with.
#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Tavro::Document::Filters::Detail {

using Rect = Tavro::Detail::RectT<int>;

inline bool isCancelled(const DataStorage::ProgressData* p) {
  return p && p->isCancelled();
}

// r grown by `by` on every side, cut to a width x height image.
inline Rect grow(const Rect& r, int by, int width, int height) {
  Rect g(r.left - by, r.top - by, r.right + by, r.bottom + by);
  if (!g.isEmpty()) g = g.intersected(Rect(0, 0, width, height));
  return g;
}

// The tile columns and rows r touches, at least one each.
struct TileSpan {
  int col0, col1, row0, row1;
  explicit TileSpan(const Rect& r) {
    const DataStorage::TileGrid::Span cols = DataStorage::TileGrid::tileSpan(r.left, r.right);
    const DataStorage::TileGrid::Span rows = DataStorage::TileGrid::tileSpan(r.top, r.bottom);
    col0 = cols.first;
    col1 = cols.last;
    row0 = rows.first;
    row1 = rows.last;
  }
  int count() const { return (col1 - col0) * (row1 - row0); }
};

// f(tileColumn, tileRow, part) with part the tile's piece of r (possibly
// empty at the edges). Returns false when the cancel flag stopped the walk.
template <class F>
bool forEachTile(const Rect& r, DataStorage::ProgressData* progress, F&& f) {
  const TileSpan span(r);
  if (progress) {
    progress->pushRange();
    progress->beginSteps(span.count());
  }
  bool finished = true;
  for (int ty = span.row0; ty < span.row1 && finished; ++ty) {
    for (int tx = span.col0; tx < span.col1; ++tx) {
      if (progress) progress->step();
      const Rect part = DataStorage::TileGrid::tileRect(tx, ty).intersected(r);
      f(tx, ty, part);
      if (isCancelled(progress)) {
        finished = false;
        break;
      }
    }
  }
  if (progress) progress->popRange();
  return finished;
}

// Runs rows(first, last) over tile rows [row0, row1), one tile row per job
// on the job pool, and returns when all are done (rethrowing the first
// exception). The pieces do not depend on the number of workers.
void runTileRows(int row0, int row1, const std::function<void(uint32_t, uint32_t)>& rows);

// forEachTile for steps whose tiles are independent of each other (each
// writes only its own tile and reads nothing another tile writes). Tile rows
// run at once on the job pool; makeBody() is called once per tile row and
// gives that row its own f(tileColumn, tileRow, part) with its own cursors.
// Returns false when the cancel flag stopped the walk.
template <class MakeBody>
bool forEachTileParallel(const Rect& r, DataStorage::ProgressData* progress, MakeBody&& makeBody) {
  const TileSpan span(r);
  if (progress) {
    progress->pushRange();
    progress->beginSteps(span.count());
  }
  std::atomic<bool> stop{false};
  runTileRows(span.row0, span.row1, [&](uint32_t first, uint32_t last) {
    for (uint32_t ty = first; ty < last; ++ty) {
      auto f = makeBody();
      for (int tx = span.col0; tx < span.col1; ++tx) {
        if (stop.load(std::memory_order_relaxed)) return;
        if (progress) progress->step();
        const Rect part = DataStorage::TileGrid::tileRect(tx, int(ty)).intersected(r);
        f(tx, int(ty), part);
        if (isCancelled(progress)) stop.store(true, std::memory_order_relaxed);
      }
    }
  });
  if (progress) progress->popRange();
  return !stop.load();
}

// The whole tile rows of a band of rows across a width x height plane (its
// last rows count as whole), where rows spans the width: a tile row the
// band only touches may still be shared with the next band. Empty when
// there are none.
inline Rect wholeTileRows(const Rect& rows, int width, int height) {
  const int top = DataStorage::TileGrid::roundUp(rows.top);
  const int bottom = rows.bottom == height ? rows.bottom : DataStorage::TileGrid::roundDown(rows.bottom);
  if (top >= bottom || rows.left != 0 || rows.right != width) return Rect();
  return Rect(0, top, width, bottom);
}

// The whole tiles of r in a width x height plane (the plane's last columns
// and rows count as whole); empty when there are none.
inline Rect wholeTiles(const Rect& r, int width, int height) {
  const int left = DataStorage::TileGrid::roundUp(r.left), top = DataStorage::TileGrid::roundUp(r.top);
  const int right = r.right == width ? r.right : DataStorage::TileGrid::roundDown(r.right);
  const int bottom = r.bottom == height ? r.bottom : DataStorage::TileGrid::roundDown(r.bottom);
  if (left >= right || top >= bottom) return Rect();
  return Rect(left, top, right, bottom);
}

inline uint32_t tileNumber(const DataStorage::DataChannel& c, int tx, int ty) {
  return uint32_t(ty) * c.tilesAcross() + uint32_t(tx);
}

// Enters tile t for a step that writes every pixel of part: when part is
// the whole tile, a tile shared with other slots (a fresh channel's tiles
// all are) is replaced by a new one instead of being copied first.
inline void enterToWrite(DataStorage::DataChannel::TileReadWrite& w, uint32_t t, const Rect& part) {
  const bool whole = part.width() == 64 && part.height() == 64;
  w.switchTo(t, whole ? DataStorage::DataChannel::TileReadWrite::kOverwrite : 0);
}

// Float to an integer sample: half away from zero, then limited to the type.
template <class T>
inline T storeRounded(float x) {
  if constexpr (std::is_floating_point_v<T>) {
    return T(x);
  } else {
    const float full = std::is_same_v<T, uint8_t> ? 255.0f : 65535.0f;
    const float t = x + (x >= 0.0f ? 0.5f : -0.5f);
    if (!(t > 0.0f)) return 0;  // NaN too
    if (t >= full) return T(full);
    return T(int32_t(t));
  }
}

// Sample to fraction: single-precision division for integer samples.
template <class T>
inline float fraction(T v) {
  if constexpr (std::is_same_v<T, uint8_t>)
    return float(v) / 255.0f;
  else if constexpr (std::is_same_v<T, uint16_t>)
    return float(v) / 65535.0f;
  else
    return float(v);
}
template <class T>
inline T fromFraction(float r) {
  if constexpr (std::is_same_v<T, uint8_t>)
    return storeRounded<uint8_t>(r * 255.0f);
  else if constexpr (std::is_same_v<T, uint16_t>)
    return storeRounded<uint16_t>(r * 65535.0f);
  else
    return T(r);
}

}  // namespace Tavro::Document::Filters::Detail

namespace Tavro::Document::Filters {

// Lets a progress share pass at once: one step in a range of its own.
void passShare(DataStorage::ProgressData* progress);

}  // namespace Tavro::Document::Filters
