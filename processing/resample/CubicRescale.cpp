/*
 * Rescales the channels of a plane by the cheapest suitable route. Uniform channels and palette
 * indices are settled first and dropped from the mask, and the size ratio then picks box means,
 * area summing, a separable cubic pass, or a reduction followed by a cubic pass. The cubic pass
 * builds one weight table per axis and shares them read-only between chunks. Each chunk filters
 * its bands vertically into a private float channel and then horizontally into the destination.
 */
#include "processing/resample/CubicRescale.h"

#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "processing/resample/AreaRescale.h"
#include "processing/resample/BoxReduction.h"
#include "processing/resample/ResampleTraits.h"
#include "storage/ChannelCopy.h"
#include "storage/Reduction.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tavro::DataStorage {

namespace Detail {

// Both pieces reach 0 at t = 1, so the curve has no jump there. Halfway between samples the four
// weights are -0.09375, 0.59375, 0.59375 and -0.09375, which sum to 1.
float cubicKernel(float t) {
  if (t < 1.0f) return (((1.25f * t) * t) * t + (-2.25f * t) * t) + 1.0f;
  if (t < 2.0f) return (-6.0f * t + ((((-0.75f * t) * t) * t) + (3.75f * t) * t)) + 3.0f;
  return 0.0f;
}

void makeCubicWeights(std::vector<CubicWeight>& weights, int sourceLength, int destinationLength) {
  weights.resize(size_t(std::max(destinationLength, 0)));
  const float n = static_cast<float>(sourceLength), m = static_cast<float>(destinationLength);
  for (int i = 0; i < destinationLength; ++i) {
    // From 100 samples to 200, i = 10 gives 10.5 * 100 / 200 - 0.5 = 4.75, so index is 4 and f is
    // 0.75.
    float x = ((static_cast<float>(i) + 0.5f) * n) / m - 0.5f;
    // Keeping x at 0 or above makes the integer cast below a true floor and keeps f in 0 to 1.
    if (x < 0.0f) x = 0.0f;
    CubicWeight& w = weights[size_t(i)];
    w.index = static_cast<std::int32_t>(x);
    const float f = x - static_cast<float>(w.index);
    // This distance is at least 2, so the first tap weighs 0 and four taps at most contribute.
    w.weight[0] = cubicKernel(std::fabs(f + 2.0f));
    w.weight[1] = cubicKernel(std::fabs(f + 1.0f));
    w.weight[2] = cubicKernel(std::fabs(f));
    w.weight[3] = cubicKernel(std::fabs(f - 1.0f));
    w.weight[4] = cubicKernel(std::fabs(f - 2.0f));
    // For 10 samples, index 7 reads 5 to 9 and needs no clamping, while index 8 would read sample
    // 10.
    w.edge = w.index < 2 || w.index >= sourceLength - 2;
  }
}

}  // namespace Detail

