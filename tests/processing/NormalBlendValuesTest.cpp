// Worked values of the Normal blend by destination type, on the element
// loops (widths that fail the gate) and the kernels (multiples of 16), and a
// property check of the two paths against each other for all 81 instances.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "NormalBlendTestSupport.h"

using namespace Tavro::DataStorage;
using NormalBlendTest::run;

TEST(NormalBlendU8, WorkedValues) {
  // Mode 2, transparent backdrop: m 0 keeps cb, any m > 0 gives cs.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 200, 0, 50, 0, 1)), 200);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 200, 0, 50, 1, 1)), 50);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 200, 0, 50, 1, 16)), 50);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 200, 255, 50, 128, 1)), 125);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 3, 200, 255, 50, 128, 1)), 125);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 3, 200, 255, 50, 128, 64)), 125);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 0, 200, 128, 50, 128, 1)), 140);
  // ar = 0 narrows a 16-bit cb, rounds a float cb.
  EXPECT_EQ((run<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(0.5f, 0, 129, 0, 9, 0, 1)), 0);
  EXPECT_EQ((run<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(0.5f, 0, 32896, 0, 9, 0, 1)), 128);
  EXPECT_EQ((run<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(0.5f, 0, 65535, 0, 9, 0, 16)), 255);
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(0.5f, 0, 0.5f, 0.0f, 9, 0, 1)), 128);
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(0.5f, 0, 1.0f, 0.0f, 9, 0, 16)), 255);
  // 8-bit colours, 16-bit mask: mode 3 narrows the mask (129 weighs 0)...
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 3, 10, 255, 250, 129, 1)), 10);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 3, 10, 255, 250, 129, 16)), 10);
  // ...mode 5 works at 16 bits: 129 * 65535 weighs 129/65535 of 240.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 5, 10, 255, 250, 129, 1)), 10);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 5, 10, 255, 250, 32768, 1)), 130);
  // Mode 4 with a 16-bit weight narrowed to the 8-bit colour precision.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 129, 1)), 10);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 385, 1)), 11);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 129, 16)), 10);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 385, 16)), 11);
  // Float colours with an 8-bit mask: mode 3 in float, mode 5 in 8 bits.
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeF32, kTypeU8>(1.0f, 3, 0.0f, 1.0f, 0.6f, 128, 1)), 77);  // 0.3011765 * 255
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeF32, kTypeU8>(1.0f, 5, 0.0f, 1.0f, 0.6f, 128, 1)), 77);  // q255(153 * 128)
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeF32, kTypeU8>(1.0f, 3, 0.0f, 1.0f, 0.998f, 129, 1)),
            129);  // 0.998 * 0.50588 * 255 = 128.74
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeF32, kTypeU8>(1.0f, 5, 0.0f, 1.0f, 0.998f, 129, 1)),
            128);  // q255(254 * 129) = 128
  // Kernel and loops at a tie: 42.5 gives 43 on the loops, 42 in the kernel.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 0, 78, 72, 78, 15)), 43);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 2, 0, 78, 72, 78, 16)), 42);
  // Float samples outside 0..1 saturate on both paths.
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(0.5f, 0, 1.5f, 0.0f, 9, 0, 1)), 255);
  EXPECT_EQ((run<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(0.5f, 0, -0.5f, 0.0f, 9, 0, 16)), 0);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeF32, kTypeU8>(1.0f, 3, 0, 255, 1.5f, 255, 1)), 255);
}

TEST(NormalBlendU8, UniformAlphaWeight) {
  // An 8-bit mask weighs in 8 bits even at 16-bit working precision.
  DataProcessing_blend<kTypeU8, kTypeU8, kTypeU8, kTypeU16, kTypeU8> op;
  op.setOpacity(0.5f);
  EXPECT_EQ(op.tileWeight(255), 128 * kC8);
  DataProcessing_blend<kTypeU8, kTypeU8, kTypeU8, kTypeU16, kTypeF32> opf;
  opf.setOpacity(0.5f);
  EXPECT_EQ(opf.tileWeight(0.8f), 0.8f * 0.5f);
  opf.setOpacity(3.0f);
  EXPECT_EQ(opf.tileWeight(0.8f), 0.8f);
  DataProcessing_blend<kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU16> op16;
  op16.setOpacity(0.5f);
  EXPECT_EQ(op16.tileWeight(65535), 32768 * kC16);
}

