#include "document/layers/CombineIntoPlane.h"

#include "document/combiner/LayerCombiner.h"
#include "processing/ops/AlphaDissolve.h"
#include "processing/ops/ChannelDrivers.h"
#include "storage/ChannelIds.h"
#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::Document {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

constexpr int kDissolve = 3;

}  // namespace

void CombineWithMode(PixelPlane& dst, const Tavro::Detail::Region& region, ChannelSet channels,
                     const PixelPlane& backdrop, const DataChannel* backdropAlpha, const PixelPlane& source,
                     float opacity, const DataChannel* sourceAlpha, DataChannel* dissolve,
                     const Tavro::Detail::PointT<int>& sourceOffset,
                     const Tavro::Detail::PointT<int>& sourceAlphaOffset, int mode, bool keepAlpha,
                     WorkingPlaneCache& cache, int dissolveSeed) {
  // A mode with no blend function ends here, before the dissolve channel is written, so the
  // destination stays unchanged.
  const CombineFn f = LayerCombiner::CombineFunction(mode);
  if (!f) return;
  // Without keepAlpha the alpha bit is removed from the set, so the blend function is asked for
  // the other channels only.
  const ChannelSet combined = keepAlpha ? channels : (channels & ~kAlphaBit);
  const DataChannel* alpha = sourceAlpha;
  // Dissolve without a source alpha skips this step and goes to the blend function with a null
  // alpha.
  if (mode == kDissolve && dissolve && sourceAlpha) {
    BaseDataProcessing::ptr_t op = createAlphaDissolve(dissolve->type(), sourceAlpha->type(), uint32_t(dissolveSeed));
    // Without an operation the source alpha cannot be dissolved; leaving the
    // destination as it is beats blending an undissolved stroke.
    if (!op) return;
    op->setOpacity(opacity);
    ChannelTarget target;
    target.channel = dissolve;
    target.region = region;
    ChannelSource in;
    in.channel = sourceAlpha;
    applyToChannels1(op.get(), target, in);
    alpha = dissolve;
  }
  f(dst, region, combined, backdrop, backdropAlpha, source, alpha, &sourceOffset, &sourceAlphaOffset, opacity, &cache);
}

void CombineIntoPlane(PixelPlane& dst, Tavro::Detail::Region& region, ChannelSet channels, const PixelPlane& source,
                      const DataChannel* sourceAlpha, const Tavro::Detail::PointT<int>& sourceOffset,
                      const Tavro::Detail::PointT<int>& sourceAlphaOffset, int mode, bool keepAlpha,
                      WorkingPlaneCache& cache, int dissolveSeed, float opacity) {
  const ChannelSet mask = dst.channelMask();
  const bool hasAlpha = (mask & kAlphaBit) && (mask & ~kAlphaBit);
  const Rect box = region.bounds();
  Rect work = TileGrid::roundOut(box);
  // Rounding out can pass the plane's edges: on a plane 300 wide, a right edge beyond 300 is cut
  // back to 300. A region wholly outside ends up empty, hence the second isEmpty test before
  // filling.
  if (!work.isEmpty()) {
    work.left = std::max(work.left, 0);
    work.top = std::max(work.top, 0);
    work.right = std::min(work.right, dst.width());
    work.bottom = std::min(work.bottom, dst.height());
  }
  const DataChannel* backdropAlpha = nullptr;
  if (hasAlpha) {
    backdropAlpha = dst.channel(kAlphaId);
  } else {
    const int type = dst.channelType(0);
    if (type != kTypeU8 && type != kTypeU16 && type != kTypeF32) return;
    PixelPlane* plane =
        WorkingPlane(cache, QStringLiteral("CmbFn_Alpha"), type, QSize(dst.width(), dst.height()), kAlphaBit, true);
    DataChannel* a = plane->writableChannel(kAlphaId);
    if (!work.isEmpty()) {
      if (type == kTypeU8) {
        const uint8_t full = 255;
        a->fill(work, &full);
      } else if (type == kTypeU16) {
        const uint16_t full = 65535;
        a->fill(work, &full);
      } else {
        const float full = 1.0f;
        a->fill(work, &full);
      }
    }
    backdropAlpha = a;
  }
  DataChannel* dissolve = nullptr;
  if (mode == kDissolve && sourceAlpha) {
    // Matches the source alpha in type and size, so it can replace it under the same
    // sourceAlphaOffset.
    PixelPlane* plane = WorkingPlane(cache, QStringLiteral("CmbFn_dissAlpha"), sourceAlpha->type(), sourceAlpha->size(),
                                     kAlphaBit, true);
    dissolve = plane->writableChannel(kAlphaId);
  }
  CombineWithMode(dst, region, channels, dst, backdropAlpha, source, opacity, sourceAlpha, dissolve, sourceOffset,
                  sourceAlphaOffset, mode, keepAlpha, cache, dissolveSeed);
}

}  // namespace Tavro::Document
