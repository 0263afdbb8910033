// The SSE2 hard-light kernels against the element loops, for every one of
// the 81 channel-type combinations: bit for bit on random tiles, except at
// the elements where the two are meant to differ (halves rounded to even,
// 2S equal to as'), which the test recognises from the operands itself. The
// loops are held against the hard-light rule in double precision. Then the
// gate between the two paths, the walk and in-place blending.

#include "tests/processing/HardLightTestTiles.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cmath>
#include <random>
#include <sstream>
#include <utility>

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::HardLightTest;

template <int T>
Sample<T> randomColour(std::mt19937& rng) {
  if constexpr (T == -1) {
    return static_cast<std::uint8_t>(rng());
  } else if constexpr (T == -2) {
    return static_cast<std::uint16_t>(rng());
  } else {
    switch (rng() % 16) {
    case 0: return 0.5f;  // the boundary of the two halves
    case 1: return 0.0f;
    case 2: return 1.0f;
    case 3: return static_cast<float>(rng() % 256) * Channel::toUnit<-1>(1);
    case 4: return static_cast<float>(rng() % 65536) / 65535.0f;
    default: return static_cast<float>(rng() % 16777217u) / 16777216.0f;
    }
  }
}

// Alphas lean to both ends so that uncovered lanes, wholly uncovered groups
// and opaque lanes all occur.
template <int T>
Sample<T> randomAlpha(std::mt19937& rng) {
  const unsigned pick = rng() % 16;
  if (pick < 3) return Sample<T>{};
  if (pick < 5) return static_cast<Sample<T>>(ChannelTraits<T>::kFullF);
  return randomColour<T>(rng);
}

template <int T>
float unit(Sample<T> v) {
  return Channel::toUnit<T>(v);
}

template <int T0>
bool isEvenHalf(float v) {
  const float f = std::floor(v);
  return v - f == 0.5f && std::fmod(f, 2.0f) == 0.0f;
}

// "wrong" when 2S equals as' and the kernel's k is not the screen half's
// value, "" when 2S differs from as', "ok" otherwise.
template <int T0, int T1, int T3, int T4>
std::string atBoundary(Sample<T0> k, Sample<T1> x1, Sample<T1> a1, Sample<T3> x2, Sample<T4> a2, float opacity) {
  const float ab = unit<T1>(a1);
  const float as = unit<T4>(a2) * opacity;
  const float m = ab * as;
  const float ar = (ab + as) - m;
  const float P = unit<T1>(x1) * ab;
  const float S = unit<T3>(x2) * as;
  if (ar == 0.0f || S + S != as) return {};
  const float e = (as - S) * (ab - P);
  const float T = m - (e + e);
  const float co = ((1.0f - ab) * S + (1.0f - as) * P) + T;
  Sample<T0> want;
  if (!(co < ar))
    want = static_cast<Sample<T0>>(ChannelTraits<T0>::kFullF);
  else if constexpr (T0 == -3)
    want = co / ar;
  else
    want = static_cast<Sample<T0>>(std::nearbyint((co / ar) * ChannelTraits<T0>::kFullF));
  return bitsOf(want) == bitsOf(k) ? "ok" : "wrong";
}

// Why the kernel's element k differs from the loops' element s, or an empty
// text when the difference is none of the intended ones.
template <int T0, int T1, int T3, int T4>
std::string explain(Sample<T0> k, Sample<T0> s, Sample<T1> x1, Sample<T1> a1, Sample<T3> x2, Sample<T4> a2,
                    float opacity) {
  const float ab = unit<T1>(a1);
  const float as = unit<T4>(a2) * opacity;
  const float m = ab * as;
  const float ar = (ab + as) - m;
  if (ar == 0.0f) {
    if constexpr (T1 == -3 && T0 != -3) {
      const float v = x1 * ChannelTraits<T0>::kFullF;
      if (isEvenHalf<T0>(v) && k == static_cast<Sample<T0>>(std::nearbyint(v)) && s == k + 1) return "copy of a half";
    }
    return {};
  }
  const float P = unit<T1>(x1) * ab;
  const float S = unit<T3>(x2) * as;
  if (S + S == as) return atBoundary<T0, T1, T3, T4>(k, x1, a1, x2, a2, opacity) == "ok" ? "2S equal to as'" : "";
  if constexpr (T0 != -3) {
    const float T = (S + S < as) ? (S * P) + (S * P) : m - 2.0f * ((as - S) * (ab - P));
    const float co = ((1.0f - ab) * S + (1.0f - as) * P) + T;
    const float v = (co / ar) * ChannelTraits<T0>::kFullF;
    if (co < ar && s == k + 1 && ((isEvenHalf<T0>(v) && k == std::nearbyint(v)) || (v == 0.49999997f && k == 0)))
      return "half rounded to even";
  }
  return {};
}