TEST(NormalBlendU16, WorkedValues) {
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 0, 1000, 65535, 4321, 65535, 1)), 4321);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 0, 1000, 0, 4321, 0, 1)), 1000);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 0, 1000, 0, 4321, 17, 1)), 4321);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 0, 65535, 32768, 0, 32768, 1)), 21845);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 0, 65535, 32768, 0, 32768, 16)), 21845);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 0, 0, 65535, 32768, 1)), 32768);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 0, 0, 65535, 32768, 16)), 32768);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 777, 0, 65535, 0, 1)), 777);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 777, 0, 12345, 65535, 1)), 12345);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU16, kTypeU16>(0.5f, 0, 200, 0, 9, 0, 1)), 51400);
  EXPECT_EQ((run<kTypeU16, kTypeF32, kTypeU16, kTypeU16>(0.5f, 0, 0.5f, 0.0f, 9, 0, 1)), 32768);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 129, 1)), 2570);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 10, 255, 250, 385, 1)), 2827);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU8, kTypeU16>(1.0f, 3, 10, 255, 250, 385, 1)), 2827);
  EXPECT_EQ((run<kTypeU16, kTypeF32, kTypeF32, kTypeU8>(1.0f, 3, 0.5f, 1.0f, 0.5f, 255, 1)), 32768);
  EXPECT_EQ((run<kTypeU16, kTypeF32, kTypeF32, kTypeU8>(1.0f, 5, 0.5f, 1.0f, 0.5f, 255, 1)), 32896);
  // The tie: 515 on the loops, 514 in the kernel.
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 2, 200, 468, 809, 496, 1)), 515);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 2, 200, 468, 809, 496, 16)), 514);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 2, 200, 468, 809, 496, 32, 3)), 514);
}

TEST(NormalBlendF32, WorkedValues) {
  const float above1 = std::nextafter(1.0f, 2.0f);
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 2, 1.0f, 1.0f, 1.0f, 0.04f, 1)), above1);
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 2, 1.0f, 1.0f, 1.0f, 0.04f, 16)), 1.0f);
  const float z = run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(0.5f, 0, -0.0f, 0.0f, 0.7f, 0.0f, 1);
  EXPECT_EQ(z, 0.0f);
  EXPECT_TRUE(std::signbit(z));
  const float p = run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 3, -0.0f, 1.0f, -0.0f, 0.5f, 1);
  EXPECT_EQ(p, 0.0f);
  EXPECT_FALSE(std::signbit(p));
  EXPECT_EQ((run<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(0.5f, 1, 0, 255, 255, 128, 1)), 64 * kC8);
  // Above 1 the opacity counts as 1: the same weight and result.
  EXPECT_EQ((run<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(1.5f, 1, 0, 255, 255, 128, 1)),
            (run<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(1.0f, 1, 0, 255, 255, 128, 1)));
  DataProcessing_blend<kTypeF32, kTypeU8, kTypeU8, kTypeU8, kTypeU8> w;
  w.setOpacity(1.5f);
  EXPECT_EQ(w.tileWeight(128), 128 * kC8);
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeU8>(1.0f, 3, 0.9f, 1.0f, 0.3f, 255, 1)), 0.3f);
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeU8>(1.0f, 5, 0.9f, 1.0f, 0.3f, 255, 1)), 77 * kC8);
  // A float cb outside 0..1 quantised to 8 bits saturates (1.5 gives 255);
  // the all-float instance keeps it.
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeU8, kTypeU8>(1.0f, 3, 1.5f, 1.0f, 9, 0, 1)), 255 * kC8);
  EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 3, 1.5f, 1.0f, 0.2f, 0.0f, 1)), 1.5f);
  // Integer interpolation results are multiples of 1/255 or 1/65535.
  EXPECT_EQ((run<kTypeF32, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 0, 0, 65535, 32768, 1)), 32768 * kC16);
  EXPECT_EQ((run<kTypeF32, kTypeU16, kTypeU16, kTypeU16>(1.0f, 3, 0, 0, 65535, 32768, 16)), 32768 * kC16);
}

