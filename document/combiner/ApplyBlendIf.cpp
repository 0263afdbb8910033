/*
 * Weights a layer's alpha in place by where tested colour values fall in the filter's two ranges.
 * ApplyBlendIf picks the test from the channels thisLayer holds and the element type from the
 * alpha, then applyTyped runs up to two passes. Each pass goes through runPass, which hands the
 * matching pixel operation to a channel or plane driver. The passes are chained: the second reads
 * the alpha the first wrote, so their order and shared target matter.
 */
#include "document/combiner/ApplyBlendIf.h"

#include "document/combiner/BlendIfOps.h"
#include "document/combiner/CombinerChannels.h"

#include "processing/ops/ChannelDrivers.h"
#include "storage/PlaneDrivers.h"

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;
using namespace Tavro::Document::Combiner;

namespace {

enum class Tested { None, One, Rgb, Cmyk };

// One pass of one range over the tested plane's channels.
template <int T>
void runPass(Tested tested, int oneId, const BlendIfRange& range, DataChannel& alpha,
             const Tavro::Detail::Region& region, const PixelPlane& plane, const Tavro::Detail::PointT<int>& offset) {
  // The alpha is its own first input at offset 0, 0, so each pixel is weighted from its own old
  // value; only the tested plane is shifted by the offset.
  const ProcessSource a{alpha, {0, 0}};
  switch (tested) {
  case Tested::One: {
    DP_BlendIf<T> op(range);
    ChannelTarget target;
    target.channel = &alpha;
    target.region = region;
    ChannelSource in1;
    in1.channel = &alpha;
    ChannelSource in2;
    in2.channel = plane.channel(oneId);
    in2.offsetX = offset.x;
    in2.offsetY = offset.y;
    applyToChannels2(&op, target, in1, in2);
    break;
  }
  case Tested::Rgb: {
    DP_BlendIf_RGB<T> op(range);
    ProcessTarget target{alpha, region};
    applyToPlanes4(op, target, a, ProcessSource{*plane.channel(kRed), offset},
                   ProcessSource{*plane.channel(kGreen), offset}, ProcessSource{*plane.channel(kBlue), offset});
    break;
  }
  case Tested::Cmyk: {
    DP_BlendIf_CMYK<T> op(range);
    ProcessTarget target{alpha, region};
    applyToPlanes5(op, target, a, ProcessSource{*plane.channel(kCyan), offset},
                   ProcessSource{*plane.channel(kMagenta), offset}, ProcessSource{*plane.channel(kYellow), offset},
                   ProcessSource{*plane.channel(kBlack), offset});
    break;
  }
  case Tested::None: break;
  }
}

template <int T>
void applyTyped(const LayerCombinerFilter& filter, Tested tested, int oneId, DataChannel& alpha,
                const Tavro::Detail::Region& region, const PixelPlane& thisLayer,
                const Tavro::Detail::PointT<int>& thisOffset, const PixelPlane& underlying,
                const Tavro::Detail::PointT<int>& underlyingOffset) {
  // The two weights multiply. With 8-bit data, both ranges rising from 0 to 100 and both tested
  // values 50, the ramp weight is 50 * 255 / 100 = 127: an alpha of 200 becomes 100 after the
  // first pass and 50 after the second.
  if (filter.ThisLayer != LayerCombinerFilter::kFull)
    runPass<T>(tested, oneId, filter.ThisLayer, alpha, region, thisLayer, thisOffset);
  if (filter.UnderlyingLayer != LayerCombinerFilter::kFull)
    runPass<T>(tested, oneId, filter.UnderlyingLayer, alpha, region, underlying, underlyingOffset);
}

// One missing channel is enough to fail. ApplyBlendIf then returns before either pass, so the
// alpha is left unchanged.
bool holdsAll(const PixelPlane& plane, ChannelSet ids) {
  return (plane.channelMask(ids) & ids) == ids;
}

}  // namespace

void ApplyBlendIf(const LayerCombinerFilter& filter, DataChannel* alpha, const Tavro::Detail::Region& region,
                  const PixelPlane& thisLayer, const Tavro::Detail::PointT<int>& thisOffset,
                  const PixelPlane& underlying, const Tavro::Detail::PointT<int>& underlyingOffset) {
  if (!alpha) return;
  const ChannelSet m = thisLayer.channelMask(Tavro::DataStorage::kPlaneIdBits) & kColourAndIndex;
  Tested tested = Tested::None;
  int oneId = 0;
  // The match is exact: a plane with only part of a model's channels fits no case, and the alpha
  // stays as it is.
  switch (m) {
  case kModelGrey: tested = Tested::One, oneId = kGrey; break;
  case kModelRgb: tested = Tested::Rgb; break;
  case kModelCmyk: tested = Tested::Cmyk; break;
  case kModelLab: tested = Tested::One, oneId = kLabL; break;
  default: return;
  }
  // The underlying plane is read for the same channels; one that lacks them
  // would be read through null.
  if (filter.UnderlyingLayer != LayerCombinerFilter::kFull && !holdsAll(underlying, m & ~(m & kLabChromaBits))) return;
  // The tested channels are read with the alpha's element type as well, since the operations
  // report that one type for all their operands.
  switch (alpha->type()) {
  case kTypeU8:
    applyTyped<kTypeU8>(filter, tested, oneId, *alpha, region, thisLayer, thisOffset, underlying, underlyingOffset);
    break;
  case kTypeU16:
    applyTyped<kTypeU16>(filter, tested, oneId, *alpha, region, thisLayer, thisOffset, underlying, underlyingOffset);
    break;
  case kTypeF32:
    applyTyped<kTypeF32>(filter, tested, oneId, *alpha, region, thisLayer, thisOffset, underlying, underlyingOffset);
    break;
  default: break;
  }
}

}  // namespace Tavro::Document::Detail