// The hard-light rule in double precision, on the same fractions, capped at
// 1: where ar is not zero.
double exactResult(double cb, double ab, double cs, double as) {
  const double ar = ab + as - ab * as;
  const double B = cs <= 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
  const double co = cs * as * (1 - ab) + cb * ab * (1 - as) + ab * as * B;
  return std::min(co / ar, 1.0);
}

struct Counts {
  int compared = 0;
  int explained = 0;
};

template <int T0, int T1, int T3, int T4>
void compareOnRandomTiles(unsigned seed, float opacity, const int* extent, int start, Counts& n) {
  std::mt19937 rng(seed);
  Tile<T1> x1, a1;
  Tile<T3> x2;
  Tile<T4> a2;
  for (int i = 0; i < 4096; ++i) {
    x1.v[i] = randomColour<T1>(rng);
    a1.v[i] = randomAlpha<T1>(rng);
    x2.v[i] = randomColour<T3>(rng);
    a2.v[i] = randomAlpha<T4>(rng);
  }
  // Some rows with no coverage at all, so whole groups take the shortcut.
  for (int i = 64 * 5; i < 64 * 7; ++i) {
    a1.v[i] = 0;
    a2.v[i] = 0;
  }
  Tile<T0> loops(sample<T0>(3)), kernel(sample<T0>(3));
  hardLightLoops<T0, T1, T1, T3, T4>(extent, opacity, loops.p() + start, x1.p() + start, a1.p() + start, x2.p() + start,
                                     a2.p() + start);
  Simd::hardLight<T0, T1, T1, T3, T4>(extent, false, kernel.p() + start, x1.p() + start, a1.p() + start, x2.p() + start,
                                      a2.p() + start, opacity);

  const double full = ChannelTraits<T0>::kFullF;
  for (int i = 0; i < 4096; ++i) {
    const Sample<T0> k = kernel.v[i], s = loops.v[i];
    const int rel = i - start;
    const bool inside = rel >= 0 && (extent[1] == 1 ? rel < extent[0] : rel % 64 < extent[0] && rel / 64 < extent[1]);
    if (!inside) {
      ASSERT_EQ(bitsOf(k), bitsOf(sample<T0>(3))) << "kernel wrote outside, element " << i;
      ASSERT_EQ(bitsOf(s), bitsOf(sample<T0>(3))) << "loops wrote outside, element " << i;
      continue;
    }
    ++n.compared;
    // At 2S == as' the kernel takes the screen half whatever the loops do.
    const std::string boundary = atBoundary<T0, T1, T3, T4>(k, x1.v[i], a1.v[i], x2.v[i], a2.v[i], opacity);
    ASSERT_NE(boundary, "wrong") << "element " << i << ": kernel " << +k;
    if (bitsOf(k) != bitsOf(s)) {
      const std::string why = explain<T0, T1, T3, T4>(k, s, x1.v[i], a1.v[i], x2.v[i], a2.v[i], opacity);
      ASSERT_FALSE(why.empty()) << "element " << i << ": kernel " << +k << ", loops " << +s << "; x1 " << +x1.v[i]
                                << " a1 " << +a1.v[i] << " x2 " << +x2.v[i] << " a2 " << +a2.v[i] << " opacity "
                                << opacity;
      ++n.explained;
    }
    // The loops against the rule, where something covers the element.
    const double ab = unit<T1>(a1.v[i]);
    const double as = static_cast<double>(unit<T4>(a2.v[i]) * opacity);
    if (ab + as - ab * as > 0) {
      const double r = exactResult(unit<T1>(x1.v[i]), ab, unit<T3>(x2.v[i]), as);
      if constexpr (T0 == -3)
        ASSERT_NEAR(s, r, 2e-6) << "element " << i;
      else
        ASSERT_NEAR(s, r * full, 0.52) << "element " << i;
    }
  }
}

template <std::size_t I>
void compareCombination(Counts& n) {
  constexpr int T0 = -1 - static_cast<int>(I / 27);
  constexpr int T1 = -1 - static_cast<int>(I / 9 % 3);
  constexpr int T3 = -1 - static_cast<int>(I / 3 % 3);
  constexpr int T4 = -1 - static_cast<int>(I % 3);
  std::ostringstream name;
  name << "dst " << T0 << ", x1/a1 " << T1 << ", x2 " << T3 << ", a2 " << T4;
  SCOPED_TRACE(name.str());
  const int run[2] = {4096, 1};
  const int block[2] = {32, 61};
  unsigned seed = 1000 + I;
  for (float opacity : {1.0f, 0.6f, 0.0f}) {
    compareOnRandomTiles<T0, T1, T3, T4>(seed++, opacity, run, 0, n);
    compareOnRandomTiles<T0, T1, T3, T4>(seed++, opacity, block, 2 * 64 + 16, n);
  }
}

template <std::size_t... I>
void compareAll(std::index_sequence<I...>, Counts& n) {
  (compareCombination<I>(n), ...);
}

