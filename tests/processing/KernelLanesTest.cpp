// The pixel kernels of processing/ under every lane cap (the scalar floor,
// 128, 256 and 512 bits, each held to what the processor offers): every
// kernel's record shows the width that ran, and its results are the
// test-side models' sample for sample. The compositing kernels' all-8-bit
// groups that they copy instead of computing are run through every byte
// combination they cover.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/LaneWidth.h"
#include "tests/processing/ArithmeticTestSupport.h"
#include "tests/processing/CombinerTestSupport.h"
#include "processing/ops/AlphaBlendKernels.h"
#include "processing/ops/MultiplyKernels.h"
#include "tests/processing/CompositeModelSweep.h"
#include "tests/processing/LerpModelSweep.h"

namespace kernel_lanes_test {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
namespace CM = Tavro::CompositeModel;

// Runs a case under a lane cap, and lifts it afterwards.
class LaneCaps : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    Simd::limitLaneBits(GetParam());
    for (const Simd::LaneKernel* k : Simd::laneKernels()) k->forget();
  }
  void TearDown() override { Simd::limitLaneBits(512); }

  // The kernel named name ran at the width the cap, its widest form and the
  // processor allow; the kernels of processing/ have no scalar form, so a
  // cap of 0 runs their 128-bit form.
  void expectRan(const char* name) const {
    const Simd::LaneKernel* found = nullptr;
    for (const Simd::LaneKernel* k : Simd::laneKernels())
      if (std::strcmp(k->name(), name) == 0) found = k;
    ASSERT_NE(found, nullptr) << name << " is not linked in";
    const int want = std::min({std::max(GetParam(), 128), found->widest(), Simd::offeredLaneBits()});
    EXPECT_EQ(found->lastRun(), want) << name;
  }
};

std::string capName(const ::testing::TestParamInfo<int>& info) {
  return "Cap" + std::to_string(info.param);
}

struct MaskWeight {
  template <int M>
  static float k(const Params&, Sample<M> a2) {
    return CM::weightMasked<M>(a2);
  }
};
struct MaskTimesOpacity {
  template <int M>
  static float k(const Params& p, Sample<M> a2) {
    return CM::weightMaskedOpacity<M>(a2, p.opacityF);
  }
};
struct UniformWeight {
  template <int M>
  static float k(const Params& p, Sample<M>) {
    return p.k;
  }
};

TEST_P(LaneCaps, EveryCompositingMemberAgreesWithTheModel) {
  {
    CM::ModelSweep<BlendMaskedFamily, MaskWeight> sweep;
    forEachMember(sweep);
  }
  for (float opacity : {0.5f, 0.0123f}) {
    CM::ModelSweep<BlendMaskedOpacityFamily, MaskTimesOpacity> sweep;
    sweep.params.opacityF = opacity;
    forEachMember(sweep);
  }
  for (float k : {0.4f, 1.0f}) {
    CM::ModelSweep<BlendUniformFamily, UniformWeight> sweep;
    sweep.params.k = k;
    forEachMember(sweep);
  }
  expectRan("pixel kernels: blendMasked");
  expectRan("pixel kernels: blendMaskedOpacity");
  expectRan("pixel kernels: blendUniform");
}

// Every pair of two 8-bit operands, with the other two fixed by the case or
// random, as 16 whole tiles of 4096 samples, so that every group of 16 is a
// run of the case.
struct Pairs {
  std::vector<std::uint8_t> x1, a1, x2, a2, dst;
  Pairs() : x1(65536), a1(65536), x2(65536), a2(65536), dst(65536) {}
};

enum class Free { X1A1, A1X2, X2A2 };

Pairs everyPair(Free free, int fixedA1, int fixedA2) {
  Pairs p;
  std::mt19937 rng(4102);
  for (int i = 0; i < 65536; ++i) {
    const auto hi = std::uint8_t(i >> 8), lo = std::uint8_t(i);
    p.x1[i] = std::uint8_t(rng());
    p.x2[i] = std::uint8_t(rng());
    p.a1[i] = std::uint8_t(fixedA1);
    p.a2[i] = std::uint8_t(fixedA2);
    if (free == Free::X1A1) {
      p.x1[i] = lo;
      p.a1[i] = hi;
    } else if (free == Free::A1X2) {
      p.a1[i] = hi;
      p.x2[i] = lo;
    } else {
      p.x2[i] = lo;
      p.a2[i] = hi;
    }
  }
  return p;
}

