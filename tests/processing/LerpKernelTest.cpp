// Worked values of the interpolation kernels: lerpMasked, lerpUniform and
// lerpMaskedOpacity. Each case runs the entry and the scalar reference over
// two rows of a tile filled with one value (KernelTestTiles.h).
//
// Where a float outside 0..1 becomes an integer, results are saturated to
// the channel's range instead of keeping the low bits of the rounded value.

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

// The expected float is one product with kC8, and callers compare its bits, so a last-bit
// difference from another route to v / 255 would count as a failure.
float f8(int v) {
  return static_cast<float>(v) * kC8;
}
float f16(int v) {
  return static_cast<float>(v) * kC16;
}
// Comparing bit patterns tells -0.0f from 0.0f, which == treats as equal, and pins a result to the
// last bit.
std::uint32_t bits(float v) {
  return Channel::floatBits(v);
}

// A float whose product with 255 (or 65535) is exactly the given half.
float half8(float p) {
  // The division rounds, so x times 255 need not come back as p. The check catches that, since a
  // product slightly off the half would be no tie and the cases built on it would test nothing. It
  // is non-fatal, so x is returned either way.
  const float x = p / 255.0f;
  EXPECT_EQ(x * 255.0f, p);
  return x;
}
// Same as half8 on the 16-bit scale, for weights that must land exactly between two 16-bit steps.
float half16(float p) {
  const float x = p / 65535.0f;
  EXPECT_EQ(x * 65535.0f, p);
  return x;
}

// ---- lerpMasked into 8-bit --------------------------------------------------

TEST(LerpMaskedKernel, EightBitAllIntegerRows) {
  struct Row {
    int a, b, m, r;
  };
  // Each row follows ((255 - m) a + m b + 127) / 255, truncated. For 0, 255, 128 that is (32640 +
  // 127) / 255 = 128, and with the colours swapped (32385 + 127) / 255 = 127. Weights 0 and 255
  // must return a colour exactly, and equal colours must stay put at any weight.
  const Row rows[] = {{0, 255, 128, 128}, {255, 0, 128, 127},  {10, 20, 128, 15}, {0, 255, 1, 1},
                      {37, 201, 0, 37},   {37, 201, 255, 201}, {99, 99, 177, 99}};
  for (auto [a, b, m, r] : rows) EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -1>(a, b, m)), r);
  // 16-bit colours, 8-bit weight: 16-bit precision, narrowed at the end.
  EXPECT_EQ((lerpMaskedOne<-1, -2, -2, -1>(0, 65535, 128)), 128);
  // The weight 1 widens to 257, the lerp gives 257, and narrowing gives (257 + 127) / 257 = 1.
  EXPECT_EQ((lerpMaskedOne<-1, -2, -2, -1>(0, 65535, 1)), 1);
  EXPECT_EQ((lerpMaskedOne<-1, -2, -2, -1>(0, 65535, 255)), 255);
}

TEST(LerpMaskedKernel, EightBitColoursReduceAWiderWeight) {
  // The weight is narrowed to 8 bits instead of raising the precision.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -2>(0, 255, 129)), 0);
  // Narrowing is (x + 127) / 257, truncated: 386 gives 513 / 257 = 1, the last weight before 2,
  // while 129 above gives 256 / 257 = 0.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -2>(0, 255, 386)), 1);
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -2>(0, 255, 65535)), 255);
  // With integer colours the NaN weight is converted before the lerp and becomes 0, so the first
  // colour comes back instead of 0.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -3>(17, 200, kNaN)), 17);
  // The weight lands on 2.5 and goes to the even neighbour 2; rounding halves up would give 3.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -3>(0, 255, half8(2.5f))), 2);
}