TEST(HardLightKernel, MatchesLoopsForEveryChannelTypeCombination) {
  Counts n;
  compareAll(std::make_index_sequence<81>(), n);
  EXPECT_EQ(n.compared, 81 * 3 * (4096 + 32 * 61));
  // The intended differences are rare: a few halves and the boundary 0.5.
  EXPECT_LT(n.explained, n.compared / 100);
  RecordProperty("explained", n.explained);
}

// ---- The gate and the walk ----------------------------------------------------

// 8-bit operands whose result is 80.5: the kernel stores 80, the loops 81,
// which shows the path a block took.
struct Probe {
  Tile<-1> dst{7}, x1{55}, a1{65}, x2{96}, a2{205};
  void blend(int w, int h, bool vectorUnit) {
    const int extent[2] = {w, h};
    blendHardLight<-1, -1, -1, -1, -1>(extent, vectorUnit, 1.0f, dst.p(), x1.p(), a1.p(), x2.p(), a2.p());
  }
  // Every element inside the extent holds inside, all others stay 7.
  void expect(int w, int h, int inside) {
    const bool run = h == 1;
    for (int i = 0; i < 4096; ++i) {
      const bool in = run ? i < w : (i % 64 < w && i / 64 < h);
      ASSERT_EQ(dst.v[i], in ? inside : 7) << w << 'x' << h << ", element " << i;
    }
  }
};

TEST(HardLightKernel, GateVectorisesWidthsThatAreMultiplesOf16) {
  const int vectorised[][2] = {{16, 1}, {32, 64}, {1024, 1}, {48, 3}};
  for (const auto& e : vectorised) {
    Probe p;
    p.blend(e[0], e[1], true);
    p.expect(e[0], e[1], 80);
  }
  const int loops[][2] = {{1, 1}, {8, 4}, {17, 2}, {24, 64}, {1, 64}};
  for (const auto& e : loops) {
    Probe p;
    p.blend(e[0], e[1], true);
    p.expect(e[0], e[1], 81);
  }
  // Without the vector unit everything goes to the loops.
  Probe p;
  p.blend(32, 64, false);
  p.expect(32, 64, 81);
}

TEST(HardLightKernel, EmptyHeightWritesNothing) {
  for (int h : {0, -1}) {
    Probe p;
    p.blend(32, h, true);
    p.expect(0, 1, 0);
  }
}

TEST(HardLightKernel, UncoveredGroupsNeverReadTheSource) {
  // x2 points into memory that cannot be read: a group whose alphas are
  // all zero must take x1's copy without touching it.
  const std::size_t bytes = 64 * 64 * sizeof(float);
  void* guard = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(guard, MAP_FAILED);
  Tile<-2> x1, a1(0);
  Tile<-1> a2(0), dst;
  for (int i = 0; i < 4096; ++i) x1.v[i] = static_cast<std::uint16_t>(i * 17);
  const auto* x2 = static_cast<const float*>(guard);
  const int extent[2] = {64, 64};
  Simd::hardLight<-1, -2, -2, -3, -1>(extent, false, dst.p(), x1.p(), a1.p(), x2, a2.p(), 0.5f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(dst.v[i], (x1.v[i] + 127) / 257) << i;
  dst.fill(0);
  hardLightLoops<-1, -2, -2, -3, -1>(extent, 0.5f, dst.p(), x1.p(), a1.p(), x2, a2.p());
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(dst.v[i], (x1.v[i] + 127) / 257) << i;
  munmap(guard, bytes);
}

TEST(HardLightKernel, InPlaceEqualsSeparateBuffers) {
  std::mt19937 rng(9);
  Tile<-3> x1, a1, x2, a2, dst;
  for (int i = 0; i < 4096; ++i) {
    x1.v[i] = randomColour<-3>(rng);
    a1.v[i] = randomAlpha<-3>(rng);
    x2.v[i] = randomColour<-3>(rng);
    a2.v[i] = randomAlpha<-3>(rng);
  }
  const int extent[2] = {4096, 1};
  Simd::hardLight<-3, -3, -3, -3, -3>(extent, false, dst.p(), x1.p(), a1.p(), x2.p(), a2.p(), 0.7f);
  Simd::hardLight<-3, -3, -3, -3, -3>(extent, false, x1.p(), x1.p(), a1.p(), x2.p(), a2.p(), 0.7f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bitsOf(x1.v[i]), bitsOf(dst.v[i])) << i;
}

TEST(HardLightKernel, NaNOpacityStoresTheMaximumEverywhere) {
  Tile<-2> x1(1000), a1(0), x2(5), a2(0), dst;
  const int extent[2] = {64, 64};
  Simd::hardLight<-2, -2, -2, -2, -2>(extent, false, dst.p(), x1.p(), a1.p(), x2.p(), a2.p(), std::nanf(""));
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(dst.v[i], 65535) << i;
}

}  // namespace
