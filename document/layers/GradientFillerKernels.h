#pragma once
// The row work of the gradient fill: a plain C++ form and one written over
// the lanes of core/VectorLanes.h, run at 128 or 256 bits as the lane
// width allows. The lane form runs, per pixel, the same IEEE operations in
// the same order as the plain one: no fused multiply-add, no reciprocal in
// place of a division, float where the plain form rounds to float. So every
// width writes the same samples, bit for bit; which one runs is a question
// of speed only.
//
// Where the widths could differ and do not:
// - float to integer: the plain form rounds half away (±0.5, truncation)
//   and clamps; the lane form clamps in float first (a NaN goes to 0, as
//   the plain form's !(r > 0) sends it) and then truncates, which gives the
//   same integer for every float.
// - the smoothstep weight rounds u to float, as the plain form does.
// - the weight's division by the segment's span: where the span is a power
//   of two, the lane form multiplies by its inverse, an exact number, and
//   so rounds the same quotient.
// - rounding half away: for a negative float the plain form's result is 0
//   whichever half it adds, so the lane form adds +0.5 to every sample and
//   lets the clamp take what lies below 0.
// - the dither offset (step − 5) / 5 × 0.4: the lane form multiplies by
//   0.2 instead of dividing by 5, which rounds to the same float for each
//   of the eleven steps.
// - a dithered channel between two stops of one integer value with bounded
//   weights (steadyWeights): the lane form stores the value, which the
//   plain form's mix, offset and rounding come back to.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/VectorLanes.h"

