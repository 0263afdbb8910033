#include "retouch/brushes/StrokeComposite.h"

#include "retouch/brushes/ColourIds.h"
#include "processing/blend/NormalBlend.h"
#include "processing/blur/GaussianKernel.h"
#include "processing/kernels/Kernels.h"
#include "processing/ipol/Ipol3.h"
#include "processing/ipol/Ipol5.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"
#include "storage/ChannelCopy.h"
#include "core/LaneWidth.h"
#include "core/VectorLanes.h"
#include "storage/PlaneDrivers.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using Tavro::DataStorage::ChannelSource;
using Tavro::DataStorage::ChannelTarget;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

// Coverage per kernel step: 65535 / 255.
constexpr uint32_t kCoverageStep = 257;
constexpr int kMaxBlurMargin = 30;
constexpr float kMarginPerRadius = 0.6f;
constexpr int kKernelCount = 255;
constexpr int kKernelMaxLength = 30;

template <class T>
struct SampleMax;
template <>
struct SampleMax<uint8_t> {
  static constexpr float value = 255.0f;
};
template <>
struct SampleMax<uint16_t> {
  static constexpr float value = 65535.0f;
};
template <>
struct SampleMax<float> {
  static constexpr float value = 1.0f;
};

template <class T>
T storeRounded(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else {
    return T(std::clamp(std::floor(v + 0.5f), 0.0f, SampleMax<T>::value));
  }
}

template <class T>
std::vector<T> readWindow(const DataChannel& ch, const Rect& r) {
  std::vector<T> v(size_t(r.width()) * size_t(r.height()));
  Tavro::DataStorage::getData(ch, r, v.data(), int32_t(sizeof(T)) * r.width());
  return v;
}

template <class T>
void writeWindow(DataChannel& ch, const Rect& r, const std::vector<T>& v) {
  Tavro::DataStorage::setData(ch, r, v.data(), int32_t(sizeof(T)) * r.width());
}

template <class T>
void blurChannelT(StrokeContext& ctx, int id, const Rect& srcRect, const Rect& rect, const std::vector<uint16_t>& cov,
                  const std::vector<uint8_t>& changed, const std::vector<T>* srcAlpha,
                  const std::vector<T>* blurredAlpha) {
  const auto src = readWindow<T>(*ctx.base->channel(id), srcRect);
  DataChannel* effectCh = ctx.effect->writableChannel(id);
  auto eff = readWindow<T>(*effectCh, rect);
  blurByCoverage<T>(ctx.blurKernels, srcRect, src.data(), rect, eff.data(), cov.data(), changed.data(),
                    srcAlpha ? srcAlpha->data() : nullptr, blurredAlpha ? blurredAlpha->data() : nullptr);
  writeWindow<T>(*effectCh, rect, eff);
  Tavro::DataStorage::copy(*ctx.output->writableChannel(id), *effectCh, rect, rect.topLeft());
}

template <class T>
void composeBlur(StrokeContext& ctx, const Rect& rect, int radius) {
  const int margin =
      std::min((std::max(int(std::floor(kMarginPerRadius * float(radius) + 0.5f)), 2) + 1) / 2, kMaxBlurMargin);
  const Rect srcRect =
      Rect(rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin).intersected(ctx.imageRect);
  std::vector<uint8_t> changed;
  markChangedPixels(*ctx.previousCoverage, *ctx.coverage, rect, changed);
  const auto cov = readWindow<uint16_t>(*ctx.coverage, rect);
  const auto ids = colourIds(*ctx.output);

  const bool usableAlpha = ctx.documentHasAlpha && !ctx.documentAlphaUniform &&
                           ctx.base->channel(DataStorage::kAlphaId) && ctx.effect->channel(DataStorage::kAlphaId);
  if (!usableAlpha) {
    for (int id : ids) blurChannelT<T>(ctx, id, srcRect, rect, cov, changed, nullptr, nullptr);
  } else {
    const auto srcAlpha = readWindow<T>(*ctx.base->channel(DataStorage::kAlphaId), srcRect);
    auto blurred = readWindow<T>(*ctx.effect->channel(DataStorage::kAlphaId), rect);
    blurByCoverage<T>(ctx.blurKernels, srcRect, srcAlpha.data(), rect, blurred.data(), cov.data(), changed.data(),
                      nullptr, nullptr);
    if (ctx.lockFlags != kLockAlpha) {
      DataChannel* effAlpha = ctx.effect->writableChannel(DataStorage::kAlphaId);
      writeWindow<T>(*effAlpha, rect, blurred);
      Tavro::DataStorage::copy(*ctx.output->writableChannel(DataStorage::kAlphaId), *effAlpha, rect, rect.topLeft());
    }
    for (int id : ids) blurChannelT<T>(ctx, id, srcRect, rect, cov, changed, &srcAlpha, &blurred);
  }
  Tavro::DataStorage::copy(*ctx.previousCoverage, *ctx.coverage, rect, rect.topLeft());
}

