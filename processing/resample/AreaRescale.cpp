/*
 * Shrinks a plane by adding each source sample into the destination samples it overlaps and
 * scaling the sums by the area ratio. rescaleSumming settles uniform planes and the index plane
 * directly, then gathers the rest in one Work, with a spread table per axis. sumTiles handles
 * ranges of destination tiles, plane by plane, and may run on several threads at once. Alpha must
 * come first in the plane list, since the colour planes of a tile divide by the alpha averages it
 * leaves behind.
 */
#include "processing/resample/AreaRescale.h"

#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "processing/resample/ResampleTraits.h"
#include "storage/Reduction.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::DataStorage {
namespace {

using Detail::kTileElements;
using Detail::kTileSize;

using Rect = Tavro::Detail::RectT<int>;

constexpr int kIndex = 12;

// Both vectors are indexed by source position along one axis; the part of a sample not in share
// goes to index + 1.
struct Spread {
  std::vector<int> index;
  std::vector<float> share;
};

// Source sample i covers [i s, (i + 1) s) of the destination axis: index is
// the destination sample holding its start, share the part inside it.
Spread spreadTable(int sourceLength, float s) {
  // With 3 samples going to 2, s is 2/3. Sample 0 gets index 0, share 1. Sample 1 starts at 0.667,
  // so its share is 0.333 / 0.667 = 0.5, half to each destination sample. Sample 2 starts at 1.333
  // and lies wholly in index 1.
  Spread t;
  t.index.resize(size_t(sourceLength));
  t.share.resize(size_t(sourceLength));
  for (int i = 0; i < sourceLength; ++i) {
    const float p = static_cast<float>(i) * s;
    const int index = static_cast<int>(p);
    t.index[size_t(i)] = index;
    // The cap matters when the footprint ends before the next boundary: sample 0 above would
    // otherwise get 1.5.
    t.share[size_t(i)] = std::min((static_cast<float>(index + 1) - p) / s, 1.0f);
  }
  return t;
}

// Filled before the tiles start and then shared by reference between jobs, which only read it.
// Entry k of ids, sources and destinations describes the same plane.
template <class T>
struct Work {
  bool clampUnit;
  bool hasAlpha;
  int tileColumns;
  int sw, sh, dw, dh;
  std::vector<int> ids;
  std::vector<const DataChannel*> sources;
  std::vector<DataChannel*> destinations;
  Spread rows, columns;
  float area;
  ProgressData* progress;
};

// Processes destination tiles first to last - 1, numbered row by row. The two buffers belong to
// the call, so concurrent calls share no sums, and each tile is written by the one call whose
// range holds it.
template <class T>
void sumTiles(const Work<T>& w, uint32_t first, uint32_t last) {
  std::unique_ptr<float[]> sum(new float[kTileElements]()), alpha(new float[kTileElements]());
  DataChannel::TileReadOnly alphaCursor(w.hasAlpha ? w.sources[0] : nullptr);
  for (uint32_t t = first; t < last; ++t) {
    const int c = int(t % uint32_t(w.tileColumns)), r = int(t / uint32_t(w.tileColumns));
    const int dx0 = std::max(kTileSize * c, 0), dx1 = std::min(kTileSize * c + kTileSize, w.dw);
    const int dy0 = std::max(kTileSize * r, 0), dy1 = std::min(kTileSize * r + kTileSize, w.dh);
    if (dx1 <= dx0 || dy1 <= dy0) continue;
    // One sample of margin covers every source sample whose footprint
    // reaches the tile; products in 64 bits.
    const int64_t W = w.sw, H = w.sh, dwl = w.dw, dhl = w.dh;
    // Source bounds are half open and clamped to the plane. For 200 columns going to 100, the tile
    // starting at column 64 reads from 200 * 64 / 100 - 1 = 127; the margin sample adds nothing if
    // its footprint ends before the tile.
    const int sx0 = int(std::max<int64_t>(W * dx0 / dwl - 1, 0));
    const int sx1 = int(std::min<int64_t>((dwl + W * dx1 - 1) / dwl + 1, W));
    const int sy0 = int(std::max<int64_t>(H * dy0 / dhl - 1, 0));
    const int sy1 = int(std::min<int64_t>((dhl + H * dy1 - 1) / dhl + 1, H));
    const uint32_t tileNumber = uint32_t(r) * uint32_t(w.tileColumns) + uint32_t(c);
    for (size_t k = 0; k < w.ids.size(); ++k) {
      const int id = w.ids[k];
      const DataChannel* src = w.sources[k];
      DataChannel::TileReadOnly in(src);
      DataChannel::TileReadWrite out(w.destinations[k]);
      // Sums start afresh for each plane, while alpha has to survive until the tile's last colour
      // plane is done.
      std::fill(sum.get(), sum.get() + kTileElements, 0.0f);
      const bool weighted = w.hasAlpha && id != kAlphaId;
      const int across = int(src->tilesAcross());
      for (int ty = TileGrid::tileOf(sy0); ty <= TileGrid::tileOf(sy1 - 1); ++ty)
        for (int tx = TileGrid::tileOf(sx0); tx <= TileGrid::tileOf(sx1 - 1); ++tx) {
          const uint32_t n = uint32_t(ty * across + tx);
          in.switchTo(n);
          if (weighted) alphaCursor.switchTo(n);
          const T* data = in.as<T>();
          const T* a = weighted ? alphaCursor.as<T>() : nullptr;
          const int j0 = std::max(sy0, ty * kTileSize), j1 = std::min(sy1, ty * kTileSize + kTileSize);
          const int i0 = std::max(sx0, tx * kTileSize), i1 = std::min(sx1, tx * kTileSize + kTileSize);
          for (int j = j0; j < j1; ++j) {
            const int iy = w.rows.index[size_t(j)];
            const float wy = w.rows.share[size_t(j)];
            // A footprint may straddle the tile edge, so its two rows are tested separately. With
            // dy0 = 64 and iy = 63 only row1 holds; cell then lies a row before the buffer, but
            // only cell + kTileSize is used. The other part is added when the neighbouring tile is
            // summed.
            const bool row0 = iy >= dy0 && iy < dy1, row1 = iy + 1 >= dy0 && iy + 1 < dy1;
            const size_t o = size_t(j - ty * kTileSize) * kTileSize;
            for (int i = i0; i < i1; ++i) {
              const int ix = w.columns.index[size_t(i)];
              const float wx = w.columns.share[size_t(i)];
              float v = static_cast<float>(data[o + size_t(i - tx * kTileSize)]);
              // Weighting by alpha keeps the colour of transparent samples from bleeding into the
              // average.
              if (weighted) v = v * ResampleTraits<T>::alphaWeight(a[o + size_t(i - tx * kTileSize)]);
              const bool col0 = ix >= dx0 && ix < dx1, col1 = ix + 1 >= dx0 && ix + 1 < dx1;
              const int cell = (iy - dy0) * kTileSize + (ix - dx0);
              float* s = sum.get();
              if (row0 && col0) s[cell] += (wx * v) * wy;
              if (row0 && col1) s[cell + 1] += ((1.0f - wx) * v) * wy;
              if (row1 && col0) s[cell + kTileSize] += (wx * v) * (1.0f - wy);
              if (row1 && col1) s[cell + kTileSize + 1] += ((1.0f - wx) * v) * (1.0f - wy);
            }
          }
        }
      out.switchTo(tileNumber);
      T* tile = out.as<T>();
      for (int y = dy0; y < dy1; ++y)
        for (int x = dx0; x < dx1; ++x) {
          const int cell = (y - dy0) * kTileSize + (x - dx0);
          const float s = sum[size_t(cell)];
          float v;
          // Dividing by the average alpha undoes the weighting. Halving a row with colours 200 and
          // 100 and weights 1 and 0 gives 200 * 0.5 = 100, divided by alpha 0.5 = 200. Below 1e-6
          // the result is set to 0 instead of dividing by almost nothing.
          if (weighted) {
            const float a = alpha[size_t(cell)];
            v = a < 1e-6f ? 0.0f : s * w.area / a;
          } else {
            v = s * w.area;
          }
          tile[(y - kTileSize * r) * kTileSize + (x - kTileSize * c)] = Resample::storeValue<T>(v, w.clampUnit);
        }
      // Kept as unrounded floats in 0 to 1 terms, so the colour division does not inherit the
      // rounding of the stored alpha.
      if (w.hasAlpha && id == kAlphaId)
        for (int y = dy0; y < dy1; ++y)
          for (int x = dx0; x < dx1; ++x) {
            const int cell = (y - dy0) * kTileSize + (x - dx0);
            alpha[size_t(cell)] = sum[size_t(cell)] * w.area / ResampleTraits<T>::kOpaqueF;
          }
      if (w.progress) {
        w.progress->step();
        // Cancelling leaves the remaining planes and tiles of this range unwritten; other calls
        // stop at their own next check.
        if (w.progress->isCancelled()) return;
      }
    }
  }
}

}  // namespace

