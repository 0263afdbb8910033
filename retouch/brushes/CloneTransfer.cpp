/*
 * Fills the effect plane with clone source pixels for each newly painted rectangle of a stroke. An
 * unscaled, unflipped clone is copied directly on every call, with mirrored pixels where the
 * source leaves the base. Any other clone is resampled in whole tiles, and the stroke context
 * remembers which tiles are done so that overlapping rectangles do not warp them again.
 * beginCloneStroke has to run before each stroke, or tiles marked by the previous one would be
 * skipped.
 */
#include "retouch/brushes/CloneTransfer.h"

#include "processing/resample/BicubicResample.h"
#include "storage/ChannelCopy.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using DataStorage::Detail::kTileSize;
constexpr uint32_t kAllChannels = 0x7FFFFFFFu;
constexpr double kHalf = 0.5;

// Position v reflected into 0..n-1 about the edge pixels (..., 2, 1, 0, 1,
// 2, ...), as often as it takes.
int reflectInto(int v, int n) {
  // A single pixel has no neighbour to reflect to, and its period of 0 would divide by zero below.
  if (n < 2) return 0;
  const int period = 2 * (n - 1);
  // The second modulo brings negative remainders into range. With n = 4 the period is 6: v = -1
  // gives m = 5 and result 1, and v = 4 gives m = 4 and result 2.
  const int m = ((v % period) + period) % period;
  return m < n ? m : period - m;
}

// The plain clone of rect from the base shifted by (dx, dy) where part of the
// source lies off the image: those pixels take the image mirrored about its
// edge. The texture then goes on across the edge without a step, which the
// heal keeps; the edge pixel repeated instead would stripe the clone and put
// a straight seam where the stripes begin.
void copyReflectedAtEdges(DataStorage::PixelPlane& effect, const DataStorage::PixelPlane& base, const Rect& rect,
                          int dx, int dy) {
  const int bw = base.width(), bh = base.height();
  if (bw < 1 || bh < 1) return;
  std::vector<int> columns(size_t(rect.width())), rows(size_t(rect.height()));
  // The window starts inverted, so the first mapped column and row set its real limits.
  int left = bw, right = 0, top = bh, bottom = 0;
  for (int x = rect.left; x < rect.right; ++x) {
    const int sx = reflectInto(x + dx, bw);
    columns[size_t(x - rect.left)] = sx;
    left = std::min(left, sx);
    right = std::max(right, sx + 1);
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    const int sy = reflectInto(y + dy, bh);
    rows[size_t(y - rect.top)] = sy;
    top = std::min(top, sy);
    bottom = std::max(bottom, sy + 1);
  }
  // Every source pixel used lies in this window of the base.
  const Rect window(left, top, right, bottom);
  for (int id = 0; id < DataStorage::kPlaneIdEnd; ++id) {
    const DataStorage::DataChannel* from = base.channel(id);
    // Pixels are moved as raw bytes, so both planes must hold the channel in the same type;
    // otherwise the effect channel is left as it is.
    if (!from || !effect.channel(id) || effect.channel(id)->type() != from->type()) continue;
    const size_t es = from->elementSize();
    std::vector<uint8_t> src(size_t(window.width()) * size_t(window.height()) * es);
    DataStorage::getData(*from, window, src.data(), int32_t(size_t(window.width()) * es));
    std::vector<uint8_t> out(size_t(rect.width()) * size_t(rect.height()) * es);
    for (int y = 0; y < rect.height(); ++y) {
      // The row and column tables hold base coordinates, while the buffer starts at the window's
      // corner, so the corner is subtracted.
      const uint8_t* row = src.data() + size_t(rows[size_t(y)] - window.top) * size_t(window.width()) * es;
      uint8_t* dst = out.data() + size_t(y) * size_t(rect.width()) * es;
      for (int x = 0; x < rect.width(); ++x)
        std::memcpy(dst + size_t(x) * es, row + size_t(columns[size_t(x)] - window.left) * es, es);
    }
    DataStorage::setData(*effect.writableChannel(id), rect, out.data(), int32_t(size_t(rect.width()) * es));
  }
}
}  // namespace

void beginCloneStroke(StrokeContext& ctx, int width, int height) {
  ctx.clonePrepared = false;
  ctx.cloneDone.assign(size_t(DataStorage::TileGrid::tilesFor(width)) * size_t(DataStorage::TileGrid::tilesFor(height)),
                       0);
}