bool integerType(int type) {
  return type == Tavro::DataStorage::kTypeU8 || type == Tavro::DataStorage::kTypeU16;
}

// The blend kernels take tile pieces whose width is a multiple of 16 and
// leave other pieces to their element loops, which give the same values when
// every sample is an integer (float halves round differently). For integer
// channels a rectangle is cut at the first and the last multiple of 16 in it,
// so that only the narrow strips at its sides take the loops.
std::vector<Rect> kernelColumns(const Rect& r, bool integers) {
  constexpr int kStep = 16;
  const int l = (r.left + kStep - 1) / kStep * kStep, rr = r.right / kStep * kStep;
  if (!integers || r.left < 0 || l >= rr) return {r};
  std::vector<Rect> parts;
  if (r.left < l) parts.push_back(Rect(r.left, r.top, l, r.bottom));
  parts.push_back(Rect(l, r.top, rr, r.bottom));
  if (rr < r.right) parts.push_back(Rect(rr, r.top, r.right, r.bottom));
  return parts;
}

void runIpol3(DataChannel& dst, const DataChannel& a, const DataChannel& b, const DataChannel& m, float opacity,
              const Rect& rect) {
  auto op = Tavro::DataStorage::createIpol3(dst.type(), a.type(), b.type(), m.type());
  if (!op) return;
  op->setOpacity(opacity);
  ChannelTarget target;
  target.channel = &dst;
  target.region = rect;
  Tavro::DataStorage::applyToChannels3(op.get(), target, {&a}, {&b}, {&m});
}

// One colour channel of the lerp: output, base and effect.
struct ColourLerp {
  DataChannel* dst;
  const DataChannel* base;
  const DataChannel* effect;
};

// The lerp of the columns [x0, x1) of a piece's rows from (x0, y0) on, in
// tiles' rows: the lanes where they have masked part groups or the width is
// a multiple of 16, the element rule elsewhere (the lanes give its values
// for integer samples).
void lerpColumns(bool lanes, int x0, int y0, int x1, int y1, uint8_t* d, const uint8_t* a, const uint8_t* b,
                 const uint16_t* m) {
  using Tavro::DataStorage::TileGrid::elementInTile;
  using Tavro::DataStorage::TileGrid::kTileSize;
  if (x0 >= x1) return;
  const size_t offset = size_t(elementInTile(x0, y0));
  const int w = x1 - x0, h = y1 - y0;
  const int extent[2] = {w == kTileSize ? kTileSize * h : w, w == kTileSize ? 1 : h};
  if (lanes)
    Tavro::DataStorage::Simd::lerpMasked<-1, -1, -1, -2>(extent, d + offset, a + offset, b + offset, m + offset);
  else
    Tavro::DataStorage::Simd::Reference::lerpMasked<-1, -1, -1, -2>(extent, d + offset, a + offset, b + offset,
                                                                    m + offset);
}

namespace Simd = Tavro::DataStorage::Simd;

