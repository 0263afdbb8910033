// The hard-light operation as an object: factory, opacity, operand types,
// classification, and its process against the closed formula for every
// combination of channel types on both the kernel and the loop path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "OpsMessages.h"
#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardLightOp.h"
#include "tests/processing/HardLightReference.h"

using namespace Tavro::DataStorage;
using Tavro::Test::hardLight;

namespace {

// Objects come from createHardLight and are examined through the base pointer, with a cast to the
// concrete template where its effective opacity is needed. The early tests cover creation and
// refusal, then opacity and classify, which tells from opacity and uniform values whether a block
// is settled. The last test sends seeded random rows through process after setOpacity and holds
// each element to the double-precision hardLight model. Samples are scaled to 0..1 by unit before
// the comparison, so one formula serves every mix of channel types.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes four types for a template of five, because the backdrop's colour and alpha share T1. The
// dynamic_cast gives null when the factory built another member, so a non-null result proves the
// choice of types.
template <int T0, int T1, int T3, int T4>
DataProcessing_hard_light<T0, T1, T1, T3, T4>* as(const BaseDataProcessing::ptr_t& p) {
  return dynamic_cast<DataProcessing_hard_light<T0, T1, T1, T3, T4>*>(p.get());
}

TEST(HardLightOp, FactoryPicksTheMemberOfTheFiveTypes) {
  auto op = createHardLight(kTypeU8, kTypeU16, kTypeU16, kTypeU8, kTypeF32);
  ASSERT_TRUE(op);
  auto* m = as<kTypeU8, kTypeU16, kTypeU8, kTypeF32>(op);
  ASSERT_NE(m, nullptr);
  // Entries 0 to 4 are destination, x1, a1, x2 and a2; index 5 lies past the operands and must
  // answer 0, as must -1 below.
  const int expected[] = {-1, -2, -2, -1, -3, 0};
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(op->argType(i), expected[i]) << i;
  EXPECT_EQ(op->argType(-1), 0);
  EXPECT_FALSE(op->isTrivial());
  EXPECT_EQ(op->opacity, 1.0f);
  EXPECT_EQ(m->effectiveOpacity, 1.0f);
  EXPECT_FALSE(op->inverted);
  EXPECT_EQ(op->refCount(), 1);
}

TEST(HardLightOp, EverySupportedCombinationCreatesItsOwnMember) {
  const int types[] = {-1, -2, -3};
  int made = 0;
  for (int d : types)
    for (int b : types)
      for (int s : types)
        for (int m : types) {
          // The backdrop type goes in twice since differing x1 and a1 types are fatal, which
          // leaves four free choices of three types: 3 * 3 * 3 * 3 = 81.
          auto op = createHardLight(d, b, b, s, m);
          ASSERT_TRUE(op);
          EXPECT_EQ(op->argType(0), d);
          EXPECT_EQ(op->argType(1), b);
          EXPECT_EQ(op->argType(2), b);
          EXPECT_EQ(op->argType(3), s);
          EXPECT_EQ(op->argType(4), m);
          ++made;
        }
  EXPECT_EQ(made, 81);
}

TEST(HardLightOp, UnsupportedTypesLogDstX1X2AndGiveNothing) {
  struct Case {
    int d, b, s, m;
    const char* text;
  };
  // The text shows only the types of dst, x1 and x2. In the second case the unsupported type is
  // the source alpha's 0, so the message reads -1, -1, -1 although none of those three is at
  // fault.
  for (const Case& c : {Case{-4, -1, -1, -1, "( -4, -1, -1 ) unsupported parameters type\n"},
                        Case{-1, -1, -1, 0, "( -1, -1, -1 ) unsupported parameters type\n"},
                        Case{-1, -1, 2, -1, "( -1, -1, 2 ) unsupported parameters type\n"}}) {
    OpsTest::DsMessages log;
    EXPECT_FALSE(createHardLight(c.d, c.b, c.b, c.s, c.m));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages()[0], c.text);
  }
}