template <class Kernel>
void runTiles(Pairs& p, Kernel&& kernel) {
  const int extent[2] = {4096, 1};
  for (int t = 0; t < 16; ++t) {
    const std::size_t o = std::size_t(t) * 4096;
    kernel(extent, p.dst.data() + o, p.x1.data() + o, p.a1.data() + o, p.x2.data() + o, p.a2.data() + o);
  }
}

// want: the model's value, and copy: the colour the case claims comes back.
void expectSamples(const Pairs& p, float opacity, bool withOpacity, bool copies, const char* what) {
  int bad = 0;
  for (int i = 0; i < 65536 && bad < 5; ++i) {
    float k = CM::weightMasked<-1>(p.a2[i]);
    if (withOpacity) k = CM::weightMaskedOpacity<-1>(p.a2[i], opacity);
    const int want = CM::composite<-1, -1, -1>(p.x1[i], p.a1[i], p.x2[i], k);
    const int copy = p.a2[i] == 0 && std::isfinite(opacity) ? p.x1[i] : p.a1[i] == 0 || p.a2[i] == 255 ? p.x2[i] : want;
    if (p.dst[i] != want || (copies && want != copy)) {
      ++bad;
      ADD_FAILURE() << what << " opacity " << opacity << ": x1 " << +p.x1[i] << " a1 " << +p.a1[i] << " x2 " << +p.x2[i]
                    << " a2 " << +p.a2[i] << " gave " << +p.dst[i] << ", model " << want;
    }
  }
}

TEST_P(LaneCaps, TransparentSourceRunsGiveTheBackdropForEveryBytePair) {
  Pairs p = everyPair(Free::X1A1, 0, 0);
  runTiles(p, [](auto... a) { Simd::blendMasked<-1, -1, -1, -1>(a...); });
  expectSamples(p, 1.0f, false, true, "full opacity");
  // A zero mask times any finite opacity, also a negative one, is a zero
  // weight; an infinite or NaN opacity makes it NaN, which computes to full.
  const float inf = std::numeric_limits<float>::infinity();
  for (float opacity : {0.5f, 0.0001f, -0.5f, 7.0f, inf, std::numeric_limits<float>::quiet_NaN()}) {
    runTiles(p, [opacity](auto... a) { Simd::blendMaskedOpacity<-1, -1, -1, -1>(a..., opacity); });
    expectSamples(p, opacity, true, std::isfinite(opacity), "general");
  }
}

TEST_P(LaneCaps, OpaqueSourceRunsGiveTheSourceForEveryBytePair) {
  Pairs p = everyPair(Free::A1X2, 0, 255);
  runTiles(p, [](auto... a) { Simd::blendMasked<-1, -1, -1, -1>(a...); });
  expectSamples(p, 1.0f, false, true, "full opacity");
}

TEST_P(LaneCaps, TransparentBackdropRunsGiveTheSourceForEveryBytePair) {
  Pairs p = everyPair(Free::X2A2, 0, 0);
  runTiles(p, [](auto... a) { Simd::blendMasked<-1, -1, -1, -1>(a...); });
  expectSamples(p, 1.0f, false, true, "full opacity");
  // At partial opacity nothing is copied: the model decides alone.
  runTiles(p, [](auto... a) { Simd::blendMaskedOpacity<-1, -1, -1, -1>(a..., 0.3f); });
  expectSamples(p, 0.3f, true, false, "general");
}

// Groups that are runs but for one sample take the computed path: every
// position of the odd sample, each kind of run.
TEST_P(LaneCaps, NearRunsAreComputed) {
  struct Run {
    int a1, a2, odd1, odd2;
  };
  const Run runs[] = {{77, 0, 77, 1}, {77, 255, 77, 254}, {0, 90, 3, 90}, {0, 0, 0, 255}};
  for (const Run& r : runs)
    for (int at = 0; at < 16; ++at) {
      Pairs p = everyPair(Free::X2A2, r.a1, r.a2);
      for (int i = 0; i < 65536; ++i) {
        p.a1[i] = std::uint8_t(r.a1);
        p.a2[i] = std::uint8_t(r.a2);
        if (i % 16 == at) {
          p.a1[i] = std::uint8_t(r.odd1);
          p.a2[i] = std::uint8_t(r.odd2);
        }
      }
      runTiles(p, [](auto... a) { Simd::blendMasked<-1, -1, -1, -1>(a...); });
      expectSamples(p, 1.0f, false, false, "full opacity");
      runTiles(p, [](auto... a) { Simd::blendMaskedOpacity<-1, -1, -1, -1>(a..., 0.6f); });
      expectSamples(p, 0.6f, true, false, "general");
    }
}

