#include "retouch/kernels/ToneMask.h"

#include "core/StageWeights.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/kernels/TileJob.h"
#include "retouch/kernels/ToneScan.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorExchange.h"
#include "core/VectorLanes.h"
#include "storage/TileGrid.h"

#include <QtGlobal>
#include <algorithm>

#include <cmath>
#include <functional>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeF64;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {
constexpr double kPiD = 3.141592653589793;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kGreyAutoTone = 0.78431374f;  // 200 / 255

bool colourSet(uint32_t c) {
  return c >= 0x1000000u;
}

// The least float whose double is not below v: a float is below v exactly
// when it is below this.
float firstFloatNotBelow(double v) {
  const float f = float(v);
  return double(f) < v ? std::nextafter(f, INFINITY) : f;
}

template <class T>
void makeLumTile(const DataChannel::TileReadOnly& src, uint8_t* out, const Rect& part, const std::vector<float>& tones,
                 float k, float latitude) {
  const T* p = src.as<T>();
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) {
      const int i = elementInTile(x, y);
      const float v = float(fraction<T>(p[i]));
      float maskVal = 0.0f;
      for (float c : tones) {
        float m = std::exp(-k * std::fabs(v - c));
        if (m < 1.0f - latitude) m = 0.0f;
        maskVal = std::max(maskVal, m);
      }
      out[i] = storeRounded<uint8_t>(255.0f * maskVal);
    }
}

}  // namespace

MaskShape maskShapeOf(const ToneMaskParams& p) {
  MaskShape s;
  s.fuzziness = (2.0f - p.kMFu) * (p.kMAu == 1 ? 0.7f : 1.0f);
  s.latitude = std::sqrt(p.kMLa);
  s.feather = p.kMFe;
  const float m = 3.0f * s.feather;
  s.margin = int(m + (m >= 0.0f ? 0.5f : -0.5f));
  // The feather's blur reads this far past the rectangle; a smaller margin
  // would let a part's mask differ from the whole image's at its border.
  if (s.feather > 0.0f) s.margin = std::max(s.margin, blurReach(s.feather).before);
  return s;
}

ToneColour toneOfColour(uint32_t argb) {
  const float r = float((argb >> 16) & 255) / 255.0f;
  const float g = float((argb >> 8) & 255) / 255.0f;
  const float b = float(argb & 255) / 255.0f;
  ToneColour c;
  rgbToHsi(&c.hue, &c.saturation, &c.intensity, r, g, b);
  return c;
}

ToneColour toneOfColour(uint32_t argb, const CMM::ProfilePtr& profile) {
  if (!profile || profile == DataStorage::ColorExchange::defaultProfile(2)) return toneOfColour(argb);
  DataStorage::ColorExchange picked(2), inImage(2);
  picked.components[0] = float((argb >> 16) & 255) / 255.0f;
  picked.components[1] = float((argb >> 8) & 255) / 255.0f;
  picked.components[2] = float(argb & 255) / 255.0f;
  inImage.profile = profile;
  picked.convertTo(inImage);
  auto unit = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
  ToneColour c;
  rgbToHsi(&c.hue, &c.saturation, &c.intensity, unit(inImage.components[0]), unit(inImage.components[1]),
           unit(inImage.components[2]));
  return c;
}

