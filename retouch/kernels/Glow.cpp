/*
 * Mixes a plane with a blurred float copy of itself in Hard Light, and supplies the
 * channel-by-channel blur that makes the copy. The samples around the area are first copied to
 * float and blurred, then the backdrop alpha is set aside, and last bands of tile rows blend the
 * blurred colours and alpha into the target. The blurred copy can outlive a call in the caller's
 * cache, which takes it only once the blur has finished. Cancelling is checked between stages,
 * channels and bands and comes back as false.
 */
#include "retouch/kernels/Glow.h"

#include "processing/blend/HardLightFactory.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/ChannelDrivers.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/TileJob.h"
#include "storage/ChannelCopy.h"
#include "storage/PlaneCopy.h"
#include "storage/PlaneDrivers.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

bool cancelled(const ProgressData* p) {
  return Detail::isCancelled(p);
}

// fill takes a pointer to one sample in the channel's own type, so the full value is picked by
// type: 255, 65535 or 1.0.
void fillFull(DataChannel& c) {
  switch (c.type()) {
  case kTypeU8: {
    const uint8_t v = 255;
    c.fill(c.bounds(), &v);
    break;
  }
  case kTypeU16: {
    const uint16_t v = 65535;
    c.fill(c.bounds(), &v);
    break;
  }
  default: {
    const float v = 1.0f;
    c.fill(c.bounds(), &v);
    break;
  }
  }
}

bool uniformIn(const DataChannel& c, const Rect& r) {
  uint8_t value[8];
  return c.isUniform(r, value);
}

// Runs in ascending id order and cannot be left early, so a callback that wants to stop has to
// ignore the ids that follow.
template <class F>
void forEachId(ChannelSet mask, F f) {
  for (int id = 0; id < 32; ++id)
    if (mask & (1u << id)) f(id);
}

}  // namespace

bool blurPlane(const PixelPlane& source, PixelPlane& destination, float sigmaX, float sigmaY, const Rect& area,
               ChannelSet mask, const Rect& bounds, ProgressData* progress, bool clamp, bool weighted) {
  ProgressData::RangeScope range(progress);
  // One positive sigma is enough to go on to the blur; only when neither is positive are the
  // samples copied as they are.
  if (sigmaX <= 0.0f && sigmaY <= 0.0f) {
    DataStorage::copy(destination, source, mask, area, area.topLeft());
    return true;
  }
  // Empty bounds mean no clipping.
  const Rect clipped = bounds.isEmpty() ? area : area.intersected(bounds);
  if (clipped.isEmpty()) return true;

  DataStorage::BoxParams params[2];
  DataStorage::extBoxParams(params, 3, sigmaX, sigmaY);
  const BlurArea reach = blurArea(clipped, bounds, params);
  const Rect R = reach.aligned;
  DataChannel scratch(R.height(), R.width(), -3);

  const DataChannel* sourceAlpha = source.channel(DataStorage::kAlphaId);
  bool weighting = false;
  bool alphaDropped = false;
  if (sourceAlpha && mask != DataStorage::kAlphaBit && destination.hasChannel(DataStorage::kAlphaId) && weighted) {
    // Over the whole channel, not the blur's area: a weighted blur gives
    // other bits than a plain one, and a part must get the whole's.
    if (uniformIn(*sourceAlpha, sourceAlpha->bounds())) {
      // A uniform alpha needs no blur, so it leaves the mask and is copied at the end. That copy
      // is made even when the caller's mask did not name alpha.
      mask &= ~DataStorage::kAlphaBit;
      alphaDropped = true;
    } else {
      weighting = true;
    }
  }

  // Three colours and alpha with weighting make 4 + 1 = 5 steps of 0.2 each, the extra one being
  // the blur of the weights.
  const int steps = __builtin_popcount(mask) + (weighting ? 1 : 0);
  const double share = steps > 0 ? 1.0 / steps : 0.0;
  DataChannel W;
  if (weighting) {
    if (progress) progress->setProgress(share);
    if (cancelled(progress)) return false;
    // W has the size of the whole alpha so that both use the same coordinates, but only R, the
    // part the blur reads, is filled.
    W = DataChannel(sourceAlpha->size(), kTypeF32);
    DataStorage::copy(W, *sourceAlpha, R, R.topLeft());
    blurChannel(W, W, sigmaX, sigmaY, clipped, bounds, progress, clamp);
  }

  Detail::BlurWorkspace workspace(std::max(bounds.width(), bounds.height()));
  bool stopped = false;
  forEachId(mask, [&](int id) {
    if (stopped) return;
    if (progress) progress->setProgress(share);
    if (cancelled(progress)) {
      stopped = true;
      return;
    }
    // An id missing on either side is skipped after its share of the progress has been reported.
    if (!source.hasChannel(id) || !destination.hasChannel(id)) return;
    const DataChannel* from = source.channel(id);
    DataChannel* to = destination.writableChannel(id);
    blurChannelWeighted(*from, *to, weighting ? sourceAlpha : nullptr, weighting ? &W : nullptr, scratch, params,
                        workspace, clipped, bounds, progress, clamp);
  });
  if (stopped) return false;

  if (weighting) {
    // This replaces whatever the loop wrote to the destination's alpha, so the result there is the
    // plain blur.
    DataStorage::copy(*destination.writableChannel(DataStorage::kAlphaId), W, clipped, clipped.topLeft());
  } else if (alphaDropped && &source != &destination) {
    DataStorage::copy(*destination.writableChannel(DataStorage::kAlphaId), *sourceAlpha, clipped, clipped.topLeft());
  }
  return !cancelled(progress);
}

