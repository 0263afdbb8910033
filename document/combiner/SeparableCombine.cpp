// The combine functions of the separable modes: per colour channel one blend
// family's operation, chosen by the mode, by whether the backdrop holds ink
// values (CMYK) and, for the darkening and lightening modes, by whether the
// channel is a Lab chroma channel.

#include "document/combiner/CombineAlpha.h"
#include "document/combiner/CombineFn.h"
#include "document/combiner/CombinerChannels.h"

#include "processing/blend/BlendFamilies.h"
#include "processing/ops/ChannelDrivers.h"
#include "storage/PlaneDrivers.h"

namespace Tavro::Document {

using namespace Tavro::DataStorage;
using Family = BlendFamily;

namespace {

struct SeparableMode {
  Family main;
  Family onCmyk;      // the partner run on ink values; main when none
  bool invertOnCmyk;  // the same family with complemented operands instead
  bool plusAb;        // Lab a and b through the chroma sum
};

constexpr SeparableMode kNormal{Family::Normal, Family::Normal, false, false};

// Every factory the mode may need is present; otherwise the mode combines as
// Normal, whatever this call's backdrop would have used.
bool familiesPresent(const BlendFamilyTable& t, const SeparableMode& m) {
  return t.five(m.main) && t.five(m.onCmyk) && (!m.plusAb || t.five(Family::PlusAb));
}

// Side of the square blocks the Normal combine works through: eight channel
// blocks of 8-bit samples (four colours and alpha of both planes) stay
// within a core's second-level cache.
constexpr int kBlockSide = 256;

// Blocks may run one after the other only where no block reads what another
// writes: the layer's colours and alpha are not the destination's own.
bool blockwiseSafe(const PixelPlane& dst, const ChannelSet& channels, const PixelPlane& source,
                   const DataChannel* sourceAlpha) {
  if (sourceAlpha == dst.channel(Combiner::kAlpha)) return false;
  for (int c = Combiner::kFirstColourId; c <= Combiner::kLastColourId; ++c)
    if ((channels >> c & 1u) && source.hasChannel(c) && source.channel(c) == dst.channel(c)) return false;
  return true;
}

void combineSeparable(const SeparableMode& m, PixelPlane& dst, const Tavro::Detail::Region& region,
                      const ChannelSet& channels, const PixelPlane& backdrop, const DataChannel* backdropAlpha,
                      const PixelPlane& source, const DataChannel* sourceAlpha,
                      const Tavro::Detail::PointT<int>* sourceOffset,
                      const Tavro::Detail::PointT<int>* sourceAlphaOffset, float opacity) {
  const BlendFamilyTable& table = blendFamilies();
  const SeparableMode& mode = familiesPresent(table, m) ? m : kNormal;
  const bool cmyk = Combiner::isCmykBackdrop(backdrop);
  const int tDst = dst.colorChannelType();
  const int tCb = backdrop.colorChannelType();
  const int tAb = backdropAlpha->type();
  const int tCs = source.colorChannelType();
  const int tAs = sourceAlpha->type();

  BaseDataProcessing::ptr_t main;
  if (BlendFactory5 make = table.five(cmyk ? mode.onCmyk : mode.main)) main = make(tDst, tCb, tAb, tCs, tAs);
  if (main) {
    main->setOpacity(opacity);
    if (mode.invertOnCmyk) main->inverted = cmyk;
  }
  BaseDataProcessing::ptr_t chroma;
  if (mode.plusAb && (channels & Combiner::kLabChromaBits)) {
    chroma = table.five(Family::PlusAb)(tDst, tCb, tAb, tCs, tAs);
    if (chroma) chroma->setOpacity(opacity);
  }

  auto combine = [&](const Tavro::Detail::Region& part) {
    for (int c = Combiner::kFirstColourId; c <= Combiner::kLastColourId; ++c) {
      if (!(channels >> c & 1u) || !backdrop.hasChannel(c) || !source.hasChannel(c)) continue;
      const bool labChroma = c == Combiner::kLabA || c == Combiner::kLabB;
      BaseDataProcessing* op = mode.plusAb && labChroma ? chroma.get() : main.get();
      // A factory that refused its types leaves the channel as it was.
      if (!op) continue;
      ProcessTarget target{*dst.writableChannel(c), part};
      applyToPlanes4(*op, target, ProcessSource{*backdrop.channel(c), {0, 0}}, ProcessSource{*backdropAlpha, {0, 0}},
                     ProcessSource{*source.channel(c), *sourceOffset},
                     ProcessSource{*sourceAlpha, *sourceAlphaOffset});
    }
    CombineAlpha(dst, part, channels, backdropAlpha, sourceAlpha, *sourceAlphaOffset, opacity);
  };
  Tavro::Detail::Region whole = region;
  if (mode.main == Family::Normal && !whole.isEmpty() && blockwiseSafe(dst, channels, source, sourceAlpha)) {
    // Block by block, every channel of a block while its tiles are still in
    // cache; blocks are whole tiles, so each tile meets the blend in the same
    // pieces as in one pass over the region.
    const Tavro::Detail::RectT<int> b = whole.bounds();
    for (int y = b.top & -kBlockSide; y < b.bottom; y += kBlockSide)
      for (int x = b.left & -kBlockSide; x < b.right; x += kBlockSide) {
        Tavro::Detail::Region part = region;
        part.intersect(Tavro::Detail::RectT<int>(x, y, x + kBlockSide, y + kBlockSide));
        if (!part.isEmpty()) combine(part);
      }
    return;
  }
  combine(region);
}

}  // namespace

#define TAVRO_SEPARABLE(Name, Main, OnCmyk, Invert, PlusAb)                                                  \
  TAVRO_COMBINE_FN(Name) {                                                                                   \
    static constexpr SeparableMode kMode{Family::Main, Family::OnCmyk, Invert, PlusAb};                      \
    combineSeparable(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset, \
                     sourceAlphaOffset, opacity);                                                            \
  }

TAVRO_SEPARABLE(CombineNormal, Normal, Normal, false, false)
TAVRO_SEPARABLE(CombineDarken, Darken, Lighten, false, true)
TAVRO_SEPARABLE(CombineMultiply, Multiply, Screen, false, true)
TAVRO_SEPARABLE(CombineColorBurn, ColorBurn, ColorDodge, false, true)
TAVRO_SEPARABLE(CombineLinearBurn, LinearBurn, LinearBurn, true, true)
TAVRO_SEPARABLE(CombineLighten, Lighten, Darken, false, true)
TAVRO_SEPARABLE(CombineScreen, Screen, Multiply, false, true)
TAVRO_SEPARABLE(CombineColorDodge, ColorDodge, ColorBurn, false, true)
TAVRO_SEPARABLE(CombineLinearDodge, Plus, Plus, true, true)
TAVRO_SEPARABLE(CombineOverlay, Overlay, Overlay, false, false)
TAVRO_SEPARABLE(CombineSoftLight, SoftLight, SoftLight, false, false)
TAVRO_SEPARABLE(CombineHardLight, HardLight, HardLight, false, false)
TAVRO_SEPARABLE(CombineLinearLight, LinearLight, LinearLight, false, false)
TAVRO_SEPARABLE(CombineVividLight, VividLight, VividLight, false, false)
TAVRO_SEPARABLE(CombinePinLight, PinLight, PinLight, false, false)
TAVRO_SEPARABLE(CombineHardMix, HardMix, HardMix, false, false)
TAVRO_SEPARABLE(CombineDifference, Difference, Difference, true, false)
TAVRO_SEPARABLE(CombineExclusion, Exclusion, Exclusion, true, false)
TAVRO_SEPARABLE(CombineSubtract, Subtract, Subtract, true, false)
TAVRO_SEPARABLE(CombineDivide, Divide, Divide, true, false)

// Never mixes values: with the dissolved alpha the caller passes, each pixel
// is the layer's or stays what the destination held.
TAVRO_COMBINE_FN(CombineDissolve) {
  const BlendFamilyTable& table = blendFamilies();
  BlendFactory3 make = table.three(Family::CopyNotZero);
  if (!make) {
    CombineNormal(dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                  sourceAlphaOffset, opacity, cache);
    return;
  }
  BaseDataProcessing::ptr_t op = make(dst.colorChannelType(), source.colorChannelType(), sourceAlpha->type());
  for (int c = Combiner::kFirstColourId; c <= Combiner::kLastColourId && op; ++c) {
    if (!(channels >> c & 1u) || !backdrop.hasChannel(c) || !source.hasChannel(c)) continue;
    ChannelTarget target;
    target.channel = dst.writableChannel(c);
    target.region = region;
    ChannelSource in1;
    in1.channel = source.channel(c);
    in1.offsetX = sourceOffset->x;
    in1.offsetY = sourceOffset->y;
    ChannelSource in2;
    in2.channel = sourceAlpha;
    in2.offsetX = sourceAlphaOffset->x;
    in2.offsetY = sourceAlphaOffset->y;
    applyToChannels2(op.get(), target, in1, in2);
  }
  op.reset();
  CombineAlpha(dst, region, channels, backdropAlpha, sourceAlpha, *sourceAlphaOffset, opacity);
}

}  // namespace Tavro::Document