float greyOfColour(uint32_t argb, const CMM::ProfilePtr& profile) {
  const float r = float((argb >> 16) & 255), g = float((argb >> 8) & 255), b = float(argb & 255);
  if (!profile || profile->colorSpace != CMM::kSigGray || profile == DataStorage::ColorExchange::defaultProfile(1))
    return (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f;
  DataStorage::ColorExchange picked(2), inImage(1);
  picked.components[0] = r / 255.0f;
  picked.components[1] = g / 255.0f;
  picked.components[2] = b / 255.0f;
  inImage.profile = profile;
  picked.convertTo(inImage);
  return std::min(1.0f, std::max(0.0f, inImage.components[0]));
}

float toneMembership(float H, float S, float I, const std::vector<ToneColour>& tones, float k, float latitude) {
  return ToneMembership(tones, k, latitude)(H, S, I);
}

ToneMembership::ToneMembership(const std::vector<ToneColour>& tones, float k, float latitude)
    : m_tones(tones), m_k(k), m_latitude(latitude) {
  const float least = 1.0f - latitude;
  if (k > 0.0f && least > 0.0f) {
    // A thousandth below the exponent of 1 - latitude: thousands of ulps
    // more than the exponential's error, so it surely lands under.
    m_cut = true;
    m_below = std::log(double(least)) - 1e-3;
    m_belowF = firstFloatNotBelow(m_below);
  }
  // The four-lane bound is worked out for tones of the HSI scale; a tone
  // outside it is always formed in full.
  m_laneCut = m_cut;
  for (const ToneColour& t : tones) {
    const bool usual = t.saturation >= 0.0f && t.saturation <= 1.0f && std::isfinite(t.intensity) && t.hue >= -8.0f &&
                       t.hue <= 8.0f;
    m_laneCut = m_laneCut && usual;
    m_lanes.push_back(
        LaneTone{t.saturation, t.intensity, float(std::cos(double(t.hue))), float(std::sin(double(t.hue)))});
  }
}

float ToneMembership::operator()(float H, float S, float I) const {
  if (H < 0.0f) return 0.0f;
  const float k = m_k;
  float maskVal = 0.0f;
  for (const ToneColour& t : m_tones) {
    const float ds = S - t.saturation, di = I - t.intensity;
    if (m_cut) {
      // The spacing is this plus a term that is never negative, and rounding
      // keeps that order; with k > 0 the exponent can only be lower still.
      const float least = 0.12f * (ds * ds) + 0.3f * (di * di);
      if (double(-k * least) < m_below) continue;
    }
    float dh = std::fabs(H - t.hue);
    if (!(double(dh) < kPiD)) dh = kTwoPiF - dh;
    // Rounding can take the radicand a hair below zero for equal colours.
    const float radicand = std::max(S + t.saturation - 2.0f * std::sqrt(S * t.saturation) * std::cos(dh), 0.0f);
    const float spacing = 8.5f * std::sqrt(radicand) + 0.12f * (ds * ds) + 0.3f * (di * di);
    float m = std::exp(-k * spacing);
    if (m < 1.0f - m_latitude) m = 0.0f;
    maskVal = std::max(maskVal, m);
  }
  return maskVal;
}

namespace {
namespace Simd = DataStorage::Simd;
const Simd::LaneKernelOf<256> kToneMayCount("tone mask: pixels that may count");
const Simd::LaneKernelOf<256> kToneMemberships("tone mask: memberships");
}  // namespace

// The lane forms of the membership: every lane with the single-precision
// operations of the scalar form, in the same order.
struct ToneLanes {
  // mayCount4 on N pixels.
  template <int N>
  TAVRO_LANES static inline int mayCount(const ToneMembership& tm, const float* saturation, const float* intensity,
                                         const float* cosine, const float* side) {
    using F = Simd::Floats<N>;
    constexpr int kAll = (1 << N) - 1;
    const F zero = F::zero(), one = F::splat(1.0f);
    const F sd = F::load(side);
    const auto grey = sd == zero;
    if (!tm.m_laneCut) return grey.bits() ^ kAll;
    const F S = F::load(saturation), I = F::load(intensity), c = F::load(cosine);
    // The bound holds for saturations of the HSI scale and cosines that are
    // numbers (the clamp keeps them within -1..1).
    const auto usual = (S >= zero) & (S <= one) & ordered(c, c);
    // cos(hue - tone hue) from the hue's cosine and sine, the sine being
    // ±√((1 - c)(1 + c)) by the side, without forming the hue: the float
    // cosine of the float hue difference is within a few millionths of it.
    const F sine = sd * sqrt((one - c) * (one + c));
    // The radicand is then known to a few millionths; taken this much lower
    // it is surely no more than the one formed, and so is every later step,
    // since each rounds monotonically and uses the same ds and di.
    const F slack = F::splat(1e-3f), two = F::splat(2.0f);
    const F kSpread = F::splat(8.5f), kS = F::splat(0.12f), kI = F::splat(0.3f);
    const F minusK = F::splat(-tm.m_k), below = F::splat(tm.m_belowF);
    auto cut = Simd::Mask<N>::first(N);
    for (const ToneMembership::LaneTone& t : tm.m_lanes) {
      const F ts = F::splat(t.saturation);
      const F cosDh = c * F::splat(t.cosine) + sine * F::splat(t.sine);
      const F root = sqrt(S * ts);
      const F radicand = S + ts - two * root * cosDh;
      const F low = max(zero, radicand - slack);
      const F ds = S - ts, di = I - F::splat(t.intensity);
      const F bound = kSpread * sqrt(low) + kS * (ds * ds) + kI * (di * di);
      cut = cut & (minusK * bound < below);
    }
    return (grey | (usual & cut)).bits() ^ kAll;
  }

  // four on N pixels.
  template <int N>
  TAVRO_LANES static inline Simd::Floats<N> memberships(const ToneMembership& tm, Simd::Floats<N> H, Simd::Floats<N> S,
                                                        Simd::Floats<N> I, int lanes) {
    using F = Simd::Floats<N>;
    const F zero = F::zero(), two = F::splat(2.0f);
    const F minusK = F::splat(-tm.m_k), least = F::splat(1.0f - tm.m_latitude), below = F::splat(tm.m_belowF);
    const F kSpread = F::splat(8.5f), kS = F::splat(0.12f), kI = F::splat(0.3f);
    // The floats under the double π are those under the float just above it.
    const F pi = F::splat(firstFloatNotBelow(kPiD)), twoPi = F::splat(kTwoPiF);
    F maskVal = zero;
    float dhs[N], cosines[N], exponents[N], values[N];
    for (const ToneColour& t : tm.m_tones) {
      const F ts = F::splat(t.saturation);
      const F ds = S - ts, di = I - F::splat(t.intensity);
      const F ds2 = kS * (ds * ds), di2 = kI * (di * di);
      int use = lanes;
      if (tm.m_cut) use &= ~(minusK * (ds2 + di2) < below).bits();
      if (!use) continue;
      F dh = abs(H - F::splat(t.hue));
      dh = select(dh < pi, dh, twoPi - dh);
      dh.store(dhs);
      for (int l = 0; l < N; ++l) cosines[l] = (use >> l) & 1 ? std::cos(dhs[l]) : 0.0f;
      const F product = two * sqrt(S * ts) * F::load(cosines);
      F radicand = S + ts - product;
      // Picks as std::max(radicand, 0) does, the sign of a zero included.
      radicand = select(radicand < zero, zero, radicand);
      const F spacing = kSpread * sqrt(radicand) + ds2 + di2;
      (minusK * spacing).store(exponents);
      for (int l = 0; l < N; ++l) values[l] = (use >> l) & 1 ? std::exp(exponents[l]) : 0.0f;
      F m = F::load(values);
      m = select(m < least, zero, m);
      maskVal = max(maskVal, m);
    }
    return maskVal;
  }

  // mayCountRow N pixels at a time, the rest four at a time.
  template <int N>
  TAVRO_LANES static inline int row(const ToneMembership& tm, const float* saturation, const float* intensity,
                                    const float* cosine, const float* side, int first, int n, int* at) {
    int count = 0, k = 0;
    auto append = [&](int bits, int i) TAVRO_LANES {
      while (bits) {
        at[count++] = i + __builtin_ctz(unsigned(bits));
        bits &= bits - 1;
      }
    };
    for (; k + N <= n; k += N) {
      const int i = first + k;
      append(mayCount<N>(tm, saturation + i, intensity + i, cosine + i, side + i), i);
    }
    for (; k < n; k += 4) {
      const int i = first + k;
      append(mayCount<4>(tm, saturation + i, intensity + i, cosine + i, side + i) & ((1 << std::min(4, n - k)) - 1), i);
    }
    return count;
  }

  // many N pixels at a time, the rest four at a time.
  template <int N>
  TAVRO_LANES static inline void many(const ToneMembership& tm, const float* hue, const float* saturation,
                                      const float* intensity, const int* at, int count, float* out) {
    using F = Simd::Floats<N>;
    int j = 0;
    for (; j + N <= count; j += N)
      memberships<N>(tm, F::load(hue + j), F::gather(saturation, at + j), F::gather(intensity, at + j), (1 << N) - 1)
          .store(out + j);
    for (; j < count; j += 4) {
      const int m = std::min(4, count - j);
      float H[4] = {}, S[4] = {}, I[4] = {}, value[4];
      for (int l = 0; l < m; ++l) H[l] = hue[j + l], S[l] = saturation[at[j + l]], I[l] = intensity[at[j + l]];
      tm.four(H, S, I, (1 << m) - 1, value);
      std::copy(value, value + m, out + j);
    }
  }
};

int ToneMembership::mayCount4(const float* saturation, const float* intensity, const float* cosine,
                              const float* side) const {
  return ToneLanes::mayCount<4>(*this, saturation, intensity, cosine, side);
}

void ToneMembership::four(const float* hue, const float* saturation, const float* intensity, int lanes,
                          float* out) const {
  using F = Simd::Floats<4>;
  ToneLanes::memberships<4>(*this, F::load(hue), F::load(saturation), F::load(intensity), lanes).store(out);
}

int ToneMembership::mayCountRow(const float* saturation, const float* intensity, const float* cosine, const float* side,
                                int first, int n, int* at) const {
  return Simd::runLanes(kToneMayCount, [=](auto w) TAVRO_LANES {
    return ToneLanes::row<w.kCount>(*this, saturation, intensity, cosine, side, first, n, at);
  });
}

void ToneMembership::many(const float* hue, const float* saturation, const float* intensity, const int* at, int count,
                          float* out) const {
  Simd::runLanes(kToneMemberships, [=](auto w) TAVRO_LANES {
    ToneLanes::many<w.kCount>(*this, hue, saturation, intensity, at, count, out);
    return 0;
  });
}

namespace {

// The tones (colour) or lightnesses (grey) the mask is made for: the
// chosen colours, or the automatic tone of the cache or of a scan of the
// whole source; false when the scan was cancelled.
bool maskTargets(BriselGPUFilter* gpu, const s_briselPrecalc* cache, const ToneMaskParams& params,
                 const PixelPlane& source, const PixelPlane& hsiOrSource, std::vector<ToneColour>& tones,
                 std::vector<float>& lums, const std::function<void()>& beginScan, ProgressData* progress) {
  const bool grey = (source.channelMask() & kColourChannels) == kGreyOnly;
  const bool automatic = params.kMAu == 1;
  const uint32_t colours[3] = {params.kMC1, params.kMC2, params.kMC3};
  if (grey) {
    if (automatic) {
      lums.push_back(kGreyAutoTone);
    } else {
      for (uint32_t c : colours)
        if (colourSet(c)) lums.push_back(greyOfColour(c, source.profile()));
    }
  } else if (!automatic) {
    for (uint32_t c : colours)
      if (colourSet(c)) tones.push_back(toneOfColour(c, source.profile()));
  } else if (cache) {
    tones.push_back(cache->autoTone);
  } else {
    beginScan();
    if (gpu) {
      float found[3];
      if (!gpu->scanAuto(source, found, Point(0, 0), Point(source.width(), source.height()), progress)) return false;
      tones.push_back(ToneColour{found[0], found[1], found[2]});
    } else {
      tones.push_back(ScanAuto_PP(hsiOrSource, Rect(0, 0, hsiOrSource.width(), hsiOrSource.height()), progress));
    }
    if (isCancelled(progress)) return false;
  }
  return true;
}

// The membership of each pixel of work in the tones, tile by tile.
void makeColourMask(const PixelPlane& hsiOrSource, DataChannel& working, const Rect& work,
                    const std::vector<ToneColour>& tones, const MaskShape& shape, ProgressData* progress) {
  const ToneMembership membership(tones, shape.fuzziness, shape.latitude);
  forEachTileParallel(work, progress, [&]() {
    return [&, tiles = HsiTiles(hsiOrSource), w = DataChannel::TileReadWrite(working)](int tx, int ty,
                                                                                       const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(working, tx, ty);
      tiles.loadDeferred(tx, ty, part);
      enterToWrite(w, t, part);
      const float* S = tiles.saturation();
      const float* I = tiles.intensity();
      uint8_t* out = w.as<uint8_t>();
      if (!tiles.formed()) {
        const float* H = tiles.hue();
        for (int y = part.top; y < part.bottom; ++y)
          for (int x = part.left; x < part.right; ++x) {
            const int i = elementInTile(x, y);
            out[i] = storeRounded<uint8_t>(255.0f * membership(H[i], S[i], I[i]));
          }
        return;
      }
      // Formed from RGB: pixels too far from every tone are 0 without
      // their arc cosine, cosine and exponential.
      const float* C = tiles.cosine();
      const float* side = tiles.side();
      // The pixels that may count, in order: their hues, then their
      // memberships, go many at a time with every lane in use.
      const int n = part.width();
      int at[DataStorage::Detail::kTileElements];
      int count = 0;
      for (int y = part.top; y < part.bottom; ++y) {
        const int row = elementInTile(part.left, y);
        std::fill(out + row, out + row + n, uint8_t(0));
        count += membership.mayCountRow(S, I, C, side, row, n, at + count);
      }
      float hues[DataStorage::Detail::kTileElements], values[DataStorage::Detail::kTileElements];
      huesAt(C, side, at, count, hues);
      membership.many(hues, S, I, at, count, values);
      for (int j = 0; j < count; ++j) out[at[j]] = storeRounded<uint8_t>(255.0f * values[j]);
    };
  });
}

// The membership of each pixel of work in the lightnesses, tile by tile.
void makeGreyMask(const PixelPlane& source, DataChannel& working, const Rect& work, const std::vector<float>& lums,
                  const MaskShape& shape, ProgressData* progress) {
  const DataChannel* g = source.channel(kChannelGrey);
  const int type = g->type();
  forEachTileParallel(work, progress, [&]() {
    return [&, rg = DataChannel::TileReadOnly(g), w = DataChannel::TileReadWrite(working)](int tx, int ty,
                                                                                           const Rect& part) mutable {
      if (part.isEmpty() || type < kTypeF64 || type > kTypeU8) return;
      const uint32_t t = tileNumber(working, tx, ty);
      rg.switchTo(t);
      enterToWrite(w, t, part);
      uint8_t* out = w.as<uint8_t>();
      switch (type) {
      case kTypeU8: makeLumTile<uint8_t>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
      case kTypeU16: makeLumTile<uint16_t>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
      case kTypeF32: makeLumTile<float>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
      case kTypeF64: makeLumTile<double>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
      }
    };
  });
}

// The unblurred mask over work, on the device where there is one; false
// when the device failed or was cancelled.
bool makeMask(BriselGPUFilter* gpu, const PixelPlane& source, const PixelPlane& hsiOrSource, DataChannel& working,
              const Rect& work, const std::vector<ToneColour>& tones, const std::vector<float>& lums,
              const MaskShape& shape, bool automatic, ProgressData* progress) {
  const bool grey = (source.channelMask() & kColourChannels) == kGreyOnly;
  if (!grey && automatic && tones[0].hue == 0.0f && tones[0].saturation == 0.0f && tones[0].intensity == 0.0f) {
    working.fill(work, nullptr);
    // One step for the whole area, so the share is used up.
    passShare(progress);
  } else if (gpu && !grey) {
    std::vector<float> triples;
    for (const ToneColour& t : tones) triples.insert(triples.end(), {t.hue, t.saturation, t.intensity});
    return gpu->makeMask(source, working, triples, work.topLeft(), Point(work.right, work.bottom), progress,
                         shape.fuzziness, shape.latitude);
  } else if (gpu) {
    return gpu->makeMaskLum(*source.channel(kChannelGrey), working, lums, work.topLeft(),
                            Point(work.right, work.bottom), progress, shape.fuzziness, shape.latitude);
  } else if (!grey) {
    makeColourMask(hsiOrSource, working, work, tones, shape, progress);
  } else {
    makeGreyMask(source, working, work, lums, shape, progress);
  }
  return true;
}

// The mask blurred into mask over rect; false when cancelled.
bool featherMask(BriselGPUFilter* gpu, DataChannel& working, DataChannel& mask, const Rect& rect, float feather,
                 ProgressData* progress) {
  if (gpu) return gpu->blurChannel(working, mask, rect, progress, feather);
  if (rect.contains(mask.bounds())) {
    // The blur rewrites the whole mask: in place, each tile of the
    // unblurred one goes as it is read, so the two are not held at once.
    blurChannel(working, working, feather, feather, rect, mask.bounds(), progress, true);
    if (isCancelled(progress)) return false;
    mask = std::move(working);
  } else {
    blurChannel(working, mask, feather, feather, rect, mask.bounds(), progress, true);
  }
  return true;
}

// The blurred mask cleared where the source is transparent.
void clipToAlpha(const DataChannel* alpha, DataChannel& mask, const Rect& rect, ProgressData* progress) {
  const int type = alpha->type();
  forEachTileParallel(rect, progress, [&]() {
    return [&, ra = DataChannel::TileReadOnly(alpha), w = DataChannel::TileReadWrite(mask)](int tx, int ty,
                                                                                            const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(mask, tx, ty);
      if (alpha->isTileUniform(t)) {
        double zero = 0.0;
        uint8_t value[8] = {};
        alpha->tileValue(t, value);
        if (std::memcmp(value, &zero, alpha->elementSize()) == 0) {
          mask.fillTile(t, nullptr);
          return;
        }
      }
      ra.switchTo(t), w.switchTo(t);
      uint8_t* out = w.as<uint8_t>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          bool zero = false;
          if (type == kTypeU8)
            zero = ra.as<uint8_t>()[i] == 0;
          else if (type == kTypeU16)
            zero = ra.as<uint16_t>()[i] == 0;
          else if (type == kTypeF32)
            zero = ra.as<float>()[i] == 0.0f;
          if (zero) out[i] = 0;
        }
      w.release();
    };
  });
}

}  // namespace