// The lerp groups' widest form: at 512 bits the lerp's own masked part
// groups serve the colours one by one (lerpCoverageTiles).
const Simd::LaneKernelOf<256> kLerpGroups("stroke composite: lerp groups");

// The n (below the group's kCount) bytes of v from byte s on, stored at d:
// overlapping stores of fixed sizes, so no byte beside them is written.
template <class B>
TAVRO_LANES inline void storeBytes(uint8_t* d, B v, int s, int n) {
  constexpr int kCount = int(sizeof(B));
  alignas(64) uint8_t t[kCount];
  v.store(t);
  const uint8_t* p = t + s;
#pragma GCC unroll 4
  for (int size = kCount / 2; size >= 4; size /= 2)
    if (n >= size) {
      std::memcpy(d, p, size_t(size));
      std::memcpy(d + n - size, p + n - size, size_t(size));
      return;
    }
  for (int i = 0; i < n; ++i) d[i] = p[i];
}

// One colour's tile of the lerp: output, base and effect elements.
struct TileLerp {
  uint8_t* d;
  const uint8_t* a;
  const uint8_t* b;
};

// The lerp's words for 16 samples of one colour: a and b 16 bytes, pairLo
// and pairHi the group's weights as pairs of bytes (255 - w, w) in words,
// with the pair products of the kernel's width. The samples less 128 are
// signed bytes, so one multiply-add of a pair gives
// (255 - w) a + w b - 32640, which lies in -32640..32385 (no saturation);
// with y = that sum + 32768 = (255 - w) a + w b + 128, the high word of
// y * 257 is floor((y - 1) / 255), the element rule's
// floor(((255 - w) a + w b + 127) / 255). Two multiplies per half instead
// of three: on processors whose lanes have one multiplier pipe, those bound
// the group.
template <class Lanes>
TAVRO_LANES inline Simd::Bytes<16> lerpPairs(Lanes lanes, Simd::Bytes<16> a, Simd::Bytes<16> b, Simd::Words<8> pairLo,
                                             Simd::Words<8> pairHi) {
  using B = Simd::Bytes<16>;
  using W = Simd::Words<8>;
  const B sign = B::splat(0x80);
  const W bias = W::splat(0x8000), scale = W::splat(257);
  const B sa = a ^ sign, sb = b ^ sign;
  const W lo = Simd::mulAddPairs(lanes, Simd::asBytes(pairLo), Simd::zipLo(sa, sb)) ^ bias;
  const W hi = Simd::mulAddPairs(lanes, Simd::asBytes(pairHi), Simd::zipHi(sa, sb)) ^ bias;
  return Simd::packU8(Simd::mulhi(lo, scale), Simd::mulhi(hi, scale));
}

// The 8-bit weights of 16-bit coverage, floor((m + 127) / 257): saturating
// add, multiply-high by 65281, shift by 8 (the saturation never changes the
// result), as the lerp's own kernels form them.
template <class W>
TAVRO_LANES inline W narrowWeights(W raw) {
  return Simd::shr<8>(Simd::mulhi(Simd::addSat(raw, W::splat(127)), W::splat(65281)));
}