namespace Tavro::Document::Private::GradientKernels {

namespace Simd = Tavro::DataStorage::Simd;

// The lanes a fill's rows take: the plain form, 128 or 256 bits.
enum Level : int { kScalar = 0, k128 = 128, k256 = 256 };

// The widest lanes the lane width allows (DataStorage::Simd::laneBits(),
// held to 256 bits), noted in the fill's lane kernel record.
Level level();

// body(Width<N>()) at the lanes of lv, which is not the plain form.
template <class Body>
inline int atLevel(Level lv, Body&& body) {
  return Simd::runLanesAt<256>(int(lv), body);
}

// What a row of the gradient parameter needs: the start point, the
// direction D = E / L², L and the angle of D, all in the plane's pixels.
struct Geometry {
  int type = 0;
  double startX = 0.0, startY = 0.0;
  double dir0 = 0.0, dir1 = 0.0;
  double length = 0.0;
  double angle = 0.0;
  bool reverse = false;
};

constexpr double kTwoPi = 6.283185307179586;

inline double parameterAt(const Geometry& g, double x, double y) {
  const double dx = x - g.startX;
  const double dy = y - g.startY;
  const double along = dx * g.dir0 + dy * g.dir1;
  switch (g.type) {
  case 0: return along;
  case 1: return std::sqrt(dx * dx + dy * dy) / g.length;
  case 2: {
    double t = (std::atan2(dy, dx) - g.angle) / kTwoPi;
    if (t < 0.0) t += 1.0;
    return t;
  }
  case 3: return std::fabs(along);
  case 4: return std::fabs(along) + std::fabs(dx * g.dir1 - dy * g.dir0);
  default: return 0.0;
  }
}

// The lane form hoists the row's constant products (dy·D.y, dy·D.x, dy²):
// each is the same single rounding the plain form makes per pixel.
template <class W>
TAVRO_LANES inline int parameterRowLanes(W, const Geometry& g, double dy, int x0, int count, double* t) {
  using D = Simd::DoublesOf<W>;
  constexpr int M = W::kCount / 2;
  const int type = g.type;
  if (type != 0 && type != 1 && type != 3 && type != 4) return 0;
  const D sx = D::splat(g.startX), d0 = D::splat(g.dir0), d1 = D::splat(g.dir1);
  const D dyd1 = D::splat(dy * g.dir1), dyd0 = D::splat(dy * g.dir0), dyy = D::splat(dy * dy);
  const D len = D::splat(g.length), step = D::splat(double(M));
  D x = D::ramp(double(x0));
  int i = 0;
  for (; i + M <= count; i += M) {
    const D dx = x - sx;
    D r;
    switch (type) {
    case 0: r = dx * d0 + dyd1; break;
    case 1: r = sqrt(dx * dx + dyy) / len; break;
    case 3: r = abs(dx * d0 + dyd1); break;
    default: r = abs(dx * d0 + dyd1) + abs(dx * d1 - dyd0);
    }
    r.store(t + i);
    x = x + step;
  }
  return i;
}

// t of pixels x0 … x0 + count − 1 on row y, reversed when the gradient is.
inline void parameterRow(Level lv, const Geometry& g, int y, int x0, int count, double* t) {
  int i = 0;
  const double dy = double(y) - g.startY;
  if (lv != kScalar) i = atLevel(lv, [&](auto w) TAVRO_LANES { return parameterRowLanes(w, g, dy, x0, count, t); });
  for (; i < count; ++i) t[i] = parameterAt(g, double(x0 + i), double(y));
  if (g.reverse)
    for (i = 0; i < count; ++i) t[i] = 1.0 - t[i];
}

// to[k] = from[−k] for k < n: parameters read back from the mirror image
// of their pixels.
template <class Lanes, class Value>
TAVRO_LANES inline int mirroredLanes(const Value* from, int n, Value* to) {
  constexpr int M = sizeof(Lanes) / sizeof(Value);
  int k = 0;
  for (; k + M <= n; k += M) reversed(Lanes::load(from - k - (M - 1))).store(to + k);
  return k;
}

inline void mirrored(Level lv, const double* from, int n, double* to) {
  int k = 0;
  if (lv != kScalar)
    k = atLevel(lv, [&](auto w) TAVRO_LANES { return mirroredLanes<Simd::DoublesOf<decltype(w)>>(from, n, to); });
  for (; k < n; ++k) to[k] = from[-k];
}

inline void mirrored(Level lv, const uint64_t* from, int n, uint64_t* to) {
  int k = 0;
  if (lv != kScalar)
    k = atLevel(lv, [&](auto w) TAVRO_LANES { return mirroredLanes<Simd::LongsOf<decltype(w)>>(from, n, to); });
  for (; k < n; ++k) to[k] = from[-k];
}

// The mixing weight of one segment: u = (t − low) / span, then
// w = (1 − s)·u + SmoothStep(float u)·s. A span of 0 gives u = 0.
struct Weight {
  double low = 0.0;
  double span = 0.0;
  bool flat = false;
  double linear = 1.0;  // 1 − s
  double curved = 0.0;  // s
  // 1 / span where span is a power of two, else 0. Then both quotients are
  // the one rounding of the same number, so the vector forms multiply.
  double inverse = 0.0;
};

// The exact inverse of a span that is a power of two, or 0.
inline double exactInverse(double span) {
  if (!(span > 0.0) || !std::isfinite(span)) return 0.0;
  int e = 0;
  if (std::frexp(span, &e) != 0.5) return 0.0;
  return std::ldexp(1.0, 1 - e);
}

inline double weightAt(const Weight& k, double t) {
  const double u = k.flat ? 0.0 : (t - k.low) / k.span;
  const double linear = k.linear * u;
  const float x = float(u);
  const float a = x * x;
  const float b = 3.0f - 2.0f * x;
  const double curved = double(a * b) * k.curved;
  return linear + curved;
}

// Twice the doubles of a width a step, so that the float steps fill their
// lanes.
template <class W>
TAVRO_LANES inline int weightsLanes(W, const Weight& k, const double* t, int n, double* w) {
  using D = Simd::DoublesOf<W>;
  using F = typename W::F;
  constexpr int M = W::kCount / 2;
  const D low = D::splat(k.low), span = D::splat(k.span), inverse = D::splat(k.inverse);
  const D lin = D::splat(k.linear), cur = D::splat(k.curved);
  const F three = F::splat(3.0f), two = F::splat(2.0f);
  const bool exact = k.inverse != 0.0;
  auto u = [&](int i) TAVRO_LANES {
    if (k.flat) return D::zero();
    const D d = D::load(t + i) - low;
    return exact ? d * inverse : d / span;
  };
  int i = 0;
  for (; i + 2 * M <= n; i += 2 * M) {
    const D u0 = u(i), u1 = u(i + M);
    const F x = toFloats(u0, u1);
    const F s = x * x * (three - two * x);
    D s0, s1;
    toDoubles(s, s0, s1);
    (lin * u0 + s0 * cur).store(w + i);
    (lin * u1 + s1 * cur).store(w + i + M);
  }
  return i;
}

inline void weights(Level lv, const Weight& k, const double* t, int n, double* w) {
  int i = 0;
  if (lv != kScalar) i = atLevel(lv, [&](auto v) TAVRO_LANES { return weightsLanes(v, k, t, n, w); });
  for (; i < n; ++i) w[i] = weightAt(k, t[i]);
}

// One sample from the mixed value v: integers round half away from zero
// and clamp to the type's range, floats clamp to 0..1 in float precision.
template <class Sample>
inline Sample storeSample(double v) {
  if constexpr (std::is_integral_v<Sample>) {
    constexpr float full = float(std::numeric_limits<Sample>::max());
    const float f = float(v);
    const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
    if (!(r > 0.0f)) return 0;  // negatives and NaN
    if (r >= full) return Sample(std::numeric_limits<Sample>::max());
    return Sample(int32_t(r));
  } else {
    float f = float(v);
    if (!(f > 0.0f)) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    return Sample(f);
  }
}

// v = (1 − w)·low + w·high, plus the pixel's dither offset when given.
inline double mixAt(double w, double low, double high) {
  return (1.0 - w) * low + w * high;
}

// What a mix does with the values it mixes: only stores the samples, also
// keeps the values (before the dither offset), or takes the values given in
// place of the weights.
enum MixValues : int { kMixOnly = 0, kMixKeep = 1, kMixGiven = 2 };

// A width's floats a step (two vectors of doubles).
template <class Sample, int Values, class W>
TAVRO_LANES inline int mixLanes(W, Sample* dst, const double* w, const float* dither, int n, double low, double high,
                                double* keep) {
  using D = Simd::DoublesOf<W>;
  using F = typename W::F;
  constexpr int N = W::kCount, M = N / 2;
  const D one = D::splat(1.0), lo = D::splat(low), hi = D::splat(high);
  const F zero = F::zero();
  // The mixed values from i on, rounded to float.
  auto mixed = [&](int i) TAVRO_LANES {
    D v0 = D::load(w + i), v1 = D::load(w + i + M);
    if constexpr (Values != kMixGiven) {
      v0 = (one - v0) * lo + v0 * hi;
      v1 = (one - v1) * lo + v1 * hi;
    }
    if constexpr (Values == kMixKeep) {
      v0.store(keep + i);
      v1.store(keep + i + M);
    }
    if (dither) {
      D d0, d1;
      toDoubles(F::load(dither + i), d0, d1);
      v0 = v0 + d0;
      v1 = v1 + d1;
    }
    return toFloats(v0, v1);
  };
  int i = 0;
  if constexpr (std::is_integral_v<Sample>) {
    // max(0, r) takes 0 for a NaN r; the clamped value truncates to the
    // integer the plain form rounds to.
    const F full = F::splat(float(std::numeric_limits<Sample>::max())), half = F::splat(0.5f);
    auto rounded = [&](int i) TAVRO_LANES { return toIntsTruncated(min(full, max(zero, mixed(i) + half))); };
    // Two vectors a step share their packs and their store.
    for (; i + 2 * N <= n; i += 2 * N) {
      const auto q0 = rounded(i), q1 = rounded(i + N);
      if constexpr (sizeof(Sample) == 1)
        storeU8(dst + i, q0, q1);
      else
        storeU16(dst + i, q0, q1);
    }
    for (; i + N <= n; i += N) {
      if constexpr (sizeof(Sample) == 1)
        rounded(i).storeU8(dst + i);
      else
        rounded(i).storeU16(dst + i);
    }
  } else {
    const F full = F::splat(1.0f);
    for (; i + N <= n; i += N) {
      const F c = min(full, max(zero, mixed(i)));
      if constexpr (std::is_same_v<Sample, float>) {
        c.store(dst + i);
      } else {
        D c0, c1;
        toDoubles(c, c0, c1);
        c0.store(dst + i);
        c1.store(dst + i + M);
      }
    }
  }
  return i;
}

template <class Sample, int Values>
inline void mixWith(Level lv, Sample* dst, const double* w, const float* dither, int n, double low, double high,
                    double* keep) {
  int i = 0;
  if (lv != kScalar)
    i = atLevel(lv,
                [&](auto v) TAVRO_LANES { return mixLanes<Sample, Values>(v, dst, w, dither, n, low, high, keep); });
  for (; i < n; ++i) {
    double v = Values == kMixGiven ? w[i] : mixAt(w[i], low, high);
    if constexpr (Values == kMixKeep) keep[i] = v;
    if (dither) v += double(dither[i]);
    dst[i] = storeSample<Sample>(v);
  }
}

// n samples of one channel mixed between low and high by the weights w.
template <class Sample>
inline void mix(Level lv, Sample* dst, const double* w, const float* dither, int n, double low, double high) {
  mixWith<Sample, kMixOnly>(lv, dst, w, dither, n, low, high, nullptr);
}

// mix, keeping the mixed values in keep.
template <class Sample>
inline void mixKeeping(Level lv, Sample* dst, const double* w, const float* dither, int n, double low, double high,
                       double* keep) {
  mixWith<Sample, kMixKeep>(lv, dst, w, dither, n, low, high, keep);
}

// The samples of mixed values that another channel kept, with this one's
// dither offsets.
template <class Sample>
inline void mixGiven(Level lv, Sample* dst, const double* values, const float* dither, int n) {
  mixWith<Sample, kMixGiven>(lv, dst, values, dither, n, 0.0, 0.0, nullptr);
}

// The dither draws of one pixel: a hash of its position (and of the group
// of four channels, salt), so that the pattern does not depend on the order
// or the threads the pixels are filled in. Each 16-bit quarter gives one
// channel's step.
constexpr uint64_t kDrawSalt = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kDrawMix1 = 0xBF58476D1CE4E5B9ull;
constexpr uint64_t kDrawMix2 = 0x94D049BB133111EBull;
// Offsets of ±0.4 sample: (step − 5) / 5 × 0.4 in float, step 0..10.
constexpr int kDitherSteps = 11;
constexpr int kDitherCentre = 5;
constexpr float kDitherDivisor = 5.0f;
constexpr float kDitherAmplitude = 0.4f;

inline uint64_t drawsAt(int x, int y, uint64_t salt) {
  uint64_t h = (uint64_t(uint32_t(y)) << 32 | uint32_t(x)) + salt * kDrawSalt;
  h ^= h >> 30;
  h *= kDrawMix1;
  h ^= h >> 27;
  h *= kDrawMix2;
  h ^= h >> 31;
  return h;
}

inline int ditherStep(uint64_t draws, int c) {
  return int((((draws >> (16 * (c & 3))) & 0xFFFFu) * uint64_t(kDitherSteps)) >> 16);
}

inline float ditherOffset(int step) {
  return float(step - kDitherCentre) / kDitherDivisor * kDitherAmplitude;
}

// The draws of the keys in h (drawsAt's hash after the key).
template <class L>
TAVRO_LANES inline L hashLanes(L h) {
  h = h ^ Simd::shr<30>(h);
  h = h * L::splat(kDrawMix1);
  h = h ^ Simd::shr<27>(h);
  h = h * L::splat(kDrawMix2);
  return h ^ Simd::shr<31>(h);
}

// The first key of pixels x0, x0 + 1, … (x0 ≥ 0) on row y: the key
// (y << 32 | x) is then (y << 32) + x.
template <class L>
TAVRO_LANES inline L keysFrom(int x0, int y, uint64_t salt) {
  return L::ramp((uint64_t(uint32_t(y)) << 32) + salt * kDrawSalt + uint64_t(x0));
}

// The hash in the lanes from 256 bits on: a 64-bit product is one
// instruction in the general registers and three in 128-bit lanes, which
// would also take the vector ports from the work beside it.
template <class W>
TAVRO_LANES inline int drawsLanes(W, int x0, int y, uint64_t salt, int n, uint64_t* out) {
  if constexpr (W::kBits < 256) {
    return 0;
  } else {
    using L = Simd::LongsOf<W>;
    constexpr int M = W::kCount / 2;
    L key = keysFrom<L>(x0, y, salt);
    const L step = L::splat(uint64_t(M));
    int i = 0;
    for (; i + M <= n; i += M) {
      hashLanes(key).store(out + i);
      key = key + step;
    }
    return i;
  }
}

// The draws of pixels x0 … x0 + n − 1 on row y.
inline void draws(Level lv, int x0, int y, uint64_t salt, int n, uint64_t* out) {
  int i = 0;
  if (lv >= k256 && x0 >= 0) i = atLevel(lv, [&](auto w) TAVRO_LANES { return drawsLanes(w, x0, y, salt, n, out); });
  for (; i < n; ++i) out[i] = drawsAt(x0 + i, y, salt);
}

// The radial parameters (as parameterRowLanes) and the draws of a row in
// one loop: the square roots and divisions keep the divider busy while the
// hash, which needs none, goes on beside them (in 128-bit lanes in the
// general registers, as in draws); with kMirror also the draws of each
// pixel's mirror image (sum − x, y) into mirror, in the general registers,
// for which the divider leaves room too. Pixels x ≥ 0 only.
template <bool kMirror, class W>
TAVRO_LANES inline int radialDrawsLanes(W, const Geometry& g, int y, int x0, int count, double* t, uint64_t salt,
                                        uint64_t* out, int sum, uint64_t* mirror) {
  using D = Simd::DoublesOf<W>;
  using L = Simd::LongsOf<W>;
  constexpr int M = W::kCount / 2;
  const double dy = double(y) - g.startY;
  const D sx = D::splat(g.startX), dyy = D::splat(dy * dy), len = D::splat(g.length), step = D::splat(double(M));
  D x = D::ramp(double(x0));
  L key = keysFrom<L>(x0, y, salt);
  const L keyStep = L::splat(uint64_t(M));
  int i = 0;
  for (; i + M <= count; i += M) {
    const D dx = x - sx;
    (sqrt(dx * dx + dyy) / len).store(t + i);
    if constexpr (W::kBits >= 256) {
      hashLanes(key).store(out + i);
      key = key + keyStep;
    } else {
#pragma GCC unroll 8
      for (int l = 0; l < M; ++l) out[i + l] = drawsAt(x0 + i + l, y, salt);
    }
    if constexpr (kMirror) {
#pragma GCC unroll 8
      for (int l = 0; l < M; ++l) mirror[i + l] = drawsAt(sum - x0 - i - l, y, salt);
    }
    x = x + step;
  }
  return i;
}

// Whether parameterDrawsRow makes the row's parameters and draws together,
// as it does for a radial gradient in lanes.
inline bool parametersWithDraws(Level lv, const Geometry& g) {
  return lv != kScalar && g.type == 1;
}

// parameterRow and draws of one row together (x0 ≥ 0).
inline void parameterDrawsRow(Level lv, const Geometry& g, int y, int x0, int count, double* t, uint64_t salt,
                              uint64_t* out) {
  if (!parametersWithDraws(lv, g) || x0 < 0) {
    parameterRow(lv, g, y, x0, count, t);
    draws(lv, x0, y, salt, count, out);
    return;
  }
  int i = atLevel(
      lv, [&](auto w) TAVRO_LANES { return radialDrawsLanes<false>(w, g, y, x0, count, t, salt, out, 0, nullptr); });
  for (; i < count; ++i) {
    t[i] = parameterAt(g, double(x0 + i), double(y));
    out[i] = drawsAt(x0 + i, y, salt);
  }
  if (g.reverse)
    for (i = 0; i < count; ++i) t[i] = 1.0 - t[i];
}

// parameterDrawsRow of a radial gradient at 128 bits, with the draws of the
// pixels' mirror images (sum − x, y) into mirror; x0 ≥ 0, sum − x ≥ 0.
inline void parameterMirrorDrawsRow(Level lv, const Geometry& g, int y, int x0, int count, double* t, uint64_t salt,
                                    uint64_t* out, int sum, uint64_t* mirror) {
  int i = 0;
  if (lv == k128 && g.type == 1)
    i = atLevel(
        lv, [&](auto w) TAVRO_LANES { return radialDrawsLanes<true>(w, g, y, x0, count, t, salt, out, sum, mirror); });
  for (; i < count; ++i) {
    t[i] = parameterAt(g, double(x0 + i), double(y));
    out[i] = drawsAt(x0 + i, y, salt);
    mirror[i] = drawsAt(sum - x0 - i, y, salt);
  }
  if (g.reverse)
    for (i = 0; i < count; ++i) t[i] = 1.0 - t[i];
}

// The offsets of the four channels of a group from four pixels' draws a
// step, in 128-bit lanes at every width: the steps of all sixteen quarters
// at once ((q · 11) >> 16 is the high word of the 16-bit product), turned
// from pixel order to channel order by two rounds of interleaving, which
// work within 128-bit blocks. The steps are small integers: subtracting
// the centre in float is exact.
template <class L>
TAVRO_LANES inline int offsetsLanes(L, const uint64_t* draws, int n, float* out, int stride, int channels) {
  static_assert(L::kBits == 128, "pixel order within one block");
  using Words = typename L::W;
  using F = typename L::F;
  const Words steps = Words::splat(kDitherSteps);
  const F centre = F::splat(float(kDitherCentre)), fifth = F::splat(1.0f / kDitherDivisor);
  const F amplitude = F::splat(kDitherAmplitude);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Pixels 0 and 1, then 2 and 3, four quarters each.
    const Words s01 = mulhi(Words::load(reinterpret_cast<const uint16_t*>(draws + i)), steps);
    const Words s23 = mulhi(Words::load(reinterpret_cast<const uint16_t*>(draws + i + 2)), steps);
    const Words a = zipLo(s01, s23), b = zipHi(s01, s23);
    // Quarters 0 and 1 of pixels 0..3, then quarters 2 and 3.
    typename L::I q[4];
    widen(zipLo(a, b), q[0], q[1]);
    widen(zipHi(a, b), q[2], q[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
      if (k < channels) ((toFloats(q[k]) - centre) * fifth * amplitude).store(out + size_t(k) * size_t(stride) + i);
  }
  return i;
}

// The dither offsets of the four channels that share the pixels' draws:
// channel k of the group in out[k · stride …].
// Only the first `channels` of them where fewer are asked for.
inline void offsets(Level lv, const uint64_t* draws, int n, float* out, int stride, int channels = 4) {
  int i = 0;
  if (lv != kScalar)
    i = Simd::runLanesAt<128>(int(lv),
                              [&](auto l) TAVRO_LANES { return offsetsLanes(l, draws, n, out, stride, channels); });
  for (; i < n; ++i)
    for (int k = 0; k < channels; ++k)
      out[size_t(k) * size_t(stride) + size_t(i)] = ditherOffset(ditherStep(draws[i], k));
}

// One channel of a group of four that share their pixels' draws: the stop
// values it mixes between and its weights. A steady channel (an integer
// sample whose two stops hold one value, weights within steadyWeights)
// stores that value at every pixel: the mixed value then lies within 2^-15
// of it, and the offset of at most 0.4 sample never rounds it elsewhere.
struct DitherChannel {
  const double* w = nullptr;
  double low = 0.0, high = 0.0;
  bool steady = false;
};

// Whether every weight k gives a parameter of 0 < t < 1 is finite and at
// most 2^20 in size: |t − low| ≤ 1 + |low|, so |u| ≤ U = (1 + |low|) / span
// (with a margin for the roundings) and |w| ≤ |1 − s|·U + |s|·U²(3 + 2U).
// Mixed between two equal stops c, such a weight leaves (1 − w)·c + w·c
// within (3|w| + 2)·c·2^-53 of c.
inline bool steadyWeights(const Weight& k) {
  if (k.flat) return true;
  if (!std::isfinite(k.low) || !(k.span > 0.0) || !std::isfinite(k.linear) || !std::isfinite(k.curved)) return false;
  const double u = (1.0 + std::fabs(k.low)) / k.span * 1.001;
  if (!(u <= 64.0)) return false;
  const double bound = std::fabs(k.linear) * u + std::fabs(k.curved) * u * u * (3.0 + 2.0 * u) * 1.001;
  return bound <= 0x1p20;
}

// n pixels from x0 on row y of a group's channels (at most four, channel k
// taking quarter k of the draws of salt, or of given when not null),
// dithered. The plain form mixes
// each channel by itself. The vector forms fill a steady channel with its
// value, leave out the offsets of steady channels at the group's end, and
// mix the values of channels with the same weights and stop values once:
// the first such channel keeps them in values (k · stride …) and the
// others add their offsets to those.
template <class Sample>
inline void mixDithered(Level lv, Sample* const* dst, const DitherChannel* ch, int channels, int x0, int y,
                        uint64_t salt, int n, const uint64_t* given, uint64_t* scratch, float* offsets, double* values,
                        int stride) {
  static_assert(std::is_integral_v<Sample>, "dither is for integer samples");
  const uint64_t* draws = given;
  if (!draws) {
    GradientKernels::draws(lv, x0, y, salt, n, scratch);
    draws = scratch;
  }
  if (lv == kScalar) {
    GradientKernels::offsets(lv, draws, n, offsets, stride);
    for (int k = 0; k < channels; ++k)
      mix<Sample>(lv, dst[k], ch[k].w, offsets + size_t(k) * size_t(stride), n, ch[k].low, ch[k].high);
    return;
  }
  int same[4] = {0, 1, 2, 3};
  bool shared[4] = {false, false, false, false};
  int used = 0;
  for (int k = 0; k < channels; ++k) {
    if (ch[k].steady) continue;
    used = k + 1;
    for (int j = 0; j < k; ++j)
      if (!ch[j].steady && same[j] == j && ch[j].w == ch[k].w && ch[j].low == ch[k].low && ch[j].high == ch[k].high) {
        same[k] = j;
        shared[j] = true;
        break;
      }
  }
  GradientKernels::offsets(lv, draws, n, offsets, stride, used);
  for (int k = 0; k < channels; ++k) {
    const float* d = offsets + size_t(k) * size_t(stride);
    if (ch[k].steady)
      std::fill(dst[k], dst[k] + n, Sample(ch[k].low));
    else if (same[k] != k)
      mixGiven<Sample>(lv, dst[k], values + size_t(same[k]) * size_t(stride), d, n);
    else if (shared[k])
      mixKeeping<Sample>(lv, dst[k], ch[k].w, d, n, ch[k].low, ch[k].high, values + size_t(k) * size_t(stride));
    else
      mix<Sample>(lv, dst[k], ch[k].w, d, n, ch[k].low, ch[k].high);
  }
}

// Which end of the gradient all n parameters take: 0 the first (t ≤ 0,
// infinite or with no value), 1 the last (finite t ≥ 1), -1 neither (some
// lie inside, or they take different ends).
template <class W>
TAVRO_LANES inline int sharedEndLanes(W, const double* t, int n, int first) {
  using D = Simd::DoublesOf<W>;
  constexpr int M = W::kCount / 2;
  const D zero = D::zero(), one = D::splat(1.0), largest = D::splat(std::numeric_limits<double>::max());
  // At the first end: not above 0 (NaN included), or infinite.
  auto atEnd = [&](const D v)
                   TAVRO_LANES { return first == 0 ? ~(v > zero) | (abs(v) > largest) : (v >= one) & (v <= largest); };
  int i = 0;
  // Two vectors a step share one test of their lanes.
  for (; i + 2 * M <= n; i += 2 * M)
    if (!(atEnd(D::load(t + i)) & atEnd(D::load(t + i + M))).all()) return -1;
  return i;
}

inline int sharedEnd(Level lv, const double* t, int n) {
  if (n <= 0) return -1;
  const int first = !std::isfinite(t[0]) || t[0] <= 0.0 ? 0 : t[0] >= 1.0 ? 1 : -1;
  if (first < 0) return -1;
  int i = 0;
  if (lv != kScalar) {
    i = atLevel(lv, [&](auto w) TAVRO_LANES { return sharedEndLanes(w, t, n, first); });
    if (i < 0) return -1;
  }
  for (; i < n; ++i) {
    const int end = !std::isfinite(t[i]) || t[i] <= 0.0 ? 0 : t[i] >= 1.0 ? 1 : -1;
    if (end != first) return -1;
  }
  return first;
}

// Where the first pair of vectors of parameters from t[i] on that does not
// lie wholly within (floor, top] begins; two vectors a step share one test
// of their lanes.
template <class W>
TAVRO_LANES inline int stayInLanes(W, const double* t, int i, int n, double floor, double top) {
  using D = Simd::DoublesOf<W>;
  constexpr int M = W::kCount / 2;
  const D lo = D::splat(floor), hi = D::splat(top);
  for (; i + 2 * M <= n; i += 2 * M) {
    const D v0 = D::load(t + i), v1 = D::load(t + i + M);
    if (!((v0 > lo) & (v0 <= hi) & (v1 > lo) & (v1 <= hi)).all()) break;
  }
  return i;
}

// How many of the parameters from t[i] on lie inside the gradient
// (0 < t < 1) and within (low, high]: the pixels that stay in one segment.
inline int stayIn(Level lv, const double* t, int i, int n, double low, double high) {
  const double floor = low > 0.0 ? low : 0.0;
  if (std::isnan(high)) return 0;
  // v < 1 is v ≤ the double below 1, so one bound takes both tests.
  constexpr double kBelowOne = 1.0 - 0x1p-53;
  const double top = high < kBelowOne ? high : kBelowOne;
  const int start = i;
  if (lv != kScalar) i = atLevel(lv, [&](auto w) TAVRO_LANES { return stayInLanes(w, t, i, n, floor, top); });
  for (; i < n; ++i) {
    const double v = t[i];
    if (!(v > floor && v <= top)) break;
  }
  return i - start;
}

}  // namespace Tavro::Document::Private::GradientKernels
