// Worked values of the Normal blend's compositing kernels: blendMasked
// (full opacity), blendUniform (one weight per tile) and blendMaskedOpacity
// (mask times opacity). Each case runs the entry and the scalar reference
// over two rows of tiles filled with one value.
//
// Where a float result or a float backdrop outside 0..1 becomes an integer,
// it is saturated to the channel's range instead of wrapped.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
std::uint32_t bits(float v) {
  return Channel::floatBits(v);
}

// ---- General mode into 8-bit, integer backdrops ------------------------------

TEST(BlendMaskedOpacityKernel, EightBitAtHalfOpacity) {
  struct Row {
    int x1, a1, x2, a2, r;
  };
  const Row rows[] = {
      {0, 255, 255, 255, 128},                             // 127.5, ties to even
      {0, 255, 1, 255, 0},                                 // 0.5
      {192, 1, 14, 5, 64},                                 // 64.5
      {200, 255, 100, 255, 150}, {100, 0, 200, 255, 200},  // transparent backdrop: the source comes through
      {100, 0, 255, 255, 255},                             // through the saturating branch
      {37, 200, 0, 0, 37},                                 // computed: ar is not zero
      {37, 0, 99, 0, 37},                                  // ar is zero: the backdrop, copied
      {255, 13, 255, 77, 255},   {255, 255, 255, 1, 255},
  };
  for (auto [x1, a1, x2, a2, r] : rows)
    EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -1, -1>(0.5f, x1, a1, x2, a2)), r)
        << x1 << ' ' << a1 << ' ' << x2 << ' ' << a2;
  for (int x2 = 0; x2 < 256; x2 += 15)
    for (float o : {0.1f, 0.7f}) EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -1, -1>(o, 90, 0, x2, 200)), x2);
  for (int x1 = 0; x1 < 256; x1 += 15) EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -1, -1>(0.3f, x1, 90, 250, 0)), x1);
}

TEST(BlendMaskedOpacityKernel, EightBitFromSixteenBitBackdropWhereTransparent) {
  struct Row {
    int x1, r;
  };
  for (auto [x1, r] : {Row{129, 0}, Row{130, 1}, Row{32896, 128}, Row{65408, 255}})
    EXPECT_EQ((blendMaskedOpacityOne<-1, -2, -1, -1>(0.5f, x1, 0, 200, 0)), r);
}

TEST(BlendMaskedOpacityKernel, EightBitFloatSourceOutOfRangeSaturates) {
  // -1.0 rounds to -42 and 2.0 to 510; both are held to the range.
  EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -3, -3>(0.5f, 100, 128, -1.0f, 0.5f)), 0);
  EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -3, -3>(0.5f, 100, 0, 2.0f, -0.5f)), 255);
  EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -3, -3>(0.5f, 100, 128, kNaN, 0.5f)), 255);
  EXPECT_EQ((blendMaskedOpacityOne<-1, -1, -3, -3>(0.5f, 100, 0, kNaN, 0.0f)), 100);
}

// ---- General mode into 16-bit, integer backdrops -----------------------------

TEST(BlendMaskedOpacityKernel, SixteenBitAtHalfOpacity) {
  struct Row {
    int x1, a1, x2, a2, r;
  };
  const Row rows[] = {{0, 255, 255, 255, 32768},   {0, 255, 1, 255, 128},     {192, 1, 14, 5, 16576},
                      {200, 255, 100, 255, 38550}, {100, 0, 200, 255, 51400}, {100, 0, 255, 255, 65535},
                      {37, 200, 0, 0, 9509},       {37, 0, 5, 0, 9509},       {255, 99, 255, 3, 65535}};
  for (auto [x1, a1, x2, a2, r] : rows)
    EXPECT_EQ((blendMaskedOpacityOne<-2, -1, -1, -1>(0.5f, x1, a1, x2, a2)), r)
        << x1 << ' ' << a1 << ' ' << x2 << ' ' << a2;
  EXPECT_EQ((blendMaskedOpacityOne<-2, -2, -1, -1>(0.5f, 0x1234, 0, 9, 0)), 0x1234);
  EXPECT_EQ((blendMaskedOpacityOne<-2, -2, -1, -1>(0.5f, 0xABCD, 0, 9, 0)), 0xABCD);
  EXPECT_EQ((blendMaskedOpacityOne<-2, -2, -1, -1>(0.5f, 0x1234, 5, 9, 0)), 0x1234);
  EXPECT_EQ((blendMaskedOpacityOne<-2, -2, -1, -1>(0.5f, 0, 65535, 255, 255)), 32768);
  EXPECT_EQ((blendMaskedOpacityOne<-2, -1, -2, -1>(0.3f, 9, 0, 43210, 255)), 43210);
}