TEST(HardLightOpDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  EXPECT_DEATH(createHardLight(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Destination, source and source alpha are unsupported here as well, yet the mismatch still ends
  // the process: the x1 and a1 check comes before the logged refusal.
  EXPECT_DEATH(createHardLight(0, kTypeU8, kTypeU16, 0, 0), "Assert x1 channelType same as a1 channelType");
}

TEST(HardLightOp, OpacityIsStoredAndClamped) {
  struct Case {
    float in, effective;
    bool trivial;
  };
  const Case cases[] = {{0.25f, 0.25f, false}, {1.5f, 1.0f, false},     {-0.5f, 0.0f, true},    {-0.0f, 0.0f, true},
                        {1.0f, 1.0f, false},   {INFINITY, 1.0f, false}, {-INFINITY, 0.0f, true}};
  for (const Case& c : cases) {
    auto op = createHardLight(kTypeU8, kTypeU8, kTypeU8, kTypeF32, kTypeF32);
    op->setOpacity(c.in);
    auto* m = as<kTypeU8, kTypeU8, kTypeF32, kTypeF32>(op);
    EXPECT_EQ(op->opacity, c.in);
    EXPECT_EQ(m->effectiveOpacity, c.effective) << c.in;
    // Negative zero compares equal to zero, so the EXPECT_EQ above would let it pass; the sign bit
    // shows that -0.0 is stored as plain zero.
    EXPECT_FALSE(std::signbit(m->effectiveOpacity)) << c.in;
    EXPECT_EQ(op->isTrivial(), c.trivial) << c.in;
  }
  // NaN stands apart from the table because it equals nothing, itself included. It passes through
  // the clamp unchanged and does not count as trivial.
  auto op = createHardLight(kTypeU8, kTypeU8, kTypeU8, kTypeF32, kTypeF32);
  op->setOpacity(kNaN);
  EXPECT_TRUE(std::isnan(op->opacity));
  EXPECT_TRUE(std::isnan(as<kTypeU8, kTypeU8, kTypeF32, kTypeF32>(op)->effectiveOpacity));
  EXPECT_FALSE(op->isTrivial());
}

TEST(HardLightOp, ClassifyLooksAtOpacityAndSourceAlphaOnly) {
  const uint8_t z8 = 0, v8 = 9;
  const uint16_t z16 = 0;
  const float zf = 0.0f, nzf = -0.0f, nanf = kNaN, denorm = std::numeric_limits<float>::denorm_min(), half = 0.5f;
  const int any = 1;
  {
    auto op = createHardLight(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
    op->setOpacity(0.0f);
    // Zero opacity settles the block before the pointers matter: the answer is 1 with four nulls
    // and again with four values present.
    EXPECT_EQ(op->classify(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(op->classify(&any, &any, &any, &v8), 1);
  }
  struct Case {
    int alphaType;
    const void* a2;
    const void* x1;
    int expected;
  };
  // A present a2 equal to zero, of either sign, gives 1 even without x1. NaN and the smallest
  // denormal are not zero, so they settle nothing. Otherwise the answer is -1 when all four
  // pointers are present and 0 when one is missing, as in the last row, where a2 is null.
  const Case cases[] = {
      {-1, &z8, nullptr, 1},   {-2, &z16, nullptr, 1},    {-3, &zf, nullptr, 1}, {-3, &nzf, nullptr, 1},
      {-3, &nanf, nullptr, 0}, {-3, &denorm, nullptr, 0}, {-3, &half, &any, -1}, {-3, &half, nullptr, 0},
      {-1, &v8, &any, -1},     {-1, nullptr, &any, 0},
  };
  for (const Case& c : cases) {
    auto op = createHardLight(kTypeU8, kTypeU8, kTypeU8, kTypeU8, c.alphaType);
    op->setOpacity(0.5f);
    // x1, a1 and x2 present whenever x1 is: only their presence counts.
    const void* rest = c.x1;
    EXPECT_EQ(op->classify(c.x1, rest, rest, c.a2), c.expected);
  }
  // A uniform zero backdrop alpha does not settle the block.
  auto op = createHardLight(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  op->setOpacity(0.5f);
  EXPECT_EQ(op->classify(&v8, &z8, &v8, &v8), -1);
}

template <int T>
double unit(Sample<T> v) {
  if constexpr (T == kTypeF32)
    return v;
  else
    return double(v) / ChannelTraits<T>::kFull;
}

template <int T>
Sample<T> sample(std::mt19937& rng) {
  // Floats are multiples of 1/4096 from 0 to 1 inclusive, which a float holds exactly; integers
  // span 0 to kFull inclusive.
  if constexpr (T == kTypeF32)
    return float(rng() % 4097) / 4096.0f;
  else
    return Sample<T>(rng() % (ChannelTraits<T>::kFull + 1));
}

template <int T0, int T1, int T3, int T4>
void checkAgainstFormula(float opacity) {
  // The seed depends on the types alone, so a failing combination repeats with the same inputs,
  // and both opacities see the same samples.
  std::mt19937 rng(T0 * 1000 + T1 * 100 + T3 * 10 + T4);
  alignas(16) Sample<T1> x1[64], a1[64];
  alignas(16) Sample<T3> x2[64];
  alignas(16) Sample<T4> a2[64];
  for (int i = 0; i < 64; ++i)
    x1[i] = sample<T1>(rng), a1[i] = sample<T1>(rng), x2[i] = sample<T3>(rng), a2[i] = sample<T4>(rng);
  a1[3] = Sample<T1>(0), a2[3] = Sample<T4>(0);  // nothing covers: the backdrop comes through
  auto op = createHardLight(T0, T1, T1, T3, T4);
  op->setOpacity(opacity);
  // Width 64 takes the kernel, width 63 the loops; both must meet the formula.
  for (int width : {64, 63}) {
    alignas(16) Sample<T0> d[64];
    const int32_t extent[2] = {width, 1};
    op->process(d, x1, a1, x2, a2, extent, 0);
    double tol = 2e-6;
    // Integer results may be one whole step off, 1/255 for 8 bits, because rounding to the
    // destination takes up to half a step and the two paths may settle ties differently. The 1e-9
    // absorbs error in the double arithmetic.
    if constexpr (T0 != kTypeF32) tol = 1.0 / ChannelTraits<T0>::kFull + 1e-9;
    for (int i = 0; i < width; ++i) {
      const double want = hardLight(unit<T1>(x1[i]), unit<T1>(a1[i]), unit<T3>(x2[i]), unit<T4>(a2[i]), opacity);
      ASSERT_NEAR(unit<T0>(d[i]), want, tol)
          << "types " << T0 << T1 << T3 << T4 << " width " << width << " element " << i;
    }
  }
}

TEST(HardLightOp, EveryCombinationMeetsTheFormulaOnBothPaths) {
  Ops::forEachChannelType([](auto d) {
    Ops::forEachChannelType([](auto b) {
      Ops::forEachChannelType([](auto s) {
        Ops::forEachChannelType([](auto m) {
          // The lambda arguments carry their channel type in their C++ type, so decltype can turn
          // each one into a template argument.
          constexpr int D = decltype(d)::value, B = decltype(b)::value, S = decltype(s)::value, M = decltype(m)::value;
          checkAgainstFormula<D, B, S, M>(1.0f);
          checkAgainstFormula<D, B, S, M>(0.37f);
        });
      });
    });
  });
}

}  // namespace