namespace {

using Rect = Tavro::Detail::RectT<int>;
using Detail::CubicWeight;

constexpr int kIndex = 12;

// What the chunks of one cubic pass share. sw and sh are the source size, w and h the destination
// size, and entry k of ids, sources and destinations refers to the same channel.
struct CubicWork {
  bool clampUnit;
  int sw, sh, w, h;
  int bandRows;
  std::vector<int> ids;
  std::vector<const DataChannel*> sources;
  std::vector<DataChannel*> destinations;
  std::vector<CubicWeight> rows, columns;
  ProgressData* progress;
};

inline float fiveTaps(const float* s, const float* w) {
  return ((((0.0f + s[0] * w[0]) + s[1] * w[1]) + s[2] * w[2]) + s[3] * w[3]) + s[4] * w[4];
}

// Returns false when the cancel flag ended the chunk.
inline bool rowDone(ProgressData* progress) {
  if (!progress) return true;
  if (progress->isCancelled()) return false;
  progress->step();
  return true;
}

template <class T>
void cubicBands(const CubicWork& c, uint32_t first, uint32_t last) {
  // Used twice: for source rows in the vertical pass and for finished destination rows in the
  // horizontal one, hence the larger of the two sizes.
  std::vector<T> samples(std::max(size_t(64) * size_t(c.w), size_t(c.sw) * size_t(c.bandRows)));
  std::vector<float> rowBuffer(size_t(64) * size_t(c.sw));
  // As wide as the source and as tall as the destination. It belongs to this chunk, which fills
  // only its own bands and reuses it for each channel.
  DataChannel between(c.sw, c.h, -3);
  float taps[5];
  for (size_t k = 0; k < c.ids.size(); ++k) {
    const DataChannel& src = *c.sources[k];
    DataChannel& dst = *c.destinations[k];
    for (uint32_t band = first; band < last; ++band) {
      const int y0 = TileGrid::tileStart(int(band)), y1 = std::min(y0 + TileGrid::kTileSize, c.h);
      // Source row of the band's first tap, which is -2 at the top of the image. Row 0 of samples
      // stands for r0, so rows outside the source stay as unread gaps.
      const int r0 = c.rows[size_t(y0)].index - 2;
      const int top = std::max(r0, 0), bottom = std::min(r0 + c.bandRows, c.sh);
      // With r0 = -2 the first real row goes to buffer row 2. The gap rows are not used, because
      // edge taps are clamped to real rows before r0 is subtracted.
      getData(src, Rect(0, top, c.sw, bottom), samples.data() + size_t(top - r0) * size_t(c.sw),
              int32_t(size_t(c.sw) * sizeof(T)));
      for (int y = y0; y < y1; ++y) {
        const CubicWeight& R = c.rows[size_t(y)];
        int tapRow[5];
        for (int t = 0; t < 5; ++t) {
          int r = R.index - 2 + t;
          // Repeats the first or last source row for taps beyond the image; other rows skip the
          // clamp because their five taps fit.
          if (R.edge) r = std::clamp(r, 0, c.sh - 1);
          tapRow[t] = r - r0;
        }
        float* out = rowBuffer.data() + size_t(y - y0) * size_t(c.sw);
        for (int x = 0; x < c.sw; ++x) {
          for (int t = 0; t < 5; ++t)
            taps[t] = static_cast<float>(samples[size_t(tapRow[t]) * size_t(c.sw) + size_t(x)]);
          out[x] = fiveTaps(taps, R.weight);
        }
        if (!rowDone(c.progress)) return;
      }
      // Unrounded floats are kept between the passes, so rounding to T happens once, at the end.
      setData(between, Rect(0, y0, c.sw, y1), rowBuffer.data(), int32_t(size_t(c.sw) * sizeof(float)));
    }
    // Starts once the vertical pass has finished this channel's bands, and reads back from the
    // private channel alone.
    for (uint32_t band = first; band < last; ++band) {
      const int y0 = TileGrid::tileStart(int(band)), y1 = std::min(y0 + TileGrid::kTileSize, c.h);
      getData(between, Rect(0, y0, c.sw, y1), rowBuffer.data(), int32_t(size_t(c.sw) * sizeof(float)));
      for (int y = y0; y < y1; ++y) {
        const float* row = rowBuffer.data() + size_t(y - y0) * size_t(c.sw);
        T* out = samples.data() + size_t(y - y0) * size_t(c.w);
        for (int x = 0; x < c.w; ++x) {
          const CubicWeight& C = c.columns[size_t(x)];
          for (int t = 0; t < 5; ++t) {
            int i = C.index - 2 + t;
            // The same edge repetition as for rows, now across columns.
            if (C.edge) i = std::clamp(i, 0, c.sw - 1);
            taps[t] = row[i];
          }
          out[x] = Resample::storeValue<T>(fiveTaps(taps, C.weight), c.clampUnit);
        }
        if (!rowDone(c.progress)) return;
      }
      setData(dst, Rect(0, y0, c.w, y1), samples.data(), int32_t(size_t(c.w) * sizeof(T)));
    }
  }
}

template <class T, class SourcePlane, class DestinationPlane>
void cubicStage(const SourcePlane& s, DestinationPlane& d, const std::vector<int>& ids, ProgressData* progress,
                bool clampUnit, double share) {
  CubicWork c;
  c.clampUnit = clampUnit;
  c.sw = s.width();
  c.sh = s.height();
  c.w = d.width();
  c.h = d.height();
  c.ids = ids;
  for (int id : ids) {
    c.sources.push_back(s.channel(id));
    c.destinations.push_back(d.resetChannel(id));
  }
  if (progress) {
    progress->setProgress(share);
    // One step per destination row in each of the two passes, matching the calls to rowDone.
    progress->beginSteps(int(ids.size()) * c.h * 2);
  }
  c.progress = progress;
  Detail::makeCubicWeights(c.columns, c.sw, c.w);
  Detail::makeCubicWeights(c.rows, c.sh, c.h);
  // Source rows under 64 destination rows, plus room for the five taps and for rounding. From 100
  // rows to 200 that is 32 + 6 = 38, of which the first band needs 36. The product is 64-bit so
  // tall planes do not overflow.
  c.bandRows = int(int64_t(64) * c.sh / c.h) + 6;
  const uint32_t bands = uint32_t(TileGrid::tilesFor(c.h));
  // A single chunk finishes the vertical pass of a channel before the horizontal pass writes it,
  // an order that parallel chunks would not keep.
  if (static_cast<const void*>(&s) == static_cast<const void*>(&d))
    cubicBands<T>(c, 0, bands);
  else
    MT::parallelFor(
        0, bands, [&c](uint32_t f, uint32_t l) { cubicBands<T>(c, f, l); }, 1, uint32_t(MT::workerCount));
}

}  // namespace