// The columns [x0, x1) of the rows [y0, y1) of a tile, for every colour, in
// the groups of 16 that tiles' rows fall into: a group's weights are formed
// once from the coverage for all colours (in one vector of 16 words, or two
// of 8), and a group cut by the piece's sides is formed whole from the
// operands (it stays in its tile row) and stores the piece's bytes alone.
// lerpPairs gives the element rule's values. kCount is the number of
// colours where it is known when compiled (RGB), so that their pointers
// stay in registers; 0 takes count.
template <size_t kCount>
void lerpGroupsOf(const TileLerp* colourTiles, size_t colourCount, const uint16_t* weights, int left, int top,
                  int right, int bottom) {
  using Tavro::DataStorage::TileGrid::kTileSize;
  Simd::runLanes(kLerpGroups, [&](auto lanes) TAVRO_LANES {
    using W = typename decltype(lanes)::W;
    using B = Simd::Bytes<16>;
    constexpr int kStep = 16, kWords = 2 * lanes.kCount, kVectors = kStep / kWords;
    // Locals the byte stores cannot touch, so they stay in registers (the
    // captures are the caller's, and a byte store may alias anything).
    const int x0 = left, y0 = top, x1 = right, y1 = bottom;
    const uint16_t* const m = weights;
    const size_t count = colourCount;
    const TileLerp* const colours = colourTiles;
    const int g0 = x0 / kStep * kStep;
    const W full = W::splat(255);
    TileLerp local[kCount ? kCount : 1] = {};
    if constexpr (kCount > 0)
      for (size_t i = 0; i < kCount; ++i) local[i] = colours[i];
    for (int y = y0; y < y1; ++y) {
      const size_t row = size_t(y) * size_t(kTileSize);
      for (int g = g0; g < x1; g += kStep) {
        const size_t o = row + size_t(g);
        W w[kVectors];
        for (int v = 0; v < kVectors; ++v) w[v] = narrowWeights(W::load(m + o + size_t(v * kWords)));
        const int s = std::max(x0 - g, 0), n = std::min(x1 - g, kStep) - s;
        // Weights of 0 give the base and of 255 the effect exactly, for
        // every pair of samples: such a group (outside a stroke's reach, or
        // where its coverage is full) copies.
        W any = w[0], every = w[0];
        for (int v = 1; v < kVectors; ++v) any = any | w[v], every = every & w[v];
        const bool none = Simd::noneSet(any), all = Simd::allSet(every, full);
        // (255 - w) + 256 w: the pair of weights in one word.
        Simd::Words<8> pairs[2];
        for (int v = 0; v < kVectors; ++v) {
          const W pair = Simd::shl<8>(w[v]) + full - w[v];
          if constexpr (kVectors == 2)
            pairs[v] = pair;
          else
            Simd::halves(pair, pairs[0], pairs[1]);
        }
        // Unrolled where the count is known, so the pointers stay in
        // registers.
#pragma GCC unroll 4
        for (size_t i = 0; i < (kCount ? kCount : count); ++i) {
          const TileLerp c = kCount ? local[i] : colours[i];
          const B pa = B::load(c.a + o), pb = B::load(c.b + o);
          const B r = none ? pa : all ? pb : lerpPairs(lanes, pa, pb, pairs[0], pairs[1]);
          if (n == kStep)
            r.store(c.d + o);
          else
            storeBytes(c.d + o + size_t(s), r, s, n);
        }
      }
    }
    return 0;
  });
}

void lerpGroups(const TileLerp* colours, size_t count, const uint16_t* m, int x0, int y0, int x1, int y1) {
  if (count == 3)
    lerpGroupsOf<3>(colours, count, m, x0, y0, x1, y1);
  else
    lerpGroupsOf<0>(colours, count, m, x0, y0, x1, y1);
}

// A whole 64 x 64 tile of coverage 0 or 65535 at full opacity gives every
// colour the base's or the effect's tile, as the channel driver does it: it
// shares the operand's tile, or fills one of the operand's value where that
// tile holds one value. Without the driver's set-up per colour, which a
// stroke's hard core meets at every tile it covers. Answers false (nothing
// done) for other values and tiles.
bool takeUniformOperand(const std::vector<ColourLerp>& colours, const DataChannel::TileReadOnly& m, uint32_t tile,
                        const Rect& whole) {
  using Tavro::DataStorage::TileGrid::kTileSize;
  if (whole.width() != kTileSize || whole.height() != kTileSize) return false;
  const uint16_t v = *m.as<uint16_t>();
  if (v != 0 && v != 65535) return false;
  for (const ColourLerp& c : colours) {
    const DataChannel& operand = v == 0 ? *c.base : *c.effect;
    const DataChannel::TileReadOnly from(operand, tile);
    if (from.uniformState() != 0)
      c.dst->fillTile(tile, from.data());
    else
      c.dst->shareTile(tile, operand, tile);
  }
  return true;
}