void warpCloneSource(const Rect& rect, const CloneParams& p, const DataStorage::PixelPlane& base,
                     DataStorage::PixelPlane& effect) {
  const double fx = (p.flips & kFlipHorizontal) ? -1.0 : 1.0;
  const double fy = (p.flips & kFlipVertical) ? -1.0 : 1.0;
  const double s = double(p.scale);
  // translate(S) * scale(fx / s, fy / s) * translate(-A) maps pixel
  // positions; the resampler maps pixel centres, so both ends move by half
  // a pixel.
  DAffineTransform m;
  // The matrix leads from effect positions back to base positions, which is why it divides by the
  // scale. With scale 2, source x 100 and anchor x 40, m[6] is 100.5 - 0.5 * 40.5 = 80.25, and the
  // anchor's centre 40.5 maps to 20.25 + 80.25 = 100.5, the centre of the source pixel.
  m.m[0] = fx / s;
  m.m[4] = fy / s;
  m.m[6] = double(p.source.x()) + kHalf - fx / s * (double(p.anchor.x()) + kHalf);
  m.m[7] = double(p.source.y()) + kHalf - fy / s * (double(p.anchor.y()) + kHalf);
  switch (effect.colorChannelType()) {
  case DataStorage::kTypeU8: DataStorage::resamplePlane<unsigned char>(base, effect, rect, m, nullptr, nullptr); break;
  case DataStorage::kTypeU16:
    DataStorage::resamplePlane<unsigned short>(base, effect, rect, m, nullptr, nullptr);
    break;
  case DataStorage::kTypeF32: DataStorage::resamplePlane<float>(base, effect, rect, m, nullptr, nullptr); break;
  default: break;
  }
}

void CloneSourceTransfer(StrokeContext& ctx, int32_t strokeId, QPoint topLeft, QPoint bottomRight,
                         const DataStorage::PixelPlane& base, DataStorage::PixelPlane& effect) {
  const Rect bounds(0, 0, effect.width(), effect.height());
  const Rect rect = Rect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()).intersected(bounds);
  if (rect.isEmpty()) return;

  CloneParams p;
  bool restore = false;
  {
    // The lock covers only the reading of the parameters; the pixel work below runs on the local
    // copy without holding it.
    std::lock_guard<std::mutex> lock(ctx.paramsMutex);
    const auto it = ctx.params.find(strokeId);
    const StrokeParams map = it == ctx.params.end() ? StrokeParams() : it->second;
    if (map.value(kKeyTool, 0).toInt() != kToolClone) return;
    p.scale = map.value(kKeyCloneScale, 0.0).toFloat();
    restore = map.value(kKeyCloneRestore, false).toBool();
    p.flips = map.value(kKeyCloneFlip, 0).toInt();
    p.source = map.value(kKeyCloneSource, QPoint()).toPoint();
    p.anchor = map.value(kKeyCloneAnchor, QPoint()).toPoint();
  }
  // A restoring stroke takes nothing from the clone source, so the effect plane stays untouched.
  if (restore) return;

  if (p.scale == 1.0f && p.flips == 0) {
    const int dx = p.source.x() - p.anchor.x(), dy = p.source.y() - p.anchor.y();
    const Rect from = rect.translated(dx, dy);
    // The direct copy is taken only if the whole shifted rectangle lies inside the base; one pixel
    // outside sends all of it through the mirrored copy.
    if (from.intersected(Rect(0, 0, base.width(), base.height())) == from)
      DataStorage::copy(effect, base, effect.channelMask(kAllChannels), from, rect.topLeft());
    else
      copyReflectedAtEdges(effect, base, rect, dx, dy);
    return;
  }

  // Rounded out to whole tiles because a done flag speaks for a full tile: marking a partly warped
  // one would leave its remaining pixels unfilled when the stroke reaches them. The clip keeps
  // edge tiles inside the image.
  const Rect grown = DataStorage::TileGrid::roundOut(rect).intersected(bounds);
  const int across = DataStorage::TileGrid::tilesFor(effect.width());
  const size_t tiles = size_t(across) * size_t(DataStorage::TileGrid::tilesFor(effect.height()));
  if (ctx.cloneDone.size() != tiles) ctx.cloneDone.assign(tiles, 0);
  // The first warped call of a stroke resamples its whole area in one go and marks the tiles it
  // covers. Later calls go tile by tile and warp just the unmarked ones. A finished tile is not
  // revisited, so scale, flips, source and anchor need to stay the same throughout a stroke.
  if (!ctx.clonePrepared) {
    warpCloneSource(grown, p, base, effect);
    for (int ty = grown.top / kTileSize; ty * kTileSize < grown.bottom; ++ty)
      for (int tx = grown.left / kTileSize; tx * kTileSize < grown.right; ++tx)
        ctx.cloneDone[size_t(ty * across + tx)] = 1;
    ctx.clonePrepared = true;
    return;
  }
  for (int ty = grown.top / kTileSize; ty * kTileSize < grown.bottom; ++ty)
    for (int tx = grown.left / kTileSize; tx * kTileSize < grown.right; ++tx) {
      uint8_t& done = ctx.cloneDone[size_t(ty * across + tx)];
      if (done) continue;
      const Rect tile = DataStorage::TileGrid::tileRect(tx, ty).intersected(bounds);
      warpCloneSource(tile, p, base, effect);
      done = 1;
    }
}

}  // namespace Tavro::Document::Filters