// The element loops against the kernels over random in-range samples for
// every instance and mode: integer destinations within one step (equal for
// integer-only interpolation), float destinations within a few ulps.
template <int D, int B, int S, int M>
void pathsAgree(std::mt19937& rng) {
  auto gen = [&](auto tag) {
    using T = decltype(tag);
    if constexpr (std::is_same_v<T, float>)
      return float(rng() % 10001) / 10000.0f;
    else
      return T(rng());
  };
  alignas(16) Sample<B> cb[64 * 2], ab[64 * 2];
  alignas(16) Sample<S> cs[64 * 2];
  alignas(16) Sample<M> m[64 * 2];
  alignas(16) Sample<D> k[64 * 2], l[64 * 2];
  for (int i = 0; i < 128; ++i)
    cb[i] = gen(Sample<B>{}), ab[i] = gen(Sample<B>{}), cs[i] = gen(Sample<S>{}), m[i] = gen(Sample<M>{});
  constexpr bool intOnly = B != kTypeF32 && S != kTypeF32 && M != kTypeF32;
  for (float o : {0.37f, 1.0f})
    for (int mode = 0; mode < 6; ++mode) {
      NormalBlendTest::Made<D, B, S, M> made;
      ASSERT_TRUE(made.base) << D << B << S << M;
      BaseDataProcessing& op = made.op();
      op.setOpacity(o);
      const int e16[2] = {64, 2}, e1[2] = {1, 1};
      made.concrete().setMode(mode);
      op.process(k, cb, ab, cs, m, e16, 0);
      for (int i = 0; i < 128; ++i) {
        made.concrete().setMode(mode);
        // Modes 1 and 4 read the first mask element of their area.
        op.process(l + i, cb + i, ab + i, cs + i, (mode == 1 || mode == 4) ? m : m + i, e1, 0);
      }
      for (int i = 0; i < 128; ++i) {
        if constexpr (D == kTypeF32) {
          // A float sample rounded into an integer precision may differ by one step.
          const float tol = (B == kTypeF32 && S == kTypeF32 && M == kTypeF32) ? 4e-7f : 0.0039216f;
          ASSERT_NEAR(k[i], l[i], tol) << D << B << S << M << " mode " << mode << " i " << i;
        } else {
          const int diff = int(l[i]) - int(k[i]);
          if (intOnly && mode >= 3)
            ASSERT_EQ(diff, 0) << D << B << S << M << " mode " << mode << " i " << i;
          else
            ASSERT_TRUE(diff == 0 || diff == 1) << D << B << S << M << " mode " << mode << " i " << i << " " << diff;
        }
      }
    }
}

TEST(NormalBlend, LoopsAndKernelsAgreeForAll81) {
  std::mt19937 rng(81);
  Ops::forEachChannelType([&](auto d) {
    Ops::forEachChannelType([&](auto b) {
      Ops::forEachChannelType([&](auto s) {
        Ops::forEachChannelType([&](auto m) {
          pathsAgree<decltype(d)::value, decltype(b)::value, decltype(s)::value, decltype(m)::value>(rng);
        });
      });
    });
  });
}

// How the mode-4 weight goes from the working to the colour precision:
// unchanged, narrowed (16-bit weight, 8-bit colours) or its unit value
// (float colours with an integer mask); both paths.
TEST(NormalBlend, UniformWeightPrecisionRows) {
  for (int width : {1, 16}) {
    // Float colours, 8-bit mask: w = 128 * kC8; 16-bit mask: w = 32768 * kC16.
    EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeU8>(1.0f, 4, 0.0f, 1.0f, 1.0f, 128, width)), 128 * kC8);
    EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeU16>(1.0f, 4, 0.0f, 1.0f, 1.0f, 32768, width)), 32768 * kC16);
    EXPECT_EQ((run<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 4, 0.0f, 1.0f, 1.0f, 0.3f, width)), 0.3f);
    // 8-bit colours: an 8-bit or float mask weighs unchanged, a 16-bit one narrowed.
    EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 4, 0, 255, 255, 77, width)), 77);
    EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeF32>(1.0f, 4, 0, 255, 255, 77 * kC8, width)), 77);
    EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU16>(1.0f, 4, 0, 255, 255, 77 * 257 + 128, width)), 77);
    // 16-bit colours: every mask at 16 bits.
    EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU8>(1.0f, 4, 0, 65535, 65535, 77, width)), 77 * 257);
    EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 4, 0, 65535, 65535, 1234, width)), 1234);
    // At a partial opacity the weight is q(m0 * o) in the working precision.
    EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 4, 0, 255, 255, 200, width)), 100);
    EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(0.5f, 4, 0, 65535, 65535, 1000, width)), 500);
  }
}