// All-8-bit colours through a 16-bit coverage at full opacity, tile by tile:
// the coverage tile is entered once for every channel. Where a whole tile's
// coverage holds one value, it takes the channel driver, which fills, copies
// or shares it (none and full take what the driver would take directly).
// What the driver gives elsewhere: at full opacity a coverage
// tile of varying values lerps the piece by the same kernel, by groups of
// all colours at once where the lanes have 128 or 256 bits, or by the element rule
// in the strips the kernel leaves to it.
void lerpCoverageTiles(const std::vector<ColourLerp>& colours, const DataChannel& coverage, float opacity,
                       const Rect& rect) {
  constexpr int kStep = 16;
  const bool anyWidth = Simd::lerpTakesAnyWidth();
  const bool groups = !anyWidth && Simd::laneBits() >= 128;
  // Every colour's cursors, moved from tile to tile.
  std::vector<DataChannel::TileReadOnly> as, bs;
  std::vector<DataChannel::TileReadWrite> ds;
  std::vector<TileLerp> tiles(groups ? colours.size() : 0);
  if (groups)
    for (const ColourLerp& c : colours) {
      as.emplace_back(*c.base);
      bs.emplace_back(*c.effect);
      ds.emplace_back(*c.dst);
    }
  coverage.forEachTileOf(rect, [&](uint32_t tile, const Rect& whole, const Rect& piece) {
    if (piece.isEmpty()) return;
    const DataChannel::TileReadOnly m(coverage, tile);
    // A whole tile may be shared or filled; a part of one is lerped like
    // any other piece (a uniform tile holds its value in every element).
    if (piece == whole && m.uniformState() != 0) {
      if (!takeUniformOperand(colours, m, tile, whole))
        for (const ColourLerp& c : colours) runIpol3(*c.dst, *c.base, *c.effect, coverage, opacity, piece);
      return;
    }
    const uint16_t* pm = m.as<uint16_t>();
    if (groups) {
      // A piece of a whole tile writes every element: a shared output
      // tile is then replaced without copying what it held.
      using Tavro::DataStorage::TileGrid::kTileSize;
      const bool everyElement = piece == whole && whole.width() == kTileSize && whole.height() == kTileSize;
      const uint32_t flags = everyElement ? DataChannel::TileReadWrite::kOverwrite : 0u;
      for (size_t i = 0; i < colours.size(); ++i) {
        as[i].switchTo(tile);
        bs[i].switchTo(tile);
        ds[i].switchTo(tile, flags);
        tiles[i] = TileLerp{ds[i].as<uint8_t>(), as[i].as<uint8_t>(), bs[i].as<uint8_t>()};
      }
      lerpGroups(tiles.data(), tiles.size(), pm, piece.left - whole.left, piece.top - whole.top,
                 piece.right - whole.left, piece.bottom - whole.top);
      return;
    }
    // Tiles start at multiples of 16, so the cut is the same in the tile.
    const int l = anyWidth ? piece.left : std::min((piece.left + kStep - 1) / kStep * kStep, piece.right);
    const int r = anyWidth ? piece.right : std::max(piece.right / kStep * kStep, l);
    for (const ColourLerp& c : colours) {
      const DataChannel::TileReadOnly a(*c.base, tile), b(*c.effect, tile);
      DataChannel::TileReadWrite d(*c.dst, tile);
      uint8_t* pd = d.as<uint8_t>();
      const uint8_t* pa = a.as<uint8_t>();
      const uint8_t* pb = b.as<uint8_t>();
      lerpColumns(false, piece.left, piece.top, l, piece.bottom, pd, pa, pb, pm);
      lerpColumns(true, l, piece.top, r, piece.bottom, pd, pa, pb, pm);
      lerpColumns(false, r, piece.top, piece.right, piece.bottom, pd, pa, pb, pm);
    }
  });
}

