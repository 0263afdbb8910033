/*
 * Runs one channel transform from clipping to the last tile, with the sampling rule as a template
 * parameter. Bounds are computed twice, once for the whole rectangle to find the shortcuts and
 * once per tile to keep each fetch small. The outside fill has to come before the tile walk,
 * because skipped tiles and skipped elements rely on it. One buffer and one write cursor serve all
 * tiles in turn, and the result is false just when progress reports cancellation.
 */
#pragma once
// The frame every transform kernel shares: clip the destination rectangle,
// find the source area it needs, take the shortcuts for unreached and
// uniform areas, pre-fill with the outside value, then walk the destination
// tiles, fetching for each the source area its samples need. The sampling
// itself is the rule's: Rule::grow, Rule::reduce and Rule::render.

#include "core/DAffineTransform.h"
#include "processing/transform/TransformKernels.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage::Detail {

using TRect = Tavro::Detail::RectT<int>;

// Disjoint inputs give a reversed rectangle, such as left 20 and right 10, so callers test isEmpty
// before using the size.
inline TRect intersectRects(const TRect& a, const TRect& b) {
  return TRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom));
}

inline bool inside(const TRect& inner, const TRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Widened before multiplying: 60000 by 60000 elements would overflow an int.
inline long long areaOf(const TRect& r) {
  return r.isEmpty() ? 0 : (long long)r.width() * r.height();
}

// Progress in tile-area steps; all of it optional.
struct FrameProgress {
  ProgressData* p;
  // Totals above the 32-bit range are capped, as are the single steps in advance.
  void begin(long long total) {
    if (!p) return;
    std::lock_guard<std::recursive_mutex> lock(p->mutex);
    p->beginSteps(int32_t(std::min<long long>(total, INT32_MAX)));
  }
  void advance(long long n) {
    if (p) p->step(int(std::min<long long>(n, INT32_MAX)));
  }
  bool cancelled() const { return p && p->isCancelled(); }
};

template <class T, class Rule>
bool runTransformFrame(const DataChannel& source, DataChannel& destination, const TRect& srcClip, const TRect& dstRect,
                       const DAffineTransform& m, ProgressData* progress, T outside, Rule& rule) {
  FrameProgress prog{progress};
  struct RangeGuard {
    ProgressData* p;
    bool open = false;
    void push() {
      if (p && !open) {
        p->pushRange();
        open = true;
      }
    }
    ~RangeGuard() {
      if (open) p->popRange();
    }
  } range{progress};
  // Rules with kRangeFirst hold a range even when an early return follows; for the others it opens
  // just before the real work. The guard closes it on every return path.
  if (Rule::kRangeFirst) range.push();

  if (dstRect.isEmpty()) return true;
  const TRect r = intersectRects(dstRect, destination.bounds());
  if (r.isEmpty()) return true;

  const TRect srcArea = source.bounds();
  const DAffineTransform minv = m.inverted();
  // A matrix that cannot be inverted, or with values that are not numbers,
  // reaches no source element: the destination shows the outside value.
  if (!m.isInvertible() || !minv.isInvertible()) {
    destination.fill(r, &outside);
    return true;
  }
  const TRect b = intersectRects(transformedBounds(r, srcClip, m, minv), srcArea);
  if (b.isEmpty()) {
    destination.fill(r, &outside);
    return true;
  }
  T uniform{};
  if (source.isUniform(b, &uniform)) {
    // Without kRangeFirst no range has been pushed yet, so the fill is reported as a single step
    // in the caller's current range.
    if (!Rule::kRangeFirst) {
      prog.begin(1);
      destination.fill(r, &uniform);
      prog.advance(1);
    } else {
      destination.fill(r, &uniform);
    }
    return true;
  }
  // Does nothing if the range is already open.
  range.push();
  prog.begin(areaOf(r));
  destination.fill(r, &outside);
  rule.setup(m, minv, source.width(), source.height());

  bool finished = true;
  std::vector<T> buffer;
  DataChannel::TileReadWrite cursor(&destination);
  const int tx0 = r.left / kTileSize, tx1 = TileGrid::tilesFor(r.right);
  const int ty0 = r.top / kTileSize, ty1 = TileGrid::tilesFor(r.bottom);
  for (int ty = ty0; ty < ty1 && finished; ++ty) {
    for (int tx = tx0; tx < tx1; ++tx) {
      const TRect tileArea = TileGrid::tileRect(tx, ty);
      const TRect t = intersectRects(r, tileArea);
      if (t.isEmpty()) continue;
      const TRect bt = transformedBounds(t, srcClip, m, minv);
      // The area is tested before it is widened. The tile keeps the outside value, but its
      // elements still count as progress.
      if (intersectRects(bt, srcArea).isEmpty()) {
        prog.advance(areaOf(t));
        continue;
      }
      const TRect e = rule.grow(bt);
      const uint32_t tileNumber = uint32_t(ty) * destination.tilesAcross() + uint32_t(tx);
      // Weighted averages of equal samples give that same value, so sampling can be skipped. The
      // widened area must lie inside the source, as otherwise the outside value could take part.
      if (inside(e, srcArea) && source.isUniform(e, &uniform)) {
        if (t.left == tileArea.left && t.top == tileArea.top && t.right == tileArea.right &&
            t.bottom == tileArea.bottom) {
          // The cursor lets go of the tile it holds before a whole tile is replaced through the
          // channel.
          cursor.release();
          destination.fillTile(tileNumber, &uniform);
        } else {
          destination.fill(t, &uniform);
        }
        prog.advance(areaOf(t));
        continue;
      }
      const TRect s = intersectRects(e, srcArea);
      // Rows are packed without padding, so the stride passed to getData is the width in bytes.
      // The vector's storage is reused from tile to tile.
      buffer.resize(size_t(s.width()) * size_t(s.height()));
      getData(source, s, buffer.data(), int32_t(s.width() * int(sizeof(T))));
      int w = s.width(), h = s.height();
      rule.reduce(buffer, w, h);
      cursor.switchTo(tileNumber);
      rule.render(cursor.template as<T>(), tileArea, t, s, buffer.data(), w, h, outside);
      // Checked after each sampled tile. Tiles drawn so far stay in the destination, and finished
      // also ends the outer loop.
      if (prog.cancelled()) {
        finished = false;
        break;
      }
      prog.advance(areaOf(t));
    }
  }
  cursor.release();
  return finished;
}

}  // namespace Tavro::DataStorage::Detail