template <class T, class SourcePlane, class DestinationPlane>
void rescaleSumming(const SourcePlane& source, DestinationPlane& destination, ProgressData* progress, bool clampUnit) {
  ProgressData::RangeScope range(progress);
  ChannelSet mask = source.channelMask(kPlaneIdBits);
  const int dw = destination.width(), dh = destination.height();
  const int sw = source.width(), sh = source.height();
  for (int id = 1; id <= kLastPlaneId; ++id) {
    if (!(mask & (1u << id))) continue;
    T value{};
    const DataChannel* src = source.channel(id);
    // The average of equal samples is that sample, so no summing is needed. A uniform alpha also
    // leaves the mask here, and the colours are then averaged without weights, as a constant
    // weight would cancel out.
    if (src->isUniform(&value)) {
      destination.resetChannel(id)->fill(Rect(0, 0, dw, dh), &value);
      mask &= ~(1u << id);
    }
  }
  if (mask & (1u << kIndex)) {
    copyScaled(*destination.writableChannel(kIndex), *source.channel(kIndex), Rect(0, 0, dw, dh), Rect(0, 0, sw, sh));
    mask &= ~(1u << kIndex);
  }
  if (!mask) return;

  Work<T> w;
  w.clampUnit = clampUnit;
  w.sw = sw;
  w.sh = sh;
  w.dw = dw;
  w.dh = dh;
  const float sx = static_cast<float>(dw) / static_cast<float>(sw);
  const float sy = static_cast<float>(dh) / static_cast<float>(sh);
  w.columns = spreadTable(sw, sx);
  w.rows = spreadTable(sh, sy);
  // The shares reaching a destination sample add up to about 1 / (sx * sy), so this factor turns
  // the sum into an average.
  w.area = sx * sy;
  w.tileColumns = std::max(1, TileGrid::tilesFor(dw));
  const int tileRows = std::max(1, TileGrid::tilesFor(dh));
  const int tiles = w.tileColumns * tileRows;
  for (int id = 1; id <= kLastPlaneId; ++id)
    if (mask & (1u << id)) w.ids.push_back(id);
  // Alpha first, so that the colour channels of a tile divide by its average.
  const auto a = std::find(w.ids.begin(), w.ids.end(), kAlphaId);
  w.hasAlpha = a != w.ids.end();
  if (w.hasAlpha) std::iter_swap(w.ids.begin(), a);
  // Filled only after the swap, so that all three lists have the same order.
  for (int id : w.ids) {
    w.sources.push_back(source.channel(id));
    w.destinations.push_back(destination.writableChannel(id));
  }
  w.progress = progress;
  // One step per tile and summed plane, matching the step call in sumTiles.
  if (progress) progress->beginSteps(tiles * int(w.ids.size()));
  // When source and destination are the same object, the tiles run one after another on the
  // calling thread, since a tile also reads margin samples that belong to its neighbours.
  if (static_cast<const void*>(&source) == static_cast<const void*>(&destination))
    sumTiles<T>(w, 0, uint32_t(tiles));
  else
    MT::parallelFor(
        0, uint32_t(tiles), [&w](uint32_t f, uint32_t l) { sumTiles<T>(w, f, l); }, 1, uint32_t(MT::workerCount));
}

// The template body is visible only here, so other translation units can link just these three
// sample types.
template void rescaleSumming<std::uint8_t>(const PixelPlane&, PixelPlane&, ProgressData*, bool);
template void rescaleSumming<std::uint16_t>(const PixelPlane&, PixelPlane&, ProgressData*, bool);
template void rescaleSumming<float>(const PixelPlane&, PixelPlane&, ProgressData*, bool);

}  // namespace Tavro::DataStorage