bool MakeGlowReusing(const Rect& area, const BriselParams& params, PixelPlane& plane, ProgressData* progress,
                     GlowBlur* keep) {
  const int amount = params.glowIntensity;
  if (amount <= 0) return true;
  ProgressData::RangeScope range(progress);

  const int W = plane.width(), H = plane.height();
  const Rect bounds(0, 0, W, H);
  const ChannelSet all = plane.channelMask();
  const ChannelSet colours = all & DataStorage::kColourBits;
  const bool hasAlpha = plane.hasChannel(DataStorage::kAlphaId);
  const float sigma = float(params.glowRadius);
  const float opacity = float(amount) / 100.0f;

  // The blurred copy, always float and always with an alpha of its own.
  PixelPlane G;
  // Neither the samples nor the channel set are compared, so a plane of the same dimensions with
  // other content matches too.
  if (keep && keep->valid && keep->area == area && keep->size == params.glowRadius && keep->blurred.width() == W &&
      keep->blurred.height() == H) {
    G = keep->blurred;
    if (progress) progress->setProgress(0.8);
  } else {
    // Cleared before the blur starts, so a cancelled run leaves the cache invalid instead of
    // holding an older copy.
    if (keep) keep->clear();
    const bool alphaUniform = !hasAlpha || uniformIn(*plane.channel(DataStorage::kAlphaId), bounds);
    G = PixelPlane(all | DataStorage::kAlphaBit, kTypeF32, W, H);
    // Only the samples the blur can read are converted to float; the rest of G is never filled
    // from the plane.
    const Rect grown = glowReach(params).around(area, bounds);
    DataStorage::copy(G, plane, all, grown, grown.topLeft());
    if (!hasAlpha) {
      DataChannel opaque(QSize(W, H), -3);
      fillFull(opaque);
      G.setChannel(DataStorage::kAlphaId, opaque);
    }

    if (progress) progress->setProgress(0.8);
    const ChannelSet blurMask = alphaUniform ? colours : (all | DataStorage::kAlphaBit);
    if (!blurPlane(G, G, sigma, sigma, area, blurMask, bounds, progress, true, !alphaUniform)) return false;
    if (cancelled(progress)) return false;
    if (keep) {
      keep->blurred = G;
      keep->area = area;
      keep->size = params.glowRadius;
      keep->valid = true;
    }
  }

  // The backdrop alpha as it was before the glow.
  DataChannel A;
  if (hasAlpha) {
    // Taken before the target's alpha becomes writable, because both mixes read the old alpha
    // while the bands rewrite it.
    A = *plane.channel(DataStorage::kAlphaId);
  } else {
    A = DataChannel(QSize(W, H), plane.colorChannelType());
    fillFull(A);
  }

  // The mix is per pixel, so bands of tile rows run at once on the pool's
  // workers and give the values one pass over the area gives. Each band
  // makes its own operations: they keep state from one tile's classify to
  // its process.
  // The mix goes over whole tiles: a blend kernel rounds the samples at a
  // row's end that fill no group of 16 otherwise than a group, so a pixel's
  // value would depend on where the area's rows end. Past the area it goes
  // into a copy, of which the plane takes the area alone.
  const Rect mixed = area.intersected(bounds);
  const Detail::TileSpan span(mixed);
  // With tiles of 64, an area over columns 70 to 200 of a wider plane is mixed over 64 to 256. G
  // is not blurred past the area, but those results are dropped.
  const Rect tiles = DataStorage::TileGrid::roundOut(mixed).intersected(bounds);
  PixelPlane copy;
  if (tiles != mixed) copy = plane;
  // When the area already ends on tile borders the plane is mixed directly, so a cancelled run can
  // leave some bands done. Through the copy, a cancelled run leaves the plane's samples as they
  // were.
  PixelPlane& target = tiles != mixed ? copy : plane;
  const int type = plane.colorChannelType();
  DataChannel* alpha = hasAlpha ? target.writableChannel(DataStorage::kAlphaId) : nullptr;
  const auto makeHardLight = [&] {
    DataStorage::BaseDataProcessing::ptr_t op = DataStorage::createHardLight(type, type, A.type(), kTypeF32, kTypeF32);
    if (op) op->setOpacity(opacity);
    return op;
  };
  const auto makeAlphaBlend = [&] {
    DataStorage::BaseDataProcessing::ptr_t op = DataStorage::createAlphaBlend(alpha->type(), A.type(), kTypeF32);
    if (op) op->setOpacity(opacity);
    return op;
  };
  // Trial operations show whether the factories support these types before any band starts, so the
  // bands use theirs unchecked. False here does not mean cancelled. The alpha test comes first
  // because makeAlphaBlend dereferences alpha.
  if (!makeHardLight() || (alpha && !makeAlphaBlend())) return false;
  if (progress) progress->setProgress(0.2);
  if (mixed.isEmpty()) return !cancelled(progress);
  const DataChannel& glowAlpha = *G.channel(DataStorage::kAlphaId);
  // The channel pointers are looked up once here, so the workers share them and do not call
  // writableChannel themselves.
  std::vector<std::pair<DataChannel*, const DataChannel*>> layers;
  forEachId(colours, [&](int id) { layers.emplace_back(target.writableChannel(id), G.channel(id)); });
  std::atomic<bool> stop{false};
  Detail::runTileRows(span.row0, span.row1, [&](uint32_t first, uint32_t last) {
    if (stop.load(std::memory_order_relaxed)) return;
    // Tile rows first to last - 1 become pixel rows: 1 and 3 give 64 to 192, cut to the mixed
    // rectangle.
    const Rect band = tiles.intersected(Rect(tiles.left, DataStorage::TileGrid::tileStart(int(first)), tiles.right,
                                             DataStorage::TileGrid::tileStart(int(last))));
    if (band.isEmpty()) return;
    const DataStorage::BaseDataProcessing::ptr_t hardLight = makeHardLight();
    for (const auto& [channel, blurred] : layers) {
      DataStorage::ProcessTarget target{*channel, {}};
      target.region = band;
      // The channel is both backdrop and destination. Its alpha comes from A, so the colours do
      // not depend on when the alpha below is blended.
      DataStorage::applyToPlanes4(*hardLight, target, {*channel, {0, 0}}, {A, {0, 0}}, {*blurred, {0, 0}},
                                  {glowAlpha, {0, 0}}, nullptr);
    }
    if (alpha) {
      const DataStorage::BaseDataProcessing::ptr_t blend = makeAlphaBlend();
      DataStorage::ChannelTarget target;
      target.channel = alpha;
      target.region = band;
      DataStorage::applyToChannels2(blend.get(), target, {&A, 0, 0}, {&glowAlpha, 0, 0}, nullptr);
    }
    // Bands not yet begun return at once, while those under way finish. Relaxed order is enough
    // because the flag guards no other data.
    if (cancelled(progress)) stop.store(true, std::memory_order_relaxed);
  });
  if (stop.load() || cancelled(progress)) return false;
  if (&target != &plane) DataStorage::copy(plane, target, target.channelMask(), mixed, mixed.topLeft());
  return true;
}

BlurReach glowReach(const BriselParams& params) {
  // A radius of zero reads nothing past the area, matching blurPlane, which then only copies.
  return params.glowRadius > 0 ? blurReach(float(params.glowRadius)) : BlurReach{};
}

bool MakeGlow(const Rect& area, const BriselParams& params, PixelPlane& plane, ProgressData* progress) {
  return MakeGlowReusing(area, params, plane, progress, nullptr);
}

}  // namespace Tavro::Document::Filters