// Whether the colours and the coverage take lerpCoverageTiles over rect.
bool coverageTilesFit(const std::vector<ColourLerp>& colours, const DataChannel& coverage, float opacity,
                      const Rect& rect) {
  using Tavro::DataStorage::kTypeU16;
  using Tavro::DataStorage::kTypeU8;
  if (opacity != 1.0f || coverage.type() != kTypeU16 || rect.left < 0 || rect.top < 0) return false;
  const auto sameGrid = [&](const DataChannel& ch) {
    return ch.width() == coverage.width() && ch.height() == coverage.height();
  };
  if (rect.right > coverage.width() || rect.bottom > coverage.height()) return false;
  for (const ColourLerp& c : colours)
    if (c.dst->type() != kTypeU8 || c.base->type() != kTypeU8 || c.effect->type() != kTypeU8 || !sameGrid(*c.dst) ||
        !sameGrid(*c.base) || !sameGrid(*c.effect) || c.dst == c.base || c.dst == c.effect || c.dst == &coverage)
      return false;
  return true;
}

void composeHistory(StrokeContext& ctx, const Rect& rect, float opacity) {
  const DataChannel& baseAlpha = *ctx.base->channel(DataStorage::kAlphaId);
  const DataChannel* effAlpha = ctx.effect->channel(DataStorage::kAlphaId);
  const bool effectHasColour = !colourIds(*ctx.effect).empty();
  const DataChannel& effWeight = (effAlpha && effectHasColour) ? *effAlpha : *ctx.fullAlpha;
  for (int id : colourIds(*ctx.output)) {
    const DataChannel* effCh = ctx.effect->channel(id);
    if (!effCh) continue;
    DataChannel& dst = *ctx.output->writableChannel(id);
    auto op =
        Tavro::DataStorage::createIpol5(dst.type(), ctx.base->channel(id)->type(), effCh->type(), ctx.coverage->type());
    if (!op) continue;
    op->setOpacity(opacity);
    Tavro::DataStorage::ProcessTarget target{dst, Tavro::Detail::Region()};
    target.region = rect;
    Tavro::DataStorage::applyToPlanes5(*op, target, {*ctx.base->channel(id), {}}, {baseAlpha, {}}, {*effCh, {}},
                                       {effWeight, {}}, {*ctx.coverage, {}});
  }
  if (ctx.lockFlags != kLockAlpha)
    runIpol3(*ctx.output->writableChannel(DataStorage::kAlphaId), baseAlpha, effAlpha ? *effAlpha : *ctx.fullAlpha,
             *ctx.coverage, opacity, rect);
}

void composeNormal(StrokeContext& ctx, const Rect& rect, float opacity) {
  const DataChannel& baseAlpha = *ctx.base->channel(DataStorage::kAlphaId);
  const DataChannel* effAlpha = ctx.effect->channel(DataStorage::kAlphaId);
  const bool effectHasColour = !colourIds(*ctx.effect).empty();
  // Effect alpha times coverage goes into a channel of its own: the shared
  // full-alpha channel must keep standing for full alpha for later strokes.
  DataChannel weighted;
  const DataChannel* sourceAlpha = ctx.coverage;
  if (effAlpha && effectHasColour) {
    weighted = DataChannel(ctx.coverage->size(), effAlpha->type());
    auto mul = Tavro::DataStorage::createMul(weighted.type(), effAlpha->type(), ctx.coverage->type());
    if (mul) {
      ChannelTarget target;
      target.channel = &weighted;
      target.region = rect;
      Tavro::DataStorage::applyToChannels2(mul.get(), target, {effAlpha}, {ctx.coverage});
      sourceAlpha = &weighted;
    }
  }
  for (int id : colourIds(*ctx.output)) {
    const DataChannel* effCh = ctx.effect->channel(id);
    if (!effCh) continue;
    DataChannel& dst = *ctx.output->writableChannel(id);
    const DataChannel& baseCh = *ctx.base->channel(id);
    auto op = Tavro::DataStorage::createBlend(dst.type(), baseCh.type(), baseAlpha.type(), effCh->type(),
                                              sourceAlpha->type());
    if (!op) continue;
    op->setOpacity(opacity);
    Tavro::DataStorage::ProcessTarget target{dst, Tavro::Detail::Region()};
    target.region = rect;
    Tavro::DataStorage::applyToPlanes4(*op, target, {baseCh, {}}, {baseAlpha, {}}, {*effCh, {}}, {*sourceAlpha, {}});
  }
  if (ctx.lockFlags != kLockAlpha) {
    DataChannel& dst = *ctx.output->writableChannel(DataStorage::kAlphaId);
    auto op = Tavro::DataStorage::createAlphaBlend(dst.type(), baseAlpha.type(), sourceAlpha->type());
    if (!op) return;
    op->setOpacity(opacity);
    ChannelTarget target;
    target.channel = &dst;
    target.region = rect;
    Tavro::DataStorage::applyToChannels2(op.get(), target, {&baseAlpha}, {sourceAlpha});
  }
}
}  // namespace