// Every separable blend mode with a kernel, on random tiles of all 81
// members with the awkward floats, both flags and two opacities, against
// the models' lanes.
TEST_P(LaneCaps, EverySeparableBlendKernelAgreesWithTheModel) {
  namespace CG = CombinerGolden;
  using CombinerTest::Inputs;
  using CombinerTest::kTypes;
  using CombinerTest::Samples;
  std::mt19937 rng(9071);
  const CG::Mode modes[] = {CG::Mode::Overlay,  CG::Mode::SoftLight,  CG::Mode::HardLight,
                            CG::Mode::Lighten,  CG::Mode::Darken,     CG::Mode::Screen,
                            CG::Mode::Multiply, CG::Mode::ColorDodge, CG::Mode::ColorBurn};
  for (CG::Mode m : modes)
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int a2 : kTypes) {
            Inputs in(b, s, a2, 256);
            CombinerTest::fillRandom(in, rng, true);
            for (bool inverted : {false, true})
              for (float opacity : {1.0f, 0.6f}) {
                auto op = CombinerTest::family(m).create(d, b, b, s, a2);
                op->setOpacity(opacity);
                op->inverted = inverted;
                Samples got(d, 256);
                CombinerTest::runWhole(*op, got, in, 256);
                int bad = 0;
                for (int i = 0; i < 256 && bad < 3; ++i) {
                  const std::uint32_t want = CG::kernel(m, in.pixel(d, i), inverted, opacity);
                  if (CombinerTest::sameSample(d, got.get(i), want)) continue;
                  ++bad;
                  ADD_FAILURE() << CombinerTest::family(m).name << ' ' << CombinerTest::typesText(d, b, s, a2)
                                << (inverted ? " inverted" : "") << " opacity " << opacity << " pixel "
                                << CombinerTest::pixelText(in.pixel(d, i)) << ": got " << got.get(i) << " want "
                                << want;
                }
              }
          }
  for (const char* tag : {"OverlayFn", "SoftLightFn", "HardLightFn", "LightenFn", "DarkenFn", "ScreenFn", "MultiplyFn",
                          "ColorDodgeFn", "ColorBurnFn"})
    expectRan(("pixel kernels: blend " + std::string(tag)).c_str());
}

TEST_P(LaneCaps, EveryArithmeticBlendKernelAgreesWithTheModel) {
  namespace AG = ArithmeticGolden;
  using CombinerTest::kTypes;
  std::mt19937 rng(9072);
  const AG::Mode modes[] = {AG::Mode::Plus, AG::Mode::Subtract, AG::Mode::Divide, AG::Mode::Difference,
                            AG::Mode::Exclusion};
  for (AG::Mode m : modes)
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int a2 : kTypes) {
            ArithmeticTest::Inputs5 in(b, s, a2, 256);
            ArithmeticTest::fillRandom(in, rng, true);
            for (bool inverted : {false, true})
              for (float opacity : {1.0f, 0.6f}) ArithmeticTest::expectGolden(m, d, in, 256, opacity, inverted);
          }
  for (const char* tag : {"PlusFn", "SubtractFn", "DivideFn", "DifferenceFn", "ExclusionFn"})
    expectRan(("pixel kernels: blend " + std::string(tag)).c_str());
}

// The interpolation members on random tiles, at one weight and one opacity
// each, against the lerp model.
TEST_P(LaneCaps, EveryInterpolationMemberAgreesWithTheModel) {
  namespace LM = Tavro::LerpModel;
  {
    LM::ModelSweep<LerpMaskedFamily, LM::MaskedRule> sweep;
    forEachMember(sweep);
  }
  {
    LM::ModelSweep<LerpUniformFamily, LM::UniformRule> sweep;
    sweep.params.w8 = 77;
    sweep.params.w16 = 40000;
    sweep.params.wF = 0.3f;
    forEachMember(sweep);
  }
  {
    LM::ModelSweep<LerpMaskedOpacityFamily, LM::MaskedOpacityRule> sweep;
    sweep.params.opacityI = 128;
    sweep.params.opacityF = 0.5f;
    forEachMember(sweep);
  }
  expectRan("pixel kernels: lerpMasked");
  expectRan("pixel kernels: lerpUniform");
  expectRan("pixel kernels: lerpMaskedOpacity");
}

