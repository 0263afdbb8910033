// The channel-type conversions and the per-sample forms the kernels share.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processing/ChannelTraits.h"
#include "processing/kernels/SampleForms.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::DataStorage;
using Tavro::KernelTest::fbits;
namespace F = Tavro::DataStorage::Simd::Forms;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(ChannelTraitsKernel, ScaleConstantsHaveTheirBitPatterns) {
  // Comparing bits pins the exact float. A neighbouring constant could break the two products
  // below, which must give exactly 1 so that full-scale integers map to full-scale floats.
  EXPECT_EQ(Channel::floatBits(kC8), 0x3B808081u);
  EXPECT_EQ(Channel::floatBits(kC16), 0x37800080u);
  EXPECT_EQ(255.0f * kC8, 1.0f);
  EXPECT_EQ(65535.0f * kC16, 1.0f);
  EXPECT_EQ(Channel::floatBits(65535.0f), 0x477FFF00u);
}

TEST(ChannelTraitsKernel, FractionsAreProductsNotQuotients) {
  // 3 / 255 rounds to 0.0117647061; the product with kC8 is one unit above.
  EXPECT_EQ(Channel::toUnit<-1>(3), 3.0f * kC8);
  EXPECT_NE(Channel::toUnit<-1>(3), 3.0f / 255.0f);
  EXPECT_NE(Channel::toUnit<-2>(257), 257.0f / 65535.0f);
  EXPECT_EQ(Channel::floatBits(Channel::toUnit<-1>(128)), Channel::floatBits(0.501960814f));
  EXPECT_EQ(Channel::toUnit<-1>(255), 1.0f);
  EXPECT_EQ(Channel::toUnit<-2>(65535), 1.0f);
  // Compared as bits because -0.0f == 0.0f holds and would hide a wrong sign.
  EXPECT_EQ(Channel::floatBits(Channel::toUnit<-1>(0)), 0u);
  int up = 0;
  // Counts the codes where product and quotient differ. The fixed totals notice a change of
  // constant or of rounding even when the single values above still match.
  for (int v = 0; v < 256; ++v) up += Channel::toUnit<-1>(v) != static_cast<float>(v) / 255.0f;
  EXPECT_EQ(up, 126);
  int up16 = 0;
  for (int v = 0; v < 65536; ++v) up16 += Channel::toUnit<-2>(v) != static_cast<float>(v) / 65535.0f;
  EXPECT_EQ(up16, 512);
}

TEST(ChannelTraitsKernel, FullAlphaUnionFallsOneStepShortForSomeWeights) {
  // ar = (1 + k) - k with k a fraction: one unit in the last place below 1
  // for 39 of the 8-bit and 13621 of the 16-bit values, 1.0 for the others.
  auto count = [](auto unit, int n) {
    int below = 0;
    for (int v = 0; v < n; ++v) {
      const float k = unit(v);
      // The union a + b - a * b with a = 1. Algebraically it is 1, but 1 + k is rounded before k
      // is taken away, so low bits of k can be lost. Regrouping the expression would change the
      // counts.
      const float ar = (1.0f + k) - (1.0f * k);
      if (ar != 1.0f) {
        EXPECT_EQ(ar, std::nextafter(1.0f, 0.0f)) << v;
        ++below;
      }
    }
    return below;
  };
  EXPECT_EQ(count([](int v) { return Channel::toUnit<-1>(v); }, 256), 39);
  EXPECT_EQ(count([](int v) { return Channel::toUnit<-2>(v); }, 65536), 13621);
}

TEST(ChannelTraitsKernel, NarrowingAndWideningOverEveryValue) {
  // The offset is 127, slightly less than half of 257, so 129 gives 256 / 257 = 0 although 129 /
  // 257 is just above one half; 130 gives 257 / 257 = 1.
  for (std::uint32_t x = 0; x < 65536; ++x) ASSERT_EQ(Channel::narrow16to8(x), (x + 127) / 257) << x;
  // Cross-multiplied to avoid a division: it holds exactly when the widened value is x * 257.
  for (std::uint32_t x = 0; x < 256; ++x) ASSERT_EQ(Channel::widen8to16(x) * 255u, x * 65535u);
  const std::pair<std::uint16_t, std::uint8_t> rows[] = {{0, 0},       {128, 0},     {129, 0},     {130, 1},
                                                         {386, 1},     {387, 2},     {32768, 127}, {32896, 128},
                                                         {65407, 254}, {65408, 255}, {65535, 255}};
  for (auto [in, out] : rows) EXPECT_EQ(Channel::narrow16to8(in), out) << in;
}