std::vector<std::vector<float>> makeBlurKernels(int radius) {
  std::vector<std::vector<float>> kernels(kKernelCount + 1);
  for (int k = 1; k <= kKernelCount; ++k) {
    const double sigma = double(k) * (double(radius) / 10.0) / double(kKernelCount);
    Tavro::DataStorage::gaussianKernel(kernels[size_t(k)], kKernelMaxLength, float(sigma));
  }
  return kernels;
}

void markChangedPixels(const DataChannel& previous, const DataChannel& current, const Rect& rect,
                       std::vector<uint8_t>& changed) {
  const auto a = readWindow<uint16_t>(previous, rect);
  const auto b = readWindow<uint16_t>(current, rect);
  changed.resize(a.size());
  for (size_t i = 0; i < a.size(); ++i) changed[i] = a[i] != b[i] ? 1 : 0;
}

template <class T>
void blurByCoverage(const std::vector<std::vector<float>>& kernels, const Rect& srcRect, const T* src, const Rect& rect,
                    T* effect, const uint16_t* coverage, const uint8_t* changed, const T* srcAlpha,
                    const T* blurredAlpha) {
  const float max = SampleMax<T>::value;
  const int sw = srcRect.width();
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const size_t k = size_t(y - rect.top) * size_t(rect.width()) + size_t(x - rect.left);
      const uint32_t c = coverage[k];
      if (!changed[k] || c < kCoverageStep) continue;
      const uint32_t level = c / kCoverageStep;
      if (level >= kernels.size() || kernels[level].empty()) continue;
      const std::vector<float>& w = kernels[level];
      const int h = int(w.size()) / 2;
      float a = 0.0f;
      if (srcAlpha && blurredAlpha) {
        a = float(blurredAlpha[k]);
        if (a == 0.0f) continue;
      }
      float S = 0.0f, Z = 0.0f;
      for (int dy = -h; dy <= h; ++dy) {
        const int sy = y + dy;
        if (sy < srcRect.top || sy >= srcRect.bottom) continue;
        for (int dx = -h; dx <= h; ++dx) {
          const int sx = x + dx;
          if (sx < srcRect.left || sx >= srcRect.right) continue;
          const size_t s = size_t(sy - srcRect.top) * size_t(sw) + size_t(sx - srcRect.left);
          const float ww = w[size_t(dy + h)] * w[size_t(dx + h)];
          if (srcAlpha && blurredAlpha)
            S += ww * (float(srcAlpha[s]) / max) * float(src[s]);
          else
            S += ww * float(src[s]);
          Z += ww;
        }
      }
      if (Z == 0.0f) Z = 1.0f;
      if (srcAlpha && blurredAlpha) {
        const float v = S / Z * max / a;
        if constexpr (std::is_same_v<T, float>)
          effect[k] = std::clamp(v, 0.0f, 1.0f);
        else
          effect[k] = storeRounded<T>(v);
      } else {
        effect[k] = storeRounded<T>(S / Z);
      }
    }
}

template void blurByCoverage<uint8_t>(const std::vector<std::vector<float>>&, const Rect&, const uint8_t*, const Rect&,
                                      uint8_t*, const uint16_t*, const uint8_t*, const uint8_t*, const uint8_t*);
