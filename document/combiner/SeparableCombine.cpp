// The combine functions of the separable modes: per colour channel one blend
// family's operation, chosen by the mode, by whether the backdrop holds ink
// values (CMYK) and, for the darkening and lightening modes, by whether the
// channel is a Lab chroma channel.

#include "document/combiner/CombineAlpha.h"
#include "document/combiner/CombineFn.h"
#include "document/combiner/CombinerChannels.h"

#include "processing/blend/BlendFamilies.h"
#include "processing/kernels/CompositePixels.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/OperationSupport.h"
#include "storage/PlaneDrivers.h"
#include "core/LaneWidth.h"
#include "storage/TileGrid.h"

#include <type_traits>
#include <vector>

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

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

// The Normal combine of whole 8-bit tiles with all colour channels and the
// alpha in one walk over each tile (Simd::compositePixels8). It takes a tile
// only where the channel passes would run the compositing kernels on it:
// neither alpha tile uniform (no classify shortcut), an opacity whose
// colour mode and alpha mode use the same weight, and lanes allowed (the
// walk has no plain form: at a lane width of 0 the channel passes take
// their plain forms). Every other tile goes through the channel passes.
class PixelwiseNormal {
public:
  // enabled: the channel passes have their Normal operation.
  PixelwiseNormal(bool enabled, PixelPlane& dst, const ChannelSet& channels, const PixelPlane& backdrop,
                  const DataChannel* backdropAlpha, const PixelPlane& source, const DataChannel* sourceAlpha,
                  const Point& sourceOffset, const Point& alphaOffset, float opacity)
      : m_backdropAlpha(backdropAlpha),
        m_sourceAlpha(sourceAlpha),
        m_sourceOffset(sourceOffset),
        m_alphaOffset(alphaOffset) {
    auto tileAligned = [](const Point& p) { return TileGrid::inTile(p.x) == 0 && TileGrid::inTile(p.y) == 0; };
    if (!enabled || Simd::laneBits() < 128 || !tileAligned(sourceOffset) || !tileAligned(alphaOffset)) return;
    if (backdropAlpha->type() != kTypeU8 || sourceAlpha->type() != kTypeU8) return;
    // The colours' working opacity decides between mode 2 (full) and mode 0;
    // the alpha's opacity is the one as set, limited to 0..1. Only where
    // both weigh a2 the same does one weight serve both.
    const std::uint8_t working = Ops::workingOpacity<kTypeU8>(opacity);
    const float alphaK = Ops::clampedOpacity(opacity);
    if (working == 255 && alphaK == 1.0f)
      m_withOpacity = false;
    else if (working != 0 && working != 255 && alphaK == opacity)
      m_withOpacity = true;
    else
      return;
    m_opacity = opacity;
    for (int c = Combiner::kFirstColourId; c <= Combiner::kLastColourId; ++c) {
      if (!(channels >> c & 1u) || !backdrop.hasChannel(c) || !source.hasChannel(c)) continue;
      DataChannel* out = dst.writableChannel(c);
      const DataChannel* x1 = backdrop.channel(c);
      const DataChannel* x2 = source.channel(c);
      if (!out || out->type() != kTypeU8 || x1->type() != kTypeU8 || x2->type() != kTypeU8) return;
      m_dst.push_back(out);
      m_x1.push_back(x1);
      m_x2.push_back(x2);
    }
    if (channels >> Combiner::kAlpha & 1u) {
      m_alpha = dst.writableChannel(Combiner::kAlpha);
      if (m_alpha && m_alpha->type() != kTypeU8) return;
    }
    m_usable = true;
  }