TEST(LerpMaskedKernel, EightBitFromFloatColours) {
  // The lerp stays in float and only its result is rounded: 0.5 * 255 = 127.5, a tie that goes to
  // the even 128.
  EXPECT_EQ((lerpMaskedOne<-1, -3, -3, -3>(0.25f, 0.75f, 0.5f)), 128);
  EXPECT_EQ((lerpMaskedOne<-1, -3, -3, -3>(0.0f, 1.0f, kNaN)), 0);
  // Out of range: a float lerp of 2.0 and a colour of 1.5 saturate to 255.
  EXPECT_EQ((lerpMaskedOne<-1, -3, -3, -3>(0.0f, 1.0f, 2.0f)), 255);
  EXPECT_EQ((lerpMaskedOne<-1, -3, -3, -3>(0.0f, 1.5f, 1.0f)), 255);
  // One integer colour is enough to leave float precision, so here 1.5 saturates on the way into
  // the lerp, not on the store. The next case does the same at 16 bits and then narrows 65535 to
  // 255.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -3, -1>(0, 1.5f, 255)), 255);
  EXPECT_EQ((lerpMaskedOne<-1, -2, -3, -1>(0, 1.5f, 255)), 255);
  EXPECT_EQ((lerpMaskedOne<-1, -3, -3, -3>(0.0f, -0.5f, 1.0f)), 0);
}

// ---- lerpMasked into 16-bit -------------------------------------------------

TEST(LerpMaskedKernel, SixteenBitAllIntegerRows) {
  struct Row {
    int a, b, m, r;
  };
  // The rows with colours 0 and 1 pin the rounding point. Weight 32767 gives (32767 + 32767) /
  // 65535 = 0 and 32768 gives (32768 + 32767) / 65535 = 1. Because 65535 is odd, the quotient
  // never falls exactly on a half.
  const Row rows[] = {{1234, 50000, 0, 1234}, {1234, 50000, 65535, 50000},
                      {0, 65535, 4321, 4321}, {0, 1, 32767, 0},
                      {0, 1, 32768, 1},       {1, 0, 32767, 1},
                      {1, 0, 32768, 0},       {65535, 0, 1, 65534},
                      {777, 777, 31000, 777}};
  for (auto [a, b, m, r] : rows) EXPECT_EQ((lerpMaskedOne<-2, -2, -2, -2>(a, b, m)), r);
  // One 16-bit colour raises the precision: 255 widens to 65535 and 128 to 32896, leaving 65535 -
  // 32896 = 32639. The last case of this test reaches the same number by an 8-bit lerp, 127 * 257.
  EXPECT_EQ((lerpMaskedOne<-2, -1, -2, -1>(255, 0, 128)), 32639);
  EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -1>(0, 255, 128)), 32896);
  EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -1>(255, 0, 128)), 32639);
}

// Two 8-bit colours keep the lerp at 8 bits even with a 16-bit weight and destination, so the
// results are multiples of 257. Weight 130 narrows to 1 and is stored as 257; 65407 narrows to 254
// and is stored as 65278.
TEST(LerpMaskedKernel, SixteenBitWeightsOfEightBitColours) {
  EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -2>(0, 255, 129)), 0);
  EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -2>(0, 255, 130)), 257);
  EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -2>(0, 255, 65407)), 65278);
  // From 65408 up the weight narrows to 255, as (65408 + 127) / 257 = 255, so the second colour
  // must come back in full.
  for (int m = 65408; m <= 65535; ++m) EXPECT_EQ((lerpMaskedOne<-2, -1, -1, -2>(0, 255, m)), 65535);
}

TEST(LerpMaskedKernel, SixteenBitFloatWeight) {
  struct Row {
    float m;
    int r;
  };
  // With these colours the result equals the converted weight. 0.5 gives 32767.5, a tie that goes
  // to the even 32768. The negative row scales to just below -1, which would become 65535 if only
  // the low bits were kept.
  const Row rows[] = {{1.0f, 65535},
                      {0.5f, 32768},
                      {kNaN, 0},
                      {half16(2.5f), 2},
                      // Out of range, saturated.
                      {std::nextafter(-1.0f / 65535.0f, -1.0f), 0},
                      {1.5f, 65535},
                      {2.0f, 65535}};
  for (auto [m, r] : rows) EXPECT_EQ((lerpMaskedOne<-2, -2, -2, -3>(0, 65535, m)), r) << m;
}