TEST(ChannelTraitsKernel, NormalisedProducts) {
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t b = 0; b < 256; ++b) ASSERT_EQ(Channel::mul8(a, b), (a * b + 127) / 255);
  EXPECT_EQ(Channel::mul8(255, 255), 255);
  // 128 * 128 + 127 = 16511, and 16511 / 255 truncates to 64. In the next two rows 127 + 127 = 254
  // gives 0 and 128 + 127 = 255 gives 1.
  EXPECT_EQ(Channel::mul8(128, 128), 64);
  EXPECT_EQ(Channel::mul8(1, 127), 0);
  EXPECT_EQ(Channel::mul8(1, 128), 1);
  EXPECT_EQ(Channel::mul16(65535, 65535), 65535);
  EXPECT_EQ(Channel::mul16(32768, 32768), 16384);
  EXPECT_EQ(Channel::mul16(257, 257), 1);
}

// Float to integer, both roundings, saturated at both ends.
struct FloatToIntRow {
  float x;
  // The kernel columns expect ties to go to the even neighbour, the loop columns expect them to go
  // up. The same sample can therefore differ by one between the two forms, and neither may stand
  // in for the other.
  int kernel8, loop8, kernel16, loop16;
};

TEST(ChannelTraitsKernel, FloatToIntegerRoundsAndSaturates) {
  // The largest input whose product stays below one half. Adding 0.5 to 0.49999997 in float rounds
  // to 1, which is why the loop column expects 1 where the kernel column expects 0.
  const float just = std::nextafter(0.5f / 255.0f, 0.0f);  // product 0.49999997
  ASSERT_EQ(just * 255.0f, std::nextafter(0.5f, 0.0f));
  const float p25 = 2.5f / 255.0f;
  // Makes sure the product is an exact tie; if it were not, the row would no longer tell the two
  // roundings apart.
  ASSERT_EQ(p25 * 255.0f, 2.5f);
  const float q25 = 2.5f / 65535.0f;
  ASSERT_EQ(q25 * 65535.0f, 2.5f);
  const FloatToIntRow rows[] = {
      {0.0f, 0, 0, 0, 0},
      {-0.0f, 0, 0, 0, 0},
      {1.0f, 255, 255, 65535, 65535},
      {0.5f, 128, 128, 32768, 32768},  // 127.5 and 32767.5: even is up here
      {0.3f, 76, 77, 19660, 19661},    // 76.5 exactly; 19660.5 exactly
      {p25, 2, 3, 642, 643},           // 642.5 exactly
      {q25, 0, 0, 2, 3},
      {just, 0, 1, 128, 128},
      {0.002f, 1, 1, 131, 131},
      // Out of range: saturated, never wrapped into a small value.
      {1.5f, 255, 255, 65535, 65535},
      {1.002f, 255, 255, 65535, 65535},
      {1.00001f, 255, 255, 65535, 65535},
      {-0.002f, 0, 0, 0, 0},
      {-0.01f, 0, 0, 0, 0},
      {128.49f, 255, 255, 65535, 65535},
      {200.0f, 255, 255, 65535, 65535},
      {-200.0f, 0, 0, 0, 0},
      {std::nextafter(-1.0f / 65535.0f, 0.0f), 0, 0, 0, 0},
      {kNaN, 0, 0, 0, 0},
      {kInf, 255, 255, 65535, 65535},
      {-kInf, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ((Channel::convertSample<-1, -3>(r.x)), r.kernel8) << r.x;
    EXPECT_EQ((Channel::convertSampleLoop<-1, -3>(r.x)), r.loop8) << r.x;
    EXPECT_EQ((Channel::convertSample<-2, -3>(r.x)), r.kernel16) << r.x;
    EXPECT_EQ((Channel::convertSampleLoop<-2, -3>(r.x)), r.loop16) << r.x;
  }
}

TEST(SampleFormsKernel, Lerp8EqualsRoundedQuotientForEveryInput) {
  // m is the weight of b: 0 returns a and 255 returns b. All 2^24 combinations are cheap enough to
  // try.
  for (std::uint32_t m = 0; m < 256; ++m)
    for (std::uint32_t a = 0; a < 256; ++a)
      for (std::uint32_t b = 0; b < 256; ++b)
        ASSERT_EQ(F::lerp8(a, b, m), ((255 - m) * a + m * b + 127) / 255) << a << ' ' << b << ' ' << m;
}

TEST(SampleFormsKernel, LerpWorkedValues) {
  struct Row8 {
    int a, b, m, r;
  };
  // For 10, 20, 128 the sum is 127 * 10 + 128 * 20 + 127 = 3957, and 3957 / 255 truncates to 15.
  for (auto [a, b, m, r] : {Row8{0, 255, 128, 128}, Row8{255, 0, 128, 127}, Row8{10, 20, 128, 15}, Row8{0, 255, 1, 1}})
    EXPECT_EQ(F::lerp8(a, b, m), r);
  struct Row16 {
    std::uint32_t a, b, m, r;
  };
  // The step lies between weights 32767 and 32768: for 0 and 1, 32767 + 32767 = 65534 still gives
  // 0, while 32768 + 32767 = 65535 gives 1.
  const Row16 rows16[] = {{0, 65535, 12345, 12345}, {0, 1, 32767, 0},     {0, 1, 32768, 1},   {1, 0, 32767, 1},
                          {1, 0, 32768, 0},         {65535, 0, 1, 65534}, {777, 999, 0, 777}, {777, 999, 65535, 999}};
  for (auto [a, b, m, r] : rows16) EXPECT_EQ(F::lerp16(a, b, m), r) << a << ' ' << b << ' ' << m;
  // The weight is not clamped, so 2 extrapolates past the second value.
  EXPECT_EQ(F::lerpF(0.25f, 0.5f, 2.0f), 0.75f);
  EXPECT_EQ(Channel::floatBits(F::lerpF(-0.0f, -0.0f, 0.5f)), Channel::floatBits(-0.0f));
  // Equal ends do not guarantee that value back: the result lands one float above 0.1 for weight
  // 0.2 and one below for weight 0.1. Skipping the blend when both ends match would change
  // results.
  EXPECT_EQ(F::lerpF(0.1f, 0.1f, 0.2f), std::nextafter(0.1f, 1.0f));
  EXPECT_EQ(F::lerpF(0.1f, 0.1f, 0.1f), std::nextafter(0.1f, 0.0f));
}

TEST(SampleFormsKernel, Lerp16MatchesExactRoundingOnSampledInputs) {
  // A fixed seed keeps a failure repeatable; the 2^48 possible triples are too many to try in
  // full.
  std::mt19937 rng(16);
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t a = rng() & 0xFFFF, b = rng() & 0xFFFF, m = rng() & 0xFFFF;
    const std::uint64_t exact = ((65535 - m) * a + m * b + 32767) / 65535;
    ASSERT_EQ(F::lerp16(a, b, m), exact) << a << ' ' << b << ' ' << m;
  }
}