  // Combines the whole tiles of region that it can and answers what is left.
  Tavro::Detail::Region combine(const Tavro::Detail::Region& region) {
    if (!m_usable) return region;
    Tavro::Detail::Region rest;
    auto keep = [&rest](const Rect& r) {
      if (!r.isEmpty()) rest.add(r);
    };
    // Each tile's operands are asked for from memory while the tile before
    // them is combined: a tile's rows are a page of their own per channel,
    // which the processor does not foresee.
    TileStep steps[2];
    int current = 0;
    bool pending = false;
    auto finish = [&]() {
      if (pending) compose(steps[current]);
      pending = false;
    };
    for (const Rect& r : region) {
      const int tx0 = TileGrid::tilesFor(r.left), tx1 = TileGrid::tileOf(r.right);
      const int ty0 = TileGrid::tilesFor(r.top), ty1 = TileGrid::tileOf(r.bottom);
      if (tx0 >= tx1 || ty0 >= ty1) {
        keep(r);
        continue;
      }
      const Rect inner(TileGrid::tileStart(tx0), TileGrid::tileStart(ty0), TileGrid::tileStart(tx1),
                       TileGrid::tileStart(ty1));
      keep(Rect(r.left, r.top, r.right, inner.top));
      keep(Rect(r.left, inner.bottom, r.right, r.bottom));
      keep(Rect(r.left, inner.top, inner.left, inner.bottom));
      keep(Rect(inner.right, inner.top, r.right, inner.bottom));
      for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
          TileStep& next = steps[current ^ 1];
          if (!enter(tx, ty, next)) {
            keep(TileGrid::tileRect(tx, ty));
            continue;
          }
          prefetch(next.run);
          finish();
          current ^= 1;
          pending = true;
        }
    }
    finish();
    return rest;
  }