TEST(LerpMaskedKernel, SixteenBitFromFloatColours) {
  EXPECT_EQ((lerpMaskedOne<-2, -3, -3, -3>(0.0f, 1.0f, 0.5f)), 32768);
  // The products and the sum may each round in float, but an error in the last place of 1.0 is far
  // below half a 16-bit step, so the store must still reach 65535.
  for (float m : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_EQ((lerpMaskedOne<-2, -3, -3, -3>(1.0f, 1.0f, m)), 65535);
  EXPECT_EQ((lerpMaskedOne<-2, -3, -3, -3>(kNaN, 1.0f, 0.5f)), 0);
  EXPECT_EQ((lerpMaskedOne<-2, -3, -3, -3>(0.0f, kNaN, 0.5f)), 0);
  // Float colours let the NaN weight run through the lerp, and the NaN result is stored as 0. The
  // first colour is not kept, unlike with integer colours.
  EXPECT_EQ((lerpMaskedOne<-2, -3, -3, -3>(0.2f, 0.4f, kNaN)), 0);
  // 8-bit precision: a float colour of 1.5 saturates to 255, widened.
  EXPECT_EQ((lerpMaskedOne<-2, -3, -1, -1>(1.5f, 0, 0)), 65535);
}

// ---- lerpMasked into float --------------------------------------------------

TEST(LerpMaskedKernel, FloatDestinationFromIntegerPrecisions) {
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -1>(0, 255, 128)), bits(f8(128)));
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -1>(255, 0, 128)), bits(f8(127)));
  // The product 255 * kC8 must round to exactly 1.0f, so a full channel survives the conversion to
  // float.
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -1>(3, 255, 255)), bits(1.0f));
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -1>(0, 255, 0)), bits(0.0f));
  // The step is one more than a multiple of 257, so the weights drift off the values that widened
  // 8-bit samples can take.
  for (int m = 0; m < 65536; m += 257 * 3 + 1)
    EXPECT_EQ(bits(lerpMaskedOne<-3, -2, -2, -2>(0, 65535, m)), bits(f16(m))) << m;
  // A float colour paired with an integer one is quantised first; 0.3 has
  // the products 76.5 and 19660.5, which go to the even neighbour.
  EXPECT_EQ(bits(lerpMaskedOne<-3, -3, -1, -1>(0.3f, 0, 0)), bits(f8(76)));
  EXPECT_EQ(bits(lerpMaskedOne<-3, -3, -2, -2>(0.3f, 0, 0)), bits(f16(19660)));
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -3>(0, 255, half8(2.5f))), bits(f8(2)));
  // A weight of 1.002 rounds to 256 and saturates to a full weight.
  EXPECT_EQ(bits(lerpMaskedOne<-3, -1, -1, -3>(10, 200, 1.002f)), bits(f8(200)));
}

// The form is (1 - m) * a + b * m with each operation rounded. These cases tell it apart from a +
// (b - a) * m, which would return 0.1f unchanged for equal colours and would turn two negative
// zeros into +0.0f.
TEST(LerpMaskedKernel, FloatPrecisionKeepsTheFormsGrouping) {
  EXPECT_EQ((lerpMaskedOne<-3, -3, -3, -3>(0.25f, 0.5f, 2.0f)), 0.75f);
  EXPECT_EQ(bits(lerpMaskedOne<-3, -3, -3, -3>(-0.0f, -0.0f, 0.5f)), bits(-0.0f));
  EXPECT_EQ((lerpMaskedOne<-3, -3, -3, -3>(0.1f, 0.1f, 0.2f)), std::nextafter(0.1f, 1.0f));
  EXPECT_EQ((lerpMaskedOne<-3, -3, -3, -3>(0.1f, 0.1f, 0.1f)), std::nextafter(0.1f, 0.0f));
  EXPECT_EQ((lerpMaskedOne<-3, -3, -3, -1>(0.2f, 0.7f, 0)), 0.2f);
  EXPECT_EQ((lerpMaskedOne<-3, -3, -3, -2>(0.2f, 0.7f, 65535)), 0.7f);
  // Even a zero weight adds b * 0 = +0.0f, and -0.0f + 0.0f is +0.0f, so the first colour loses
  // its sign here.
  EXPECT_EQ(bits(lerpMaskedOne<-3, -3, -3, -3>(-0.0f, 0.5f, 0.0f)), bits(0.0f));
}