template void blurByCoverage<uint16_t>(const std::vector<std::vector<float>>&, const Rect&, const uint16_t*,
                                       const Rect&, uint16_t*, const uint16_t*, const uint8_t*, const uint16_t*,
                                       const uint16_t*);
template void blurByCoverage<float>(const std::vector<std::vector<float>>&, const Rect&, const float*, const Rect&,
                                    float*, const uint16_t*, const uint8_t*, const float*, const float*);

void composeStrokeRegion(StrokeContext& ctx, int32_t strokeId, const Rect& rectIn) {
  if (!ctx.output || !ctx.base || !ctx.effect || !ctx.coverage) return;
  const Rect rect = rectIn.intersected(ctx.imageRect);
  if (rect.isEmpty()) return;
  const StrokeParams params = ctx.strokeParams(strokeId);
  const int tool = params.value(kKeyTool, 0).toInt();
  const float opacity = params.contains(kKeyOpacity) ? params.value(kKeyOpacity).toFloat() : 1.0f;

  if (tool == kToolBlur) {
    const int radius = params.value(kKeyBlurRadius, 0).toInt();
    if (radius <= 0 || !ctx.previousCoverage) return;
    switch (ctx.output->colorChannelType()) {
    case Tavro::DataStorage::kTypeU8: composeBlur<uint8_t>(ctx, rect, radius); break;
    case Tavro::DataStorage::kTypeU16: composeBlur<uint16_t>(ctx, rect, radius); break;
    case Tavro::DataStorage::kTypeF32: composeBlur<float>(ctx, rect, radius); break;
    default: break;
    }
    return;
  }

  const bool usableAlpha = ctx.documentHasAlpha && !ctx.documentAlphaUniform &&
                           ctx.base->channel(DataStorage::kAlphaId) && ctx.output->channel(DataStorage::kAlphaId);
  if (!usableAlpha) {
    std::vector<ColourLerp> colours;
    for (int id : colourIds(*ctx.output)) {
      const DataChannel* baseCh = ctx.base->channel(id);
      const DataChannel* effCh = ctx.effect->channel(id);
      if (baseCh && effCh) colours.push_back({ctx.output->writableChannel(id), baseCh, effCh});
    }
    if (coverageTilesFit(colours, *ctx.coverage, opacity, rect)) {
      lerpCoverageTiles(colours, *ctx.coverage, opacity, rect);
      return;
    }
    for (int id : colourIds(*ctx.output)) {
      const DataChannel* baseCh = ctx.base->channel(id);
      const DataChannel* effCh = ctx.effect->channel(id);
      if (!baseCh || !effCh) continue;
      DataChannel& dst = *ctx.output->writableChannel(id);
      const bool integers = integerType(dst.type()) && integerType(baseCh->type()) && integerType(effCh->type());
      // All-8-bit colours under an integer coverage take lane groups at any
      // width where the lerp takes any width (lerpTakesAnyWidth): cutting
      // would only visit the side tiles twice. Below that the blend takes
      // its lanes only for pieces as wide as a multiple of 16, and an uncut
      // rectangle would run its element loop almost everywhere.
      const bool anyWidth = Tavro::DataStorage::Simd::lerpTakesAnyWidth() &&
                            dst.type() == Tavro::DataStorage::kTypeU8 &&
                            baseCh->type() == Tavro::DataStorage::kTypeU8 &&
                            effCh->type() == Tavro::DataStorage::kTypeU8 && integerType(ctx.coverage->type());
      for (const Rect& part : kernelColumns(rect, integers && !anyWidth))
        runIpol3(dst, *baseCh, *effCh, *ctx.coverage, opacity, part);
    }
    return;
  }
  if (!ctx.fullAlpha) return;
  const bool restoreClone = tool == kToolClone && params.value(kKeyCloneRestore, false).toBool();
  if (tool == kToolHistory || restoreClone)
    composeHistory(ctx, rect, opacity);
  else
    composeNormal(ctx, rect, opacity);
}

}  // namespace Tavro::Document::Filters
