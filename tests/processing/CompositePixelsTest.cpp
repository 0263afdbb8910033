// The pixel-wise Normal compositing of 8-bit runs (colours and alpha in one
// walk) in each lane width the processor offers: every colour sample against
// the test-side model of the compositing frame and against the channel
// kernels, every alpha against the union rule, over every byte combination
// of each pair of operands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "processing/kernels/CompositePixels.h"
#include "processing/kernels/Kernels.h"
#include "core/LaneWidth.h"
#include "processing/ops/AlphaBlendKernels.h"
#include "tests/processing/CompositeModel.h"

namespace composite_pixels_test {

using namespace Tavro::DataStorage;
namespace CM = Tavro::CompositeModel;

constexpr int kColours = 3;
constexpr int kCount = 65536;

class LaneWidths : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override { Simd::limitLaneBits(GetParam()); }
  void TearDown() override { Simd::limitLaneBits(512); }
};

std::string widthName(const ::testing::TestParamInfo<int>& info) {
  return "Lanes" + std::to_string(info.param);
}

// The alpha union from its rule: a + k b - a k b as (A + B) - (A * B) with
// B the weighted source alpha, rounded half to even and saturated.
std::uint8_t unionModel(std::uint8_t a1, float k) {
  const float A = CM::conv<-1>(a1);
  return CM::storeInt<-1>(((A + k) - (A * k)) * 255.0f);
}

// Three colour channels and both alphas; which operands run through every
// byte pair is the case's, the others are random or fixed.
struct Pixels {
  std::vector<std::uint8_t> x1[kColours], x2[kColours], a1, a2;
};

enum class Pair { X1A1, X1X2, A1X2, A1A2, X2A2 };

Pixels everyPair(Pair pair, int fixedA1, int fixedA2, unsigned seed) {
  Pixels p;
  std::mt19937 rng(seed);
  for (int c = 0; c < kColours; ++c) {
    p.x1[c].resize(kCount);
    p.x2[c].resize(kCount);
  }
  p.a1.resize(kCount);
  p.a2.resize(kCount);
  for (int i = 0; i < kCount; ++i) {
    const auto hi = std::uint8_t(i >> 8), lo = std::uint8_t(i);
    p.a1[i] = std::uint8_t(fixedA1 < 0 ? rng() : unsigned(fixedA1));
    p.a2[i] = std::uint8_t(fixedA2 < 0 ? rng() : unsigned(fixedA2));
    for (int c = 0; c < kColours; ++c) {
      p.x1[c][i] = std::uint8_t(rng());
      p.x2[c][i] = std::uint8_t(rng());
    }
    switch (pair) {
    case Pair::X1A1: p.x1[0][i] = lo, p.a1[i] = hi; break;
    case Pair::X1X2: p.x1[0][i] = lo, p.x2[0][i] = hi; break;
    case Pair::A1X2: p.a1[i] = hi, p.x2[0][i] = lo; break;
    case Pair::A1A2: p.a1[i] = hi, p.a2[i] = lo; break;
    case Pair::X2A2: p.x2[0][i] = lo, p.a2[i] = hi; break;
    }
  }
  return p;
}

// Runs the pixel walk in tile-sized runs; the first colour and the alpha are
// written in place over x1 and a1, as the combiner does.
struct Result {
  std::vector<std::uint8_t> colour[kColours], alpha;
};

Result runPixels(const Pixels& p, bool withOpacity, float opacity) {
  Result r;
  r.colour[0] = p.x1[0];
  for (int c = 1; c < kColours; ++c) r.colour[c].assign(kCount, 0xA5);
  r.alpha = p.a1;
  for (int o = 0; o < kCount; o += 4096) {
    Simd::PixelRun8 run;
    run.colours = kColours;
    for (int c = 0; c < kColours; ++c) {
      run.dst[c] = r.colour[c].data() + o;
      run.x1[c] = (c == 0 ? r.colour[0].data() : p.x1[c].data()) + o;
      run.x2[c] = p.x2[c].data() + o;
    }
    run.a1 = r.alpha.data() + o;
    run.a2 = p.a2.data() + o;
    run.alpha = r.alpha.data() + o;
    Simd::compositePixels8(run, 4096, withOpacity, opacity);
  }
  return r;
}