// ---- General mode, integer destinations over float backdrops -----------------

TEST(BlendMaskedOpacityKernel, FloatBackdropIntoIntegerWhereTransparent) {
  struct Row {
    float x1;
    int r8, r16;
  };
  const Row rows[] = {{0.5f, 128, 32768},
                      {1.0f, 255, 65535},
                      {0.0f, 0, 0},
                      {0.25f, 64, 16384},
                      {fbits(0x3C20A0A1), 2, 642},  // exactly 2.5 and 642.5
                      {fbits(0x3C60E0E1), 4, 900},  // exactly 3.5 and 899.5
                      // Out of range: saturated.
                      {1.002f, 255, 65535},
                      {1.00001f, 255, 65535},
                      {-0.002f, 0, 0},
                      {200.0f, 255, 65535},
                      {kNaN, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ((blendMaskedOpacityOne<-1, -3, -1, -1>(0.5f, r.x1, 0.0f, 77, 0)), r.r8) << r.x1;
    EXPECT_EQ((blendMaskedOpacityOne<-2, -3, -1, -1>(0.5f, r.x1, 0.0f, 77, 0)), r.r16) << r.x1;
  }
  EXPECT_EQ((blendMaskedOpacityOne<-2, -3, -1, -1>(0.5f, fbits(0x3CF950F9), 0.0f, 77, 0)), 1994);
}

TEST(BlendMaskedOpacityKernel, OpaqueFloatBackdropUnderTransparentSource) {
  // k = 0 and ar = 1: the backdrop c scaled and rounded half to even, full
  // from 1 upwards; a NaN backdrop in a computed sample gives full.
  for (float c : {0.0f, 0.1f, 0.3f, 0.5f, fbits(0x3C20A0A1), 0.99f}) {
    EXPECT_EQ((blendMaskedOpacityOne<-1, -3, -1, -1>(0.5f, c, 1.0f, 9, 0)),
              static_cast<int>(std::nearbyint(c * 255.0f)))
        << c;
    EXPECT_EQ((blendMaskedOpacityOne<-2, -3, -1, -1>(0.5f, c, 1.0f, 9, 0)),
              static_cast<int>(std::nearbyint(c * 65535.0f)))
        << c;
  }
  EXPECT_EQ((blendMaskedOpacityOne<-1, -3, -1, -1>(0.5f, 1.0f, 1.0f, 9, 0)), 255);
  EXPECT_EQ((blendMaskedOpacityOne<-1, -3, -1, -1>(0.5f, kNaN, 1.0f, 9, 0)), 255);
  EXPECT_EQ((blendMaskedOpacityOne<-2, -3, -1, -1>(0.5f, kNaN, 1.0f, 9, 0)), 65535);
}

// ---- General mode into float -------------------------------------------------

TEST(BlendMaskedOpacityKernel, FloatDestination) {
  // Transparent: the backdrop as a fraction, a float backdrop bit for bit.
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -1, -1, -1>(0.5f, 128, 0, 9, 0)), 0x3F008081u);
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -1, -1, -1>(0.5f, 255, 0, 9, 0)), bits(1.0f));
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -2, -1, -1>(0.5f, 32768, 0, 9, 0)), 0x3F000080u);
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -3, -1, -1>(0.5f, -0.0f, 0.0f, 9, 0)), bits(-0.0f));
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -3, -1, -1>(0.5f, fbits(0x7FA12345), 0.0f, 9, 0)), 0x7FA12345u);
  // The worked sample: a = 0.50196081, k = 0.5, ar = 0.75098038, num = 0.29488662.
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -1, -1, -1>(0.5f, 200, 128, 50, 255)), 0x3EC90BE5u);
  // All at full scale: exactly 1.0 for every weight, through saturation.
  for (float a2 : {0.0f, 0.04f, 0.3f, 0.61f, 1.0f})
    EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -3, -3, -3>(1.0f, 1.0f, 1.0f, 1.0f, a2)), bits(1.0f));
  // a1 = 0 and k = 1: the source colour itself.
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -1, -1, -1>(1.0f, 9, 0, 77, 255)), bits(77 * kC8));
  EXPECT_EQ((blendMaskedOpacityOne<-3, -1, -3, -1>(1.0f, 9, 0, 2.0f, 255)), 1.0f);
  EXPECT_EQ((blendMaskedOpacityOne<-3, -1, -3, -1>(1.0f, 9, 0, -0.5f, 255)), -0.5f);
  // NaN source colour or NaN backdrop alpha: full.
  EXPECT_EQ((blendMaskedOpacityOne<-3, -1, -3, -1>(0.5f, 10, 100, kNaN, 200)), 1.0f);
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -1, -1>(0.5f, 0.2f, kNaN, 7, 9)), 1.0f);
}