// The products and alpha unions of one channel type, every pair of 8-bit
// samples and random 16-bit and float ones, against their formulas:
// round(a b / full) (floor((a b + full / 2) / full)) or a b; the union
// (A + B) - A B of the fractions, B scaled by the opacity first, rounded
// half to even; the scaled alpha round(b K / 255) with K = round(k 255).
TEST_P(LaneCaps, ProductsAndAlphaUnionsFollowTheirFormulas) {
  constexpr int kRun = 65536;
  std::vector<std::uint8_t> a8(kRun), b8(kRun), d8(kRun);
  for (int i = 0; i < kRun; ++i) a8[i] = std::uint8_t(i >> 8), b8[i] = std::uint8_t(i);
  // Rows of one tile apart are 64 samples: a run of 65536 is one row.
  const int extent[2] = {kRun, 1};
  Simd::mul<-1, -1, -1>(extent, d8.data(), a8.data(), b8.data());
  for (int i = 0; i < kRun; ++i) ASSERT_EQ(d8[i], (a8[i] * b8[i] + 127) / 255) << +a8[i] << " * " << +b8[i];

  std::mt19937 rng(9073);
  std::vector<std::uint16_t> a16(4096), b16(4096), d16(4096);
  std::vector<float> aF(4096), bF(4096), dF(4096);
  for (int i = 0; i < 4096; ++i) {
    a16[i] = std::uint16_t(rng()), b16[i] = std::uint16_t(rng());
    aF[i] = float(rng() % 100001) / 100000.0f, bF[i] = float(rng() % 100001) / 100000.0f;
  }
  const int tile[2] = {64, 64};
  Simd::mul<-2, -2, -2>(tile, d16.data(), a16.data(), b16.data());
  Simd::mul<-3, -3, -3>(tile, dF.data(), aF.data(), bF.data());
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ(d16[i], (std::uint64_t(a16[i]) * b16[i] + 32767) / 65535) << a16[i] << " * " << b16[i];
    ASSERT_EQ(dF[i], aF[i] * bF[i]);
  }

  const float k8 = CombinerGolden::k8();
  for (float opacity : {1.0f, 0.3f}) {
    if (opacity == 1.0f)
      Simd::alphaUnion<-1, -1, -1>(extent, d8.data(), a8.data(), b8.data());
    else
      Simd::alphaUnionOpacity<-1, -1, -1>(extent, d8.data(), a8.data(), b8.data(), opacity);
    for (int i = 0; i < kRun; ++i) {
      const float A = float(a8[i]) * k8;
      float B = float(b8[i]) * k8;
      if (opacity != 1.0f) B = B * opacity;
      const float r = (A + B) - A * B;
      const float scaled = std::min(std::max(r * 255.0f, 0.0f), 255.0f);
      ASSERT_EQ(d8[i], std::nearbyint(scaled)) << +a8[i] << ", " << +b8[i] << " opacity " << opacity;
    }
  }
  Simd::alphaScale<-1, -1>(extent, d8.data(), b8.data(), 0.3f);
  const int K = int(std::nearbyint(0.3f * 255.0f));
  for (int i = 0; i < kRun; ++i) ASSERT_EQ(d8[i], (b8[i] * K + 127) / 255) << +b8[i];
  expectRan("pixel kernels: mul");
  expectRan("pixel kernels: alphaUnion");
  expectRan("pixel kernels: alphaUnionOpacity");
  expectRan("pixel kernels: alphaScale");
}

INSTANTIATE_TEST_SUITE_P(Caps, LaneCaps, ::testing::Values(0, 128, 256, 512), capName);

TEST(WideLanes, FollowTheProcessorAndTheSwitch) {
  const bool offered = __builtin_cpu_supports("avx2") != 0;
  EXPECT_EQ(Simd::wideLanes(), offered);
  Simd::allowWideLanes(false);
  EXPECT_FALSE(Simd::wideLanes());
  Simd::allowWideLanes(true);
  EXPECT_EQ(Simd::wideLanes(), offered);
}

}  // namespace kernel_lanes_test