// The channel kernels, one pass per channel and the alpha last.
Result runChannels(const Pixels& p, bool withOpacity, float opacity) {
  Result r;
  const int extent[2] = {kCount, 1};
  for (int c = 0; c < kColours; ++c) {
    r.colour[c].resize(kCount);
    if (withOpacity)
      Simd::blendMaskedOpacity<-1, -1, -1, -1>(extent, r.colour[c].data(), p.x1[c].data(), p.a1.data(), p.x2[c].data(),
                                               p.a2.data(), opacity);
    else
      Simd::blendMasked<-1, -1, -1, -1>(extent, r.colour[c].data(), p.x1[c].data(), p.a1.data(), p.x2[c].data(),
                                        p.a2.data());
  }
  r.alpha.resize(kCount);
  if (withOpacity)
    Simd::alphaUnionOpacity<-1, -1, -1>(extent, r.alpha.data(), p.a1.data(), p.a2.data(), opacity);
  else
    Simd::alphaUnion<-1, -1, -1>(extent, r.alpha.data(), p.a1.data(), p.a2.data());
  return r;
}

void expectModel(const Pixels& p, const Result& got, bool withOpacity, float opacity) {
  int bad = 0;
  for (int i = 0; i < kCount && bad < 5; ++i) {
    const float k = withOpacity ? CM::weightMaskedOpacity<-1>(p.a2[i], opacity) : CM::weightMasked<-1>(p.a2[i]);
    for (int c = 0; c < kColours; ++c) {
      const int want = CM::composite<-1, -1, -1>(p.x1[c][i], p.a1[i], p.x2[c][i], k);
      if (got.colour[c][i] != want && ++bad <= 5)
        ADD_FAILURE() << "colour " << c << ": x1 " << +p.x1[c][i] << " a1 " << +p.a1[i] << " x2 " << +p.x2[c][i]
                      << " a2 " << +p.a2[i] << " gave " << +got.colour[c][i] << ", model " << want;
    }
    const int want = unionModel(p.a1[i], k);
    if (got.alpha[i] != want && ++bad <= 5)
      ADD_FAILURE() << "alpha: a1 " << +p.a1[i] << " a2 " << +p.a2[i] << " gave " << +got.alpha[i] << ", model "
                    << want;
  }
}

struct Case {
  Pair pair;
  int a1, a2;  // fixed alphas, or -1 for random ones
};

TEST_P(LaneWidths, EveryBytePairMatchesTheModelAndTheChannelKernels) {
  const Case cases[] = {
      {Pair::X1A1, -1, -1},
      {Pair::X1X2, -1, -1},
      {Pair::A1X2, -1, -1},
      {Pair::A1A2, -1, -1},
      {Pair::X2A2, -1, -1},
      // Groups the walk copies: no weight, full weight, transparent backdrop.
      {Pair::X1A1, -1, 0},
      {Pair::A1X2, -1, 255},
      {Pair::X2A2, 0, -1},
      {Pair::X1X2, 0, 0},
  };
  struct Weight {
    bool withOpacity;
    float opacity;
  };
  // The last two: an opacity so small that the weight of a low source alpha
  // still has a value, and one that rounds it to zero, where a transparent
  // backdrop under a source alpha that is not zero still keeps its colour.
  const Weight weights[] = {{false, 1.0f}, {true, 0.5f},   {true, 0.3f},  {true, 0.0123f},
                            {true, 0.99f}, {true, 1e-30f}, {true, 1e-44f}};
  unsigned seed = 1;
  for (const Case& c : cases)
    for (const Weight& w : weights) {
      SCOPED_TRACE(testing::Message() << "pair " << int(c.pair) << " a1 " << c.a1 << " a2 " << c.a2 << " opacity "
                                      << (w.withOpacity ? w.opacity : 1.0f));
      const Pixels p = everyPair(c.pair, c.a1, c.a2, seed++);
      const Result got = runPixels(p, w.withOpacity, w.opacity);
      expectModel(p, got, w.withOpacity, w.opacity);
      const Result want = runChannels(p, w.withOpacity, w.opacity);
      for (int ch = 0; ch < kColours; ++ch) ASSERT_EQ(got.colour[ch], want.colour[ch]) << "colour " << ch;
      ASSERT_EQ(got.alpha, want.alpha);
    }
}