template <class T, class SourcePlane, class DestinationPlane>
void rescaleBSpline(const SourcePlane* source, DestinationPlane* destination, ProgressData* progress, bool clampUnit) {
  const int W = source->width(), H = source->height();
  const int w = destination->width(), h = destination->height();
  if (W < 1 || H < 1 || w < 1 || h < 1) return;
  ProgressData::RangeScope range(progress);
  // Share of the progress range set aside for a reduction that may precede the cubic pass.
  const double p = (W / 2 > w || H / 2 > h) ? 0.25 : 0.0;
  ChannelSet mask = source->channelMask(kPlaneIdBits);
  for (int id = 1; id <= kLastPlaneId; ++id) {
    if (!(mask & (1u << id))) continue;
    T value{};
    // Interpolating a constant would give the same constant, so a fill replaces the filtering and
    // the channel leaves the mask.
    if (source->channel(id)->isUniform(&value)) {
      destination->resetChannel(id)->fill(Rect(0, 0, w, h), &value);
      mask &= ~(1u << id);
    }
  }
  // Palette indices are picked, never interpolated.
  if (mask & (1u << kIndex)) {
    copyScaled(*destination->resetChannel(kIndex), *source->channel(kIndex), Rect(0, 0, w, h), Rect(0, 0, W, H));
    mask &= ~(1u << kIndex);
  }
  if (!mask) return;
  std::vector<int> ids;
  for (int id = 1; id <= kLastPlaneId; ++id)
    if (mask & (1u << id)) ids.push_back(id);
  const int n = int(ids.size());

  // Neither axis shrinks by two or more, so the cubic kernel alone covers the source samples well
  // enough.
  if (W / 2 < w && H / 2 < h) {
    cubicStage<T>(*source, *destination, ids, progress, clampUnit, 1.0 - p);
    return;
  }
  // Whole part of the shrink, or 1 for an axis that grows or shrinks by less than two.
  const int fx = W / w < 2 ? 1 : W / w;
  const int fy = H / h < 2 ? 1 : H / h;
  if (fx == 1 && fy == 1) {
    cubicStage<T>(*source, *destination, ids, progress, clampUnit, 1.0 - p);
    return;
  }
  const int rw = (W + fx - 1) / fx, rh = (H + fy - 1) / fy;
  // Holds only when both sides divide exactly: 1000 to 250 gives factor 4 and 250 cells, while
  // 1000 to 300 gives factor 3 and 334 cells.
  if (rw == w && rh == h) {
    for (int id : ids) {
      if (progress) progress->setProgress(1.0 / n);
      reduceBoxed<T>(source->channel(id), destination->writableChannel(id), fx, fy, progress);
      if (progress && progress->isCancelled()) break;
    }
  } else if (w > W || h > H) {
    // One axis grows while the other shrinks by two or more. For 1000 x 100 to 300 x 200 the plane
    // is first summed down to 334 x 100, then the cubic pass produces 300 x 200.
    PixelPlane between(*source);
    between.resize(rw, rh, false);
    if (progress) progress->setProgress(p);
    rescaleSumming<T>(*source, between, progress, clampUnit);
    // Stops before the cubic pass would read a half-reduced plane.
    if (progress && progress->isCancelled()) return;
    cubicStage<T>(between, *destination, ids, progress, clampUnit, 1.0 - p);
  } else {
    rescaleSumming<T>(*source, *destination, progress, clampUnit);
  }
}

template void rescaleBSpline<std::uint8_t>(const PixelPlane*, PixelPlane*, ProgressData*, bool);
template void rescaleBSpline<std::uint16_t>(const PixelPlane*, PixelPlane*, ProgressData*, bool);
template void rescaleBSpline<float>(const PixelPlane*, PixelPlane*, ProgressData*, bool);

}  // namespace Tavro::DataStorage