TEST(BlendMaskedOpacityKernel, FloatBackdropAndFloatDestination) {
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -3, -3>(0.25f, 0.9f, 0.0f, 0.5f, 1.0f)), 0.5f);
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -3, -3>(0.5f, 0.0f, 1.0f, 1.0f, 1.0f)), 0.5f);
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -3, -3>(0.5f, 1.0f, 0.5f, 1.0f, 1.0f)), 1.0f);
  // A NaN opacity leaves no sample transparent and every sample full.
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -3, -3>(kNaN, 0.3f, 0.0f, 0.6f, 0.0f)), 1.0f);
  // Full-scale integer alpha: k is the opacity itself.
  EXPECT_EQ((blendMaskedOpacityOne<-3, -3, -3, -1>(0.37f, 0.9f, 0.0f, 0.5f, 255)),
            (blendMaskedOpacityOne<-3, -3, -3, -3>(0.37f, 0.9f, 0.0f, 0.5f, 1.0f)));
  EXPECT_EQ(bits(blendMaskedOpacityOne<-3, -3, -3, -2>(0.5f, -0.0f, -0.0f, 0.5f, 0)), bits(-0.0f));
}

// ---- Full opacity (mode 2) ---------------------------------------------------

TEST(BlendMaskedKernel, WorkedSamples) {
  EXPECT_EQ((blendMaskedOne<-1, -1, -1, -1>(200, 128, 10, 64)), 124);
  EXPECT_EQ((blendMaskedOne<-2, -2, -1, -1>(30000, 40000, 200, 100)), 40997);
  EXPECT_EQ((blendMaskedOne<-3, -3, -3, -3>(0.8f, 0.5f, 0.1f, 0.25f)), 0.520000041f);
  // ar of -0.0 is transparent.
  EXPECT_EQ((blendMaskedOne<-1, -3, -1, -3>(0.5f, -0.0f, 9, -0.0f)), 128);
  // a1 = 0 with a2 > 0: the source colour exactly, widened into 16 bits.
  EXPECT_EQ((blendMaskedOne<-2, -1, -1, -1>(30, 0, 201, 17)), 201 * 257);
  // a2 = 0 with a1 > 0: the backdrop; a 16-bit backdrop narrowed through the
  // arithmetic rounds to nearest (257n + 129 goes up), where a transparent
  // sample narrows down.
  EXPECT_EQ((blendMaskedOne<-1, -2, -1, -1>(386, 65535, 9, 0)), 2);
  EXPECT_EQ((blendMaskedOne<-1, -2, -1, -1>(386, 0, 9, 0)), 1);
}