// Runs of other lengths than a tile, with no alpha written and colours that
// are not written in place.
TEST_P(LaneWidths, ShortRunsWithoutAlpha) {
  const Pixels p = everyPair(Pair::A1A2, -1, -1, 99);
  for (int count : {16, 48, 1008}) {
    std::vector<std::uint8_t> out(kCount, 0x5A), untouched(p.a1);
    Simd::PixelRun8 run;
    run.colours = 1;
    run.dst[0] = out.data();
    run.x1[0] = p.x1[0].data();
    run.x2[0] = p.x2[0].data();
    run.a1 = p.a1.data();
    run.a2 = p.a2.data();
    Simd::compositePixels8(run, count, true, 0.5f);
    for (int i = 0; i < kCount; ++i) {
      const int want = i < count ? CM::composite<-1, -1, -1>(p.x1[0][i], p.a1[i], p.x2[0][i],
                                                             CM::weightMaskedOpacity<-1>(p.a2[i], 0.5f))
                                 : 0x5A;
      ASSERT_EQ(+out[i], want) << "count " << count << " at " << i;
    }
    EXPECT_EQ(p.a1, untouched);
  }
}

// Grey, two extra, CMYK and five channels, with the alpha written and
// without: each count of colour channels gives the channel kernels' bytes.
TEST_P(LaneWidths, EveryChannelCountGivesTheChannelKernelsBytes) {
  const Pixels p = everyPair(Pair::A1A2, -1, -1, 7);
  const int extent[2] = {4096, 1};
  for (int colours : {1, 2, 3, 4, 5})
    for (bool withOpacity : {false, true})
      for (bool withAlpha : {false, true}) {
        SCOPED_TRACE(testing::Message() << colours << " colours, opacity " << withOpacity << ", alpha " << withAlpha);
        std::mt19937 rng{unsigned(colours)};
        std::vector<std::vector<std::uint8_t>> x1(colours), x2(colours), got(colours), want(colours);
        Simd::PixelRun8 run;
        run.colours = colours;
        for (int c = 0; c < colours; ++c) {
          x1[c].resize(4096);
          x2[c].resize(4096);
          for (int i = 0; i < 4096; ++i) x1[c][i] = std::uint8_t(rng()), x2[c][i] = std::uint8_t(rng());
          got[c].assign(4096, 0);
          want[c].assign(4096, 0);
          run.dst[c] = got[c].data();
          run.x1[c] = x1[c].data();
          run.x2[c] = x2[c].data();
          if (withOpacity)
            Simd::blendMaskedOpacity<-1, -1, -1, -1>(extent, want[c].data(), x1[c].data(), p.a1.data(), x2[c].data(),
                                                     p.a2.data(), 0.7f);
          else
            Simd::blendMasked<-1, -1, -1, -1>(extent, want[c].data(), x1[c].data(), p.a1.data(), x2[c].data(),
                                              p.a2.data());
        }
        run.a1 = p.a1.data();
        run.a2 = p.a2.data();
        std::vector<std::uint8_t> alpha(4096, 0x5A), wantAlpha(4096, 0x5A);
        if (withAlpha) {
          run.alpha = alpha.data();
          if (withOpacity)
            Simd::alphaUnionOpacity<-1, -1, -1>(extent, wantAlpha.data(), p.a1.data(), p.a2.data(), 0.7f);
          else
            Simd::alphaUnion<-1, -1, -1>(extent, wantAlpha.data(), p.a1.data(), p.a2.data());
        }
        Simd::compositePixels8(run, 4096, withOpacity, 0.7f);
        for (int c = 0; c < colours; ++c) ASSERT_EQ(got[c], want[c]) << "channel " << c;
        ASSERT_EQ(alpha, wantAlpha);
      }
}