// ---- lerpUniform ------------------------------------------------------------

TEST(LerpUniformKernel, EightBitWeightReachesBothEnds) {
  auto ta = makeTile<-1>();
  auto tb = makeTile<-1>();
  for (int i = 0; i < 4096; ++i) {
    ta->v[i] = static_cast<std::uint8_t>(i);
    // Adding 256 to i leaves the low byte of a unchanged and moves b by 16 modulo 256, so each of
    // the 256 values of a meets 16 different values of b.
    tb->v[i] = static_cast<std::uint8_t>(i / 16 + i * 7);
  }
  const int whole[2] = {4096, 1};
  for (int w : {0, 255}) {
    auto td = makeTile<-1>();
    Simd::lerpUniform<-1, -1, -1>(whole, static_cast<std::uint8_t>(w), td->v, ta->v, tb->v);
    // The end weights must reproduce a colour exactly in every sample of the tile, not merely
    // within a rounding step.
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(td->v[i], w ? tb->v[i] : ta->v[i]) << i;
  }
  // The C++ type of the weight argument selects its form, hence the explicit std::uint8_t; the
  // template arguments name only the destination and the two colours.
  EXPECT_EQ((lerpUniformOne<-1, -1, -1>(std::uint8_t{128}, 0, 255)), 128);
  EXPECT_EQ((lerpUniformOne<-1, -1, -1>(std::uint8_t{128}, 255, 0)), 127);
}

TEST(LerpUniformKernel, SixteenBitWeightOnEightBitColours) {
  struct Row {
    int w, r;
  };
  // The weight is narrowed before the lerp, so the midpoint 32768 gives (32768 + 127) / 257 = 127,
  // and 128 is first reached at 32769.
  const Row rows[] = {{0, 0},       {129, 0},     {130, 1},     {386, 1},    {32768, 127},
                      {32896, 128}, {65407, 254}, {65408, 255}, {65535, 255}};
  for (auto [w, r] : rows) EXPECT_EQ((lerpUniformOne<-1, -1, -1>(static_cast<std::uint16_t>(w), 0, 255)), r) << w;
}

TEST(LerpUniformKernel, SixteenBitPrecision) {
  using W = std::uint16_t;
  EXPECT_EQ((lerpUniformOne<-2, -2, -2>(W{32768}, 0, 65535)), 32768);
  EXPECT_EQ((lerpUniformOne<-2, -2, -2>(W{32768}, 65535, 0)), 32767);
  EXPECT_EQ((lerpUniformOne<-2, -2, -2>(W{1}, 65535, 0)), 65534);
  EXPECT_EQ((lerpUniformOne<-2, -2, -2>(W{0}, 1111, 2222)), 1111);
  EXPECT_EQ((lerpUniformOne<-2, -2, -2>(W{65535}, 1111, 2222)), 2222);
  EXPECT_EQ((lerpUniformOne<-2, -1, -2>(W{32896}, 255, 0)), 32639);
  // The lerp gives 32768 at 16 bits and the store narrows it to 127, where an 8-bit weight of 128
  // on 8-bit colours gives 128.
  EXPECT_EQ((lerpUniformOne<-1, -2, -2>(W{32768}, 0, 65535)), 127);
}