TEST(BlendMaskedKernel, KernelRoundingDiffersFromElementLoopsAtHalves) {
  // The element loops add 0.5 and truncate (43 and 515) and store the
  // quotient unsaturated (1.0000001); the kernels round half to even and
  // store exactly full where the colour sum reaches the result alpha.
  EXPECT_EQ((blendMaskedOne<-1, -1, -1, -1>(0, 78, 72, 78)), 42);
  EXPECT_EQ((blendMaskedOne<-2, -2, -2, -2>(200, 468, 809, 496)), 514);
  EXPECT_EQ(bits(blendMaskedOne<-3, -3, -3, -3>(1.0f, 1.0f, 1.0f, 0.04f)), bits(1.0f));
  // The quotient the loops would store for the last one.
  const float k = 0.04f, A = 1.0f;
  const float ar = (A + k) - (A * k);
  const float co = ((1.0f - k) * (A * 1.0f)) + (1.0f * k);
  EXPECT_EQ(co / ar, std::nextafter(1.0f, 2.0f));
}

TEST(BlendMaskedKernel, EqualsGeneralModeAtOpacityOne) {
  std::mt19937 rng(42103);
  for (int i = 0; i < 400; ++i) {
    const auto x1 = randomSample<-2>(rng), a1 = randomSample<-2>(rng);
    const auto x2 = randomSample<-3>(rng);
    const auto a2 = randomSample<-1>(rng);
    EXPECT_EQ((blendMaskedOne<-1, -2, -3, -1>(x1, a1, x2, a2)),
              (blendMaskedOpacityOne<-1, -2, -3, -1>(1.0f, x1, a1, x2, a2)));
    const auto fx1 = randomSample<-3>(rng), fa1 = randomSample<-3>(rng);
    const auto fa2 = randomSample<-3>(rng);
    EXPECT_EQ(bitsOf(blendMaskedOne<-3, -3, -3, -3>(fx1, fa1, x2, fa2)),
              bitsOf(blendMaskedOpacityOne<-3, -3, -3, -3>(1.0f, fx1, fa1, x2, fa2)));
  }
}

// ---- One weight per tile (mode 1) --------------------------------------------

TEST(BlendUniformKernel, WeightZeroReproducesTheBackdrop) {
  for (int a1 : {0, 1, 128, 255})
    for (int x1 : {0, 3, 129, 254, 255}) {
      EXPECT_EQ((blendUniformOne<-1, -1, -1, -3>(0.0f, x1, a1, 77)), x1);
      EXPECT_EQ((blendUniformOne<-2, -1, -1, -3>(0.0f, x1, a1, 77)), x1 * 257);
    }
  for (int x1 : {0, 1, 30000, 65535}) EXPECT_EQ((blendUniformOne<-2, -2, -1, -1>(0.0f, x1, 12345, 77)), x1);
}

TEST(BlendUniformKernel, TransparentBackdropGivesTheSource) {
  for (float k : {0.004f, 0.5f, 1.0f})
    for (int x2 : {0, 1, 200, 255}) {
      EXPECT_EQ((blendUniformOne<-1, -1, -1, -1>(k, 9, 0, x2)), x2);
      EXPECT_EQ((blendUniformOne<-2, -2, -2, -1>(k, 9, 0, x2 * 250)), x2 * 250);
    }
}

TEST(BlendUniformKernel, SameAsMaskedOverAUniformMask) {
  // A weight n * kC8 is what blendMasked reads from an 8-bit mask of n.
  std::mt19937 rng(41201);
  for (int i = 0; i < 400; ++i) {
    const auto n = randomSample<-1>(rng);
    const auto x1 = randomSample<-1>(rng), a1 = randomSample<-1>(rng);
    const auto x2 = randomSample<-3>(rng);
    EXPECT_EQ((blendUniformOne<-1, -1, -3, -1>(n * kC8, x1, a1, x2)), (blendMaskedOne<-1, -1, -3, -1>(x1, a1, x2, n)));
    const auto fx1 = randomSample<-3>(rng), fa1 = randomSample<-3>(rng);
    const auto fk = randomSample<-3>(rng);
    EXPECT_EQ(bitsOf(blendUniformOne<-3, -3, -3, -2>(fk, fx1, fa1, x2)),
              bitsOf(blendMaskedOne<-3, -3, -3, -3>(fx1, fa1, x2, fk)));
  }
}

}  // namespace