bool BriselMasking(BriselGPUFilter* gpu, const Point& topLeft, const Point& bottomRight, const s_briselPrecalc* cache,
                   const PixelPlane& hsi, const PixelPlane& source, const ToneMaskParams& params, DataChannel& mask,
                   ProgressData* progress, QString& /*error*/) {
  const Rect rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  if (isManualWithoutColours(params)) {
    const uint8_t full = 255;
    mask.fill(rect, &full);
    return true;
  }
  qWarning("BriselMasking() started, %s GPU", gpu ? "use" : "no");
  const MaskShape shape = maskShapeOf(params);
  const bool grey = (source.channelMask() & kColourChannels) == kGreyOnly;
  const bool automatic = params.kMAu == 1;
  const DataChannel* alpha = source.channel(kChannelAlpha);
  const bool clip = alpha && !alpha->isUniform(nullptr) && shape.feather > 0.0f;

  ProgressData::RangeScope scope(progress);
  DataStorage::StageWeights weights;
  weights.add(QStringLiteral("scan"), !grey && automatic && !cache ? 1.0 : 0.0);
  weights.add(QStringLiteral("make"), 1.0);
  weights.add(QStringLiteral("blur"), shape.feather > 0.0f ? 1.0 : 0.0);
  weights.add(QStringLiteral("clip"), clip ? 0.5 : 0.0);
  auto begin = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QString::fromLatin1(name)));
  };
  auto cancelled = []() {
    qWarning("BriselMasking() canceled");
    return false;
  };

  // Without an HSI plane the scan and the mask form it from the source tile
  // by tile, the same values without three whole float planes.
  const PixelPlane& hsiOrSource = HsiTiles::isHsiPlane(hsi) ? hsi : source;

  Rect work(rect.left - shape.margin, rect.top - shape.margin, rect.right + shape.margin, rect.bottom + shape.margin);
  if (!work.isEmpty()) work = work.intersected(Rect(0, 0, source.width(), source.height()));
  DataChannel working(mask);

  std::vector<ToneColour> tones;
  std::vector<float> lums;
  if (!maskTargets(
          gpu, cache, params, source, hsiOrSource, tones, lums, [&] { begin("scan"); }, progress))
    return cancelled();

  StageClock::mark("mask scanned");
  begin("make");
  if (!makeMask(gpu, source, hsiOrSource, working, work, tones, lums, shape, automatic, progress)) return cancelled();
  if (isCancelled(progress)) return cancelled();

  StageClock::mark("mask made");
  if (shape.feather <= 0.0f) {
    DataStorage::copy(mask, working, rect, rect.topLeft());
  } else {
    begin("blur");
    if (!featherMask(gpu, working, mask, rect, shape.feather, progress)) return cancelled();
    if (isCancelled(progress)) return cancelled();
    if (clip) {
      begin("clip");
      clipToAlpha(alpha, mask, rect, progress);
      if (isCancelled(progress)) return cancelled();
    }
  }
  qWarning("BriselMasking() finished");
  return true;
}

}  // namespace Tavro::Document::Filters
