/*
 * Picks an alpha-union operation for the storage types of the three alpha channels, gives it the
 * opacity and runs it over the region.
 */
#include "document/combiner/CombineAlpha.h"

#include "processing/ops/AlphaBlend.h"
#include "processing/ops/ChannelDrivers.h"

namespace Tavro::Document {

using namespace Tavro::DataStorage;

void CombineAlpha(PixelPlane& dst, const Tavro::Detail::Region& region, const ChannelSet& channels,
                  const DataChannel* backdropAlpha, const DataChannel* sourceAlpha,
                  const Tavro::Detail::PointT<int>& sourceAlphaOffset, float opacity) {
  if (!(channels >> kAlphaId & 1u)) return;
  DataChannel* alpha = dst.writableChannel(kAlphaId);
  // If one of the three alpha channels is absent, dst is left as it was.
  if (!alpha || !backdropAlpha || !sourceAlpha) return;
  BaseDataProcessing::ptr_t op = createAlphaBlend(alpha->type(), backdropAlpha->type(), sourceAlpha->type());
  if (!op) return;
  op->setOpacity(opacity);
  ChannelTarget target;
  target.channel = alpha;
  target.region = region;
  // in1 sets no offsets, so the backdrop alpha is read in dst's own coordinates.
  ChannelSource in1;
  in1.channel = backdropAlpha;
  ChannelSource in2;
  in2.channel = sourceAlpha;
  in2.offsetX = sourceAlphaOffset.x;
  in2.offsetY = sourceAlphaOffset.y;
  applyToChannels2(op.get(), target, in1, in2);
}

}  // namespace Tavro::Document
