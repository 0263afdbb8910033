/*
 * Blends a source plane into a destination plane over a region, weighted by opacity. Combine turns
 * the stored mode into a blend function and passes the destination as its own backdrop. That
 * function runs the colour channels first and the alpha channel last, and both steps read the
 * backdrop alpha captured at the start.
 */
#include "document/layers/LayerCombiner.h"

#include "processing/blend/NormalBlend.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/ChannelDrivers.h"
#include "storage/PlaneDrivers.h"

namespace Tavro::Document {

namespace {
// Bits 1 to 12, one per colour channel id; bit 0 and the alpha bit 13 (0x2000) fall outside the
// mask.
constexpr uint32_t kColourIds = 0x1FFE;
constexpr int kAlphaId = 13;
}  // namespace

LayerCombiner::LayerCombiner() { setObjectName(QStringLiteral("LayerCombiner")); }

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), opacity(other.opacity), mode(other.mode) {}

LayerCombiner* LayerCombiner::Clone() const { return new LayerCombiner(*this); }

void LayerCombiner::SetMode(uint32_t id) { mode = id; }

// Clamps to 0..1, so 1.5 is stored as 1.
void LayerCombiner::SetOpacity(float value) { opacity = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

// A null result means there is nothing to blend; an id other than pass-through, even an unknown
// one, blends as normal.
LayerCombiner::CombineFn LayerCombiner::CombineFunction(uint32_t id) {
  return id == kModePassThrough ? nullptr : &CombineNormal;
}

void LayerCombiner::Combine(Plane& dst, const Tavro::Detail::Region& region, uint32_t channels, const Plane& source,
                            Channel* sourceAlpha, const Point* sourceOffset, bool alphaFollowsSource,
                            WorkingPlaneCache* cache) const {
  const CombineFn fn = CombineFunction(mode);
  if (!fn) return;
  Channel* backdropAlpha = dst.channel(kAlphaId);
  // Without alphaFollowsSource the source alpha is read at offset 0, 0 while the colours still
  // move by sourceOffset, which therefore must not be null for a colour blend.
  const Point alphaOffset = alphaFollowsSource ? *sourceOffset : Point();
  fn(dst, region, channels, dst, backdropAlpha, source, sourceAlpha, sourceOffset, &alphaOffset, opacity, cache);
}

void CombineNormal(LayerCombiner::Plane& dst, const Tavro::Detail::Region& region, const uint32_t& channels,
                   const LayerCombiner::Plane& backdrop, LayerCombiner::Channel* backdropAlpha,
                   const LayerCombiner::Plane& source, LayerCombiner::Channel* sourceAlpha,
                   const LayerCombiner::Point* sourceOffset, const LayerCombiner::Point* sourceAlphaOffset,
                   float opacity, WorkingPlaneCache*) {
  using namespace Tavro::DataStorage;
  // Both alphas are required: if either is missing, the colour channels stay untouched too.
  if (!backdropAlpha || !sourceAlpha || region.isEmpty()) return;
  // The backdrop alpha is read by every colour channel: keep it as it was
  // before the alpha step, also when backdrop and destination are one plane.
  const DataChannel ab(*backdropAlpha);
  const uint32_t colour = channels & kColourIds;
  if (colour) {
    BaseDataProcessing::ptr_t op = createBlend(dst.colorChannelType(), backdrop.colorChannelType(), int(ab.type()),
                                               source.colorChannelType(), int(sourceAlpha->type()));
    // No operation for this combination of types skips the colours only; the alpha step below
    // still runs.
    if (op) {
      op->setOpacity(opacity);
      for (int c = 1; c <= 12; ++c) {
        // A channel is blended only when requested and present in all three planes; otherwise the
        // destination keeps what it had.
        if (!(colour & (1u << c)) || !backdrop.hasChannel(c) || !source.hasChannel(c) || !dst.hasChannel(c)) continue;
        // Taken before write access is requested, because backdrop and destination can be the same
        // channel.
        const DataChannel x1(*backdrop.channel(c));
        ProcessTarget target{*dst.writableChannel(c), region};
        applyToPlanes4(*op, target, ProcessSource{x1, {0, 0}}, ProcessSource{ab, {0, 0}},
                       ProcessSource{*source.channel(c), *sourceOffset},
                       ProcessSource{*sourceAlpha, *sourceAlphaOffset});
      }
    }
  }
  if (channels & (1u << kAlphaId) && dst.hasChannel(kAlphaId)) {
    BaseDataProcessing::ptr_t op =
        createAlphaBlend(dst.channelType(kAlphaId), int(ab.type()), int(sourceAlpha->type()));
    if (!op) return;
    op->setOpacity(opacity);
    ChannelTarget target;
    target.channel = dst.writableChannel(kAlphaId);
    target.region = region;
    applyToChannels2(op.get(), target, ChannelSource{&ab, 0, 0},
                     ChannelSource{sourceAlpha, sourceAlphaOffset->x, sourceAlphaOffset->y});
  }
}

}  // namespace Tavro::Document