INSTANTIATE_TEST_SUITE_P(Forms, LaneWidths, ::testing::Values(128, 256, 512), widthName);

// Without opacity a colour is a function of four bytes (a1, a2, x1, x2)
// and the alpha of two: every one of the 2^32 quadruples at every lane width
// against the channel kernels. About a minute; run by hand with
// --gtest_also_run_disabled_tests after a change to the arithmetic. Each
// run holds one (a1, a2), so the group tests all decide alike within it;
// the tests above mix them.
TEST(CompositePixelsEveryQuadruple, DISABLED_EveryByteQuadrupleAtEveryWidth) {
  constexpr int kPairs = 65536;
  const int extent[2] = {kPairs, 1};
  // Three colours, each (x1, x2) pair once per channel and differently
  // placed in each.
  std::vector<std::uint8_t> x1[kColours], x2[kColours];
  for (int c = 0; c < kColours; ++c) {
    x1[c].resize(kPairs);
    x2[c].resize(kPairs);
    for (int i = 0; i < kPairs; ++i) {
      const auto lo = std::uint8_t(i), hi = std::uint8_t(i >> 8);
      x1[c][i] = c == 1 ? hi : lo;
      x2[c][i] = c == 0 ? hi : c == 1 ? lo : std::uint8_t(255 - hi);
    }
  }
  std::vector<std::uint8_t> a1(kPairs), a2(kPairs), want[kColours], wantAlpha(kPairs), got[kColours], gotAlpha(kPairs);
  for (int c = 0; c < kColours; ++c) want[c].resize(kPairs), got[c].resize(kPairs);
  for (int b1 = 0; b1 < 256; ++b1)
    for (int b2 = 0; b2 < 256; ++b2) {
      std::fill(a1.begin(), a1.end(), std::uint8_t(b1));
      std::fill(a2.begin(), a2.end(), std::uint8_t(b2));
      for (int c = 0; c < kColours; ++c)
        Simd::blendMasked<-1, -1, -1, -1>(extent, want[c].data(), x1[c].data(), a1.data(), x2[c].data(), a2.data());
      Simd::alphaUnion<-1, -1, -1>(extent, wantAlpha.data(), a1.data(), a2.data());
      for (int bits : {128, 256, 512}) {
        Simd::limitLaneBits(bits);
        for (int o = 0; o < kPairs; o += 4096) {
          Simd::PixelRun8 run;
          run.colours = kColours;
          for (int c = 0; c < kColours; ++c) {
            run.dst[c] = got[c].data() + o;
            run.x1[c] = x1[c].data() + o;
            run.x2[c] = x2[c].data() + o;
          }
          run.a1 = a1.data() + o;
          run.a2 = a2.data() + o;
          run.alpha = gotAlpha.data() + o;
          Simd::compositePixels8(run, 4096, false, 1.0f);
        }
        Simd::limitLaneBits(512);
        for (int c = 0; c < kColours; ++c)
          if (got[c] != want[c]) {
            int i = 0;
            while (got[c][i] == want[c][i]) ++i;
            FAIL() << bits << "-bit lanes, a1 " << b1 << " a2 " << b2 << " x1 " << +x1[c][i] << " x2 " << +x2[c][i]
                   << ": " << +got[c][i] << ", the channel kernels " << +want[c][i];
          }
        ASSERT_EQ(gotAlpha, wantAlpha) << bits << "-bit lanes, a1 " << b1 << " a2 " << b2;
      }
    }
}

TEST(LaneBits, FollowTheProcessorAndTheCap) {
  const int offered = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512vl")
                          ? 512
                      : __builtin_cpu_supports("avx2") ? 256
                                                       : 128;
  EXPECT_EQ(Simd::laneBits(), offered);
  Simd::limitLaneBits(256);
  EXPECT_EQ(Simd::laneBits(), std::min(offered, 256));
  EXPECT_EQ(Simd::wideLanes(), offered >= 256);
  Simd::allowWideLanes(false);
  EXPECT_EQ(Simd::laneBits(), 128);
  Simd::allowWideLanes(true);
  EXPECT_EQ(Simd::laneBits(), offered);
}

}  // namespace composite_pixels_test