TEST(SampleFormsKernel, Div65535NearEveryMultiple) {
  // The quotient jumps only at multiples of 65535; check both sides of each.
  for (std::uint64_t q = 0; q <= 65535; ++q) {
    for (std::int64_t d : {-2, -1, 0, 1, 2}) {
      const std::int64_t s = static_cast<std::int64_t>(q * 65535) + d;
      // The upper limit is the largest sum a 16-bit blend can form, 65535 * 65535 plus the
      // rounding term 32767. It still fits in 32 unsigned bits, so the cast below loses nothing.
      // The signed type lets q = 0 with a negative d be skipped.
      if (s < 0 || s > 65535ll * 65535 + 32767) continue;
      ASSERT_EQ(Channel::div65535(static_cast<std::uint32_t>(s)), static_cast<std::uint64_t>(s) / 65535) << s;
    }
  }
}

TEST(SampleFormsKernel, OpacityWeights) {
  for (std::uint32_t m = 0; m < 256; ++m)
    for (std::uint32_t o = 0; o < 256; ++o) ASSERT_EQ(F::opacityWeight8(m, o), (m * o + 127) / 255);
  std::mt19937 rng(7);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t m = rng() & 0xFFFF, o = rng() & 0xFFFF;
    ASSERT_EQ(F::opacityWeight16(m, o), (m * o + 32767) / 65535);
  }
  // Full scale on either side must leave the other factor unchanged.
  EXPECT_EQ(F::opacityWeight16(65535, 12345), 12345);
  EXPECT_EQ(F::opacityWeight16(12345, 65535), 12345);
}

TEST(SampleFormsKernel, PrecisionRules) {
  using Simd::colourPrecision;
  using Simd::workingPrecision;
  // Float is kept when both types are float; beside an integer type, the integer type wins.
  // Between 8 and 16 bits, 16 wins.
  EXPECT_EQ(colourPrecision(-3, -3), -3);
  EXPECT_EQ(colourPrecision(-1, -3), -1);
  EXPECT_EQ(colourPrecision(-3, -2), -2);
  EXPECT_EQ(colourPrecision(-1, -1), -1);
  EXPECT_EQ(workingPrecision(-1, -1, -2), -2);
  EXPECT_EQ(workingPrecision(-3, -3, -1), -1);
  EXPECT_EQ(workingPrecision(-3, -3, -3), -3);
  int counts[3] = {0, 0, 0};
  // Types -1, -2 and -3 map to slots 0, 1 and 2. The nine pairs split into 3, 5 and 1.
  for (int a : kChannelTypes)
    for (int b : kChannelTypes) ++counts[-colourPrecision(a, b) - 1];
  // Times the three weight types: 9 members in 8-bit, 15 in 16-bit, 3 in float.
  EXPECT_EQ(counts[0] * 3, 9);
  EXPECT_EQ(counts[1] * 3, 15);
  EXPECT_EQ(counts[2] * 3, 3);
}

}  // namespace