TEST(LerpUniformKernel, FloatColours) {
  // A full integer weight converts to exactly 1.0f, so 1 - w is 0 and the second colour comes back
  // without rounding error.
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(std::uint8_t{255}, 0.2f, 0.7f)), 0.7f);
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(std::uint16_t{65535}, 0.2f, 0.7f)), 0.7f);
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(std::uint8_t{0}, 0.2f, 0.7f)), 0.2f);
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(std::uint16_t{0}, 0.2f, 0.7f)), 0.2f);
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(0.5f, 0.25f, 0.75f)), 0.5f);
  EXPECT_EQ((lerpUniformOne<-1, -3, -3>(0.5f, 0.0f, 1.0f)), 128);
  const float p = half8(2.5f);
  // Halving and adding p is exact, so the store sees 2.5 and takes the even 2.
  EXPECT_EQ((lerpUniformOne<-1, -3, -3>(0.5f, p, p)), 2);
  EXPECT_EQ(bits(lerpUniformOne<-3, -1, -1>(std::uint8_t{128}, 0, 255)), bits(f8(128)));
  // A float weight outside 0..1 extrapolates.
  EXPECT_EQ((lerpUniformOne<-3, -3, -3>(2.0f, 0.25f, 0.5f)), 0.75f);
}

TEST(LerpUniformKernel, EqualsMaskedWithAUniformWeightTile) {
  // lerpUniform with the weight form of the weight tile's type computes
  // what lerpMasked computes over a tile holding that weight everywhere.
  std::mt19937 rng(43105);
  for (int i = 0; i < 300; ++i) {
    const auto a8 = randomSample<-1>(rng), b8 = randomSample<-1>(rng);
    const auto w8 = randomSample<-1>(rng);
    const auto w16 = randomSample<-2>(rng);
    const auto a16 = randomSample<-2>(rng);
    const auto bf = randomSample<-3>(rng), af = randomSample<-3>(rng);
    const auto wf = randomSample<-3>(rng);
    EXPECT_EQ((lerpUniformOne<-1, -1, -1>(w8, a8, b8)), (lerpMaskedOne<-1, -1, -1, -1>(a8, b8, w8)));
    EXPECT_EQ((lerpUniformOne<-2, -1, -1>(w16, a8, b8)), (lerpMaskedOne<-2, -1, -1, -2>(a8, b8, w16)));
    EXPECT_EQ((lerpUniformOne<-1, -2, -3>(w16, a16, bf)), (lerpMaskedOne<-1, -2, -3, -2>(a16, bf, w16)));
    // Float results are compared by bits, so both entries must use the same grouping and the same
    // order of rounding.
    EXPECT_EQ(bitsOf(lerpUniformOne<-3, -3, -3>(wf, af, bf)), bitsOf(lerpMaskedOne<-3, -3, -3, -3>(af, bf, wf)));
    EXPECT_EQ(bitsOf(lerpUniformOne<-3, -3, -3>(w8, af, bf)), bitsOf(lerpMaskedOne<-3, -3, -3, -1>(af, bf, w8)));
  }
}

// ---- lerpMaskedOpacity: 8-bit and float operands ----------------------------

TEST(LerpMaskedOpacityKernel, EightBitPrecisionWeighsTheMaskByTheOpacity) {
  struct Row {
    int a, b, m, o, r;
  };
  // Two roundings take place: the weight is (m * o + 127) / 255, then the lerp rounds again. Mask
  // 1 at opacity 128 gives 255 / 255 = 1, at 127 it gives 0. In the last row 127 * 128 rounds up
  // to a weight of 64, and (64 * 2 + 127) / 255 = 1, though the exact value is just under one
  // half.
  const Row rows[] = {{0, 255, 255, 128, 128}, {0, 255, 128, 128, 64},   {0, 255, 1, 128, 1},
                      {0, 255, 1, 127, 0},     {10, 200, 255, 254, 199}, {0, 2, 127, 128, 1}};
  for (auto [a, b, m, o, r] : rows)
    EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -1>(o, a, b, m)), r) << a << ' ' << b << ' ' << m;
  for (int m = 0; m < 256; m += 5) {
    EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -1>(255, 0, 255, m)), m);
    EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -1>(0, 77, 200, m)), 77);
  }
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -1, -1, -1>(128, 0, 255, 255)), 32896);
  EXPECT_EQ((lerpMaskedOpacityOne<-3, -1, -1, -1>(255, 0, 255, 255)), 1.0f);
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -1, -1, -1>(128, 0, 255, 255)), bits(f8(128)));
}