private:
  // The cursors on one tile's operands and their samples.
  struct TileStep {
    DataChannel::TileReadOnly a1, a2, x1[Simd::PixelRun8::kMaxColours], x2[Simd::PixelRun8::kMaxColours];
    DataChannel::TileReadWrite out[Simd::PixelRun8::kMaxColours], alpha;
    Simd::PixelRun8 run;
  };

  static bool covers(const DataChannel& c, const Rect& r, const Point& offset) {
    return r.left >= offset.x && r.top >= offset.y && r.right <= offset.x + c.width() &&
           r.bottom <= offset.y + c.height();
  }
  static uint32_t tileOf(const DataChannel& c, int tx, int ty, const Point& offset) {
    return uint32_t(ty - TileGrid::tileOf(offset.y)) * c.tilesAcross() + uint32_t(tx - TileGrid::tileOf(offset.x));
  }

  // Stands the step's cursors on tile (tx, ty); false where the tile is not
  // for this walk.
  bool enter(int tx, int ty, TileStep& s) {
    const Rect t = TileGrid::tileRect(tx, ty);
    const Point zero;
    if (!covers(*m_backdropAlpha, t, zero) || !covers(*m_sourceAlpha, t, m_alphaOffset)) return false;
    if (m_alpha && !covers(*m_alpha, t, zero)) return false;
    for (std::size_t c = 0; c < m_dst.size(); ++c)
      if (!covers(*m_dst[c], t, zero) || !covers(*m_x1[c], t, zero) || !covers(*m_x2[c], t, m_sourceOffset))
        return false;
    // A uniform alpha tile sends the channel passes to a shortcut or
    // another mode.
    s.a1.reset(m_backdropAlpha);
    s.a1.switchTo(tileOf(*m_backdropAlpha, tx, ty, zero));
    s.a2.reset(m_sourceAlpha);
    s.a2.switchTo(tileOf(*m_sourceAlpha, tx, ty, m_alphaOffset));
    if (s.a1.uniformState() != 0 || s.a2.uniformState() != 0) return false;

    Simd::PixelRun8& run = s.run;
    run = Simd::PixelRun8();
    run.colours = int(m_dst.size());
    for (int c = 0; c < run.colours; ++c) {
      s.x1[c].reset(m_x1[c]);
      s.x1[c].switchTo(tileOf(*m_x1[c], tx, ty, zero));
      s.x2[c].reset(m_x2[c]);
      s.x2[c].switchTo(tileOf(*m_x2[c], tx, ty, m_sourceOffset));
      s.out[c].reset(m_dst[c]);
      s.out[c].switchTo(tileOf(*m_dst[c], tx, ty, zero));
      run.x1[c] = static_cast<const std::uint8_t*>(s.x1[c].data());
      run.x2[c] = static_cast<const std::uint8_t*>(s.x2[c].data());
      run.dst[c] = static_cast<std::uint8_t*>(s.out[c].data());
    }
    run.a1 = static_cast<const std::uint8_t*>(s.a1.data());
    run.a2 = static_cast<const std::uint8_t*>(s.a2.data());
    if (m_alpha) {
      s.alpha.reset(m_alpha);
      s.alpha.switchTo(tileOf(*m_alpha, tx, ty, zero));
      run.alpha = static_cast<std::uint8_t*>(s.alpha.data());
    }
    return true;
  }

  // Asks for every line of the step's operands, into the second-level cache.
  static void prefetch(const Simd::PixelRun8& run) {
    auto fetch = [](const std::uint8_t* p, auto write) {
      for (int at = 0; at < 4096; at += 64) __builtin_prefetch(p + at, write.value, 2);
    };
    fetch(run.a1, std::false_type());
    fetch(run.a2, std::false_type());
    for (int c = 0; c < run.colours; ++c) {
      fetch(run.x2[c], std::false_type());
      if (run.dst[c] != run.x1[c]) fetch(run.x1[c], std::false_type());
      fetch(run.dst[c], std::true_type());
    }
    if (run.alpha && run.alpha != run.a1) fetch(run.alpha, std::true_type());
  }

  // Combines the step's tile and leaves it.
  void compose(TileStep& s) {
    Simd::compositePixels8(s.run, 4096, m_withOpacity, m_opacity);
    for (int c = 0; c < s.run.colours; ++c) s.out[c].release();
    s.alpha.release();
  }

  const DataChannel* m_backdropAlpha;
  const DataChannel* m_sourceAlpha;
  Point m_sourceOffset, m_alphaOffset;
  std::vector<DataChannel*> m_dst;
  std::vector<const DataChannel*> m_x1, m_x2;
  DataChannel* m_alpha = nullptr;
  bool m_withOpacity = false;
  float m_opacity = 1.0f;
  bool m_usable = false;
};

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
                     ProcessSource{*source.channel(c), *sourceOffset}, ProcessSource{*sourceAlpha, *sourceAlphaOffset});
    }
    CombineAlpha(dst, part, channels, backdropAlpha, sourceAlpha, *sourceAlphaOffset, opacity);
  };
  Tavro::Detail::Region whole = region;
  if (mode.main == Family::Normal && !whole.isEmpty() && blockwiseSafe(dst, channels, source, sourceAlpha)) {
    // Block by block, every channel of a block while its tiles are still in
    // cache; blocks are whole tiles, so each tile meets the blend in the same
    // pieces as in one pass over the region.
    // Whole 8-bit tiles take the pixel-wise walk, the rest the passes.
    PixelwiseNormal pixelwise(main != nullptr, dst, channels, backdrop, backdropAlpha, source, sourceAlpha,
                              *sourceOffset, *sourceAlphaOffset, opacity);
    const Tavro::Detail::RectT<int> b = whole.bounds();
    for (int y = b.top & -kBlockSide; y < b.bottom; y += kBlockSide)
      for (int x = b.left & -kBlockSide; x < b.right; x += kBlockSide) {
        Tavro::Detail::Region part = region;
        part.intersect(Tavro::Detail::RectT<int>(x, y, x + kBlockSide, y + kBlockSide));
        if (part.isEmpty()) continue;
        part = pixelwise.combine(part);
        if (!part.isEmpty()) combine(part);
      }
    return;
  }
  combine(region);
}

}  // namespace

#define TAVRO_SEPARABLE(Name, Main, OnCmyk, Invert, PlusAb)                                                    \
  TAVRO_COMBINE_FN(Name) {                                                                                     \
    static constexpr SeparableMode kMode{Family::Main, Family::OnCmyk, Invert, PlusAb};                        \
    combineSeparable(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset, \
                     sourceAlphaOffset, opacity);                                                              \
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
    CombineNormal(dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset, sourceAlphaOffset,
                  opacity, cache);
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