TEST(LerpMaskedOpacityKernel, EightBitPrecisionQuantisesFloatOperands) {
  // The 8-bit mask pulls the float colours down to 8 bits, whereas lerpMasked would keep them in
  // float. 0.3 becomes 76 on both sides, so mask and opacity must have no effect.
  for (int m : {0, 100, 255})
    for (int o : {1, 128, 254}) EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -3, -3, -1>(o, 0.3f, 0.3f, m)), bits(f8(76)));
  EXPECT_EQ((lerpMaskedOpacityOne<-3, -3, -3, -1>(77, 1.0f, 1.0f, 9)), 1.0f);
  const float p05 = half8(0.5f);
  for (int o : {1, 128, 255}) EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -3>(o, 17, 200, p05)), 17);
  // The weight ties to 2, giving (253 * 17 + 2 * 200 + 127) / 255 = 18; a weight of 3 would give
  // 19.
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -3>(255, 17, 200, half8(2.5f))), 18);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -3>(200, 17, 200, kNaN)), 17);
}

TEST(LerpMaskedOpacityKernel, FloatPrecision) {
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -3>(0.5f, 0.0f, 1.0f, 1.0f)), 128);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -3>(half8(2.5f), 0.0f, 1.0f, 1.0f)), 2);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -3>(half8(0.5f), 0.0f, 1.0f, 1.0f)), 0);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -3>(0.5f, kNaN, 1.0f, 1.0f)), 0);
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -3, -3, -3>(0.5f, 0.0f, 1.0f, 1.0f)), 32768);
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -3, -3, -3>(half16(2.5f), 0.0f, 1.0f, 1.0f)), 2);
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -3, -3, -3>(0.3f, 1.0f, 1.0f, 0.7f)), 65535);
  // The weight is 0.5 * 0.5 = 0.25, and 0.75 * 0.25 + 0.75 * 0.25 = 0.375, exact in float.
  EXPECT_EQ((lerpMaskedOpacityOne<-3, -3, -3, -3>(0.5f, 0.25f, 0.75f, 0.5f)), 0.375f);
}

// ---- lerpMaskedOpacity: a 16-bit input makes it 16-bit precision ------------

TEST(LerpMaskedOpacityKernel, SixteenBitPrecisionIntoEightBit) {
  // The 16-bit result 32768 narrows to 127 and 32769 to (32769 + 127) / 257 = 128, so these two
  // cases sit on either side of a step.
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(32768, 0, 65535, 65535)), 127);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(32769, 0, 65535, 65535)), 128);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(1, 0, 65535, 65535)), 0);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(2, 0, 65535, 65535)), 0);
  struct Row {
    int a, b, m, r;
  };
  const Row full[] = {
      {0, 65535, 32896, 128}, {0, 65535, 33152, 129}, {65535, 0, 1, 255}, {65535, 0, 127, 255}, {65535, 0, 128, 254}};
  for (auto [a, b, m, r] : full) EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(65535, a, b, m)), r);
  // Opacity 0 reduces the member to narrowing the first colour: (1000 + 127) / 257 = 4, and 129
  // gives 0.
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(0, 1000, 5, 9)), 4);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -2>(0, 129, 5, 9)), 0);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -2>(65535, 0, 255, 129)), 0);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -2>(65535, 0, 255, 130)), 1);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -2>(65535, 0, 255, 32896)), 128);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -2>(65535, 255, 0, 32896)), 127);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -1, -1>(65535, 65535, 0, 128)), 127);
  // Not replaceable by the masked member even at full opacity.
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -1, -1, -2>(65535, 0, 5, 6596)), 0);
  // Here the weight narrows first, to 26, and (5 * 26 + 127) / 255 = 1. The opacity member widens
  // 5 to 1285, gets 129 from the 16-bit lerp and narrows that to 0.
  EXPECT_EQ((lerpMaskedOne<-1, -1, -1, -2>(0, 5, 6596)), 1);
}

TEST(LerpMaskedOpacityKernel, SixteenBitPrecisionFloatInputs) {
  struct Row {
    float m;
    int r;
  };
  // 0.5 becomes 32768 and narrows to 127, while the all-float member gives 128 for the same
  // inputs. 386.5 ties to 386, which narrows to 1; 387 would give 2.
  const Row rows[] = {{0.5f, 127},
                      {kNaN, 0},
                      {half16(386.5f), 1},
                      // Out of range, saturated: 1.5 is a full weight, a tiny
                      // negative weight is zero.
                      {1.5f, 255},
                      {std::nextafter(-1.0f / 65535.0f, -1.0f), 0}};
  for (auto [m, r] : rows) EXPECT_EQ((lerpMaskedOpacityOne<-1, -2, -2, -3>(65535, 0, 65535, m)), r) << m;
  // 0.75 * 65535 = 49151.25 is rounded to 49151 on entry, and (49151 + 127) / 257 = 191.
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -2>(65535, 0.25f, 0.75f, 65535)), 191);
  EXPECT_EQ((lerpMaskedOpacityOne<-1, -3, -3, -2>(0, 1.5f, 0.75f, 65535)), 255);
  // Float colours are quantised to 16 bits, where lerpMasked stays in float.
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -3, -3, -2>(40000, 0.3f, 0.3f, 12345)), bits(f16(19660)));
}

TEST(LerpMaskedOpacityKernel, SixteenBitPrecisionIntoSixteenBit) {
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -2, -2, -2>(32768, 0, 65535, 65535)), 32768);
  // The mask 0.5 becomes 32768, and 32768 * 32768 / 65535 rounds to a weight of 16384, which is
  // taken off the widened first colour 65535.
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -1, -2, -3>(32768, 255, 0, 0.5f)), 65535 - 16384);
  for (int m = 0; m < 256; m += 17) EXPECT_EQ((lerpMaskedOpacityOne<-2, -2, -2, -1>(65535, 0, 65535, m)), m * 257);
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -2, -2, -3>(65535, 0, 65535, half16(2.5f))), 2);
  EXPECT_EQ((lerpMaskedOpacityOne<-2, -2, -2, -3>(65535, 0, 65535, -0.0f)), 0);
}

TEST(LerpMaskedOpacityKernel, SixteenBitPrecisionIntoFloat) {
  // With opacity 0 the first colour must pass through the 16-bit lerp untouched, whatever the mask
  // holds.
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -2, -2, -2>(0, 4321, 60000, 33333)), bits(f16(4321)));
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -3, -2, -2>(30000, 0.3f, 0, 0)), bits(f16(19660)));
  EXPECT_EQ((lerpMaskedOpacityOne<-3, -3, -3, -2>(12345, 1.0f, 1.0f, 5)), 1.0f);
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -3, -3, -2>(12345, 0.0f, 0.0f, 5)), bits(0.0f));
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -2, -2, -1>(65535, 0, 65535, 255)), bits(1.0f));
  // Only the low 16 bits of the opacity count.
  EXPECT_EQ(bits(lerpMaskedOpacityOne<-3, -2, -2, -2>(0x10000 + 32768, 0, 65535, 65535)), bits(f16(32768)));
}

}  // namespace
