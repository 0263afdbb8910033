// The interpolation families' worked values, each through the SSE2 entry,
// the scalar reference (both by the one-value runners) and the test-side
// model. Floats out of range saturate into integer types (NaN gives 0).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/processing/KernelMembers.h"
#include "tests/processing/KernelTestTiles.h"
#include "tests/processing/LerpModel.h"

namespace {

using namespace Tavro::KernelTest;
namespace Model = Tavro::LerpModel;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Expected float results multiply by these constants instead of dividing by 255 or 65535, because
// the comparison is bitwise and the two can differ in the last bit.
const float kC8 = Model::kC8;
const float kC16 = Model::kC16;

// The float nearest to x / full for the halfway examples.
float over255(float x) {
  return x / 255.0f;
}
float over65535(float x) {
  return x / 65535.0f;
}

// Widens each sample type to one 64-bit pattern, so that EXPECT_EQ compares bits. Comparing floats
// by value would let -0.0f pass for 0.0f and would fail a NaN against an identical NaN.
template <class V>
std::uint64_t bits(V v) {
  return bitsOf(v);
}

// Holds the kernel side and the model to the same literal, so a mistake shared by both still
// shows. Callers spell out the type tags, and literals such as 255 then convert to the sample
// types.
template <int D, int A, int B, int M>
void masked(Model::S<A> a, Model::S<B> b, Model::S<M> m, Model::S<D> want) {
  // std::to_string prints floats with six decimals, so neighbouring values look alike in this
  // trace; the bit patterns in the failure message tell them apart.
  SCOPED_TRACE(memberName("lerpMasked", D, A, B, M) + " a " + std::to_string(a) + " b " + std::to_string(b) + " m " +
               std::to_string(m));
  EXPECT_EQ(bits(lerpMaskedOne<D, A, B, M>(a, b, m)), bits(want)) << "kernel";
  EXPECT_EQ(bits(Model::masked<D, A, B, M>(a, b, m)), bits(want)) << "model";
}

// W: the weight form (-1 8-bit, -2 16-bit, -3 float).
template <int D, int A, int B, int W>
void uniform(Model::S<W> w, Model::S<A> a, Model::S<B> b, Model::S<D> want) {
  SCOPED_TRACE(memberName("lerpUniform", D, A, B, W) + " w " + std::to_string(w) + " a " + std::to_string(a) + " b " +
               std::to_string(b));
  // The runner gets no weight tag, only w already typed as S<W>, while the model takes W
  // explicitly.
  EXPECT_EQ(bits(lerpUniformOne<D, A, B>(w, a, b)), bits(want)) << "kernel";
  EXPECT_EQ(bits(Model::uniform<D, A, B, W>(w, a, b)), bits(want)) << "model";
}

// The opacity's type follows from A, B and M, not from D. In the rows below full opacity is 65535
// as soon as one operand is 16-bit, 1.0f when all three are float and 255 otherwise, so a row
// moved to another tuple needs its opacity rescaled.
template <int D, int A, int B, int M>
void maskedOpacity(Simd::OpacityArg<A, B, M> o, Model::S<A> a, Model::S<B> b, Model::S<M> m, Model::S<D> want) {
  SCOPED_TRACE(memberName("lerpMaskedOpacity", D, A, B, M) + " o " + std::to_string(o) + " a " + std::to_string(a) +
               " b " + std::to_string(b) + " m " + std::to_string(m));
  EXPECT_EQ(bits(lerpMaskedOpacityOne<D, A, B, M>(o, a, b, m)), bits(want)) << "kernel";
  EXPECT_EQ(bits(Model::maskedOpacity<D, A, B, M>(o, a, b, m)), bits(want)) << "model";
}

// ---- The sample forms, each shown through a member that isolates it -------

TEST(SampleForms, EightBitLerp) {
  struct Row {
    std::uint8_t a, b, m, want;
  };
  // Rounding is to nearest in both directions: 255 to 0 at weight 128 drops by 128 and leaves 127,
  // and 10 to 20 adds 5.02 and gives 15. Weights 0 and 255 return a and b exactly.
  for (const Row& r : {Row{0, 255, 128, 128}, Row{255, 0, 128, 127}, Row{10, 20, 128, 15}, Row{0, 255, 1, 1},
                       Row{37, 200, 0, 37}, Row{37, 200, 255, 200}, Row{99, 99, 77, 99}})
    masked<-1, -1, -1, -1>(r.a, r.b, r.m, r.want);
}

TEST(SampleForms, SixteenBitLerp) {
  struct Row {
    std::uint16_t a, b, m, want;
  };
  // 65535 is odd, so a step of 1 never lands on a half: weight 32767 is just below it and 32768
  // just above. The falling rows from 1 to 0 mirror the rising ones.
  for (const Row& r :
       {Row{1234, 50000, 0, 1234}, Row{1234, 50000, 65535, 50000}, Row{0, 65535, 40000, 40000}, Row{0, 1, 32767, 0},
        Row{0, 1, 32768, 1}, Row{1, 0, 32767, 1}, Row{1, 0, 32768, 0}, Row{65535, 0, 1, 65534}})
    masked<-2, -2, -2, -2>(r.a, r.b, r.m, r.want);
}

TEST(SampleForms, FloatLerp) {
  const float tenth = 0.1f;
  // A weight of 2 is not clamped: 0.25 * (1 - 2) + 0.5 * 2 = 0.75.
  masked<-3, -3, -3, -3>(0.25f, 0.5f, 2.0f, 0.75f);
  // Tells a * (1 - m) + b * m from a + (b - a) * m: the first keeps -0.0f, the second would add a
  // positive zero and give 0.0f. The next two rows show the price of that form, equal ends that
  // come back one unit off.
  masked<-3, -3, -3, -3>(-0.0f, -0.0f, 0.5f, -0.0f);
  masked<-3, -3, -3, -3>(tenth, tenth, 0.2f, std::nextafter(tenth, 1.0f));
  masked<-3, -3, -3, -3>(tenth, tenth, 0.1f, std::nextafter(tenth, 0.0f));
}

TEST(SampleForms, EightBitLoadOfSixteenBit) {
  // a at weight 0 in 16-bit precision, stored into 8 bits.
  struct Row {
    std::uint16_t x;
    std::uint8_t want;
  };
  // The rows follow (x + 127) / 257 in whole division: 129 + 127 = 256 gives 0, 130 + 127 = 257
  // gives 1. Rounding x / 257 to nearest would be wrong here, turning 129 into 1 and 32768 into
  // 128.
  for (const Row& r : {Row{128, 0}, Row{129, 0}, Row{130, 1}, Row{386, 1}, Row{387, 2}, Row{32768, 127},
                       Row{65407, 254}, Row{65408, 255}, Row{65535, 255}})
    masked<-1, -2, -2, -2>(r.x, 0, 0, r.want);
}

TEST(SampleForms, EightBitLoadOfFloat) {
  // b at full weight with an 8-bit a. Out of range saturates.
  struct Row {
    float x;
    std::uint8_t want;
  };
  // The value times 255 rounds half to even: 0.5f makes 127.5 and gives 128, 0.3f makes 76.5 and
  // gives 76. 128.49f and 200.0f scale to about 32765 and 51000, on either side of the signed
  // 16-bit limit 32767, and both must still give 255.
  for (const Row& r :
       {Row{0.0f, 0}, Row{1.0f, 255}, Row{0.5f, 128}, Row{1.5f, 255}, Row{1.001f, 255}, Row{1.002f, 255},
        Row{-0.001f, 0}, Row{-0.002f, 0}, Row{-0.01f, 0}, Row{-0.1f, 0}, Row{128.49f, 255}, Row{200.0f, 255},
        Row{-200.0f, 0}, Row{kNaN, 0}, Row{kInf, 255}, Row{-kInf, 0}, Row{over255(2.5f), 2}, Row{0.3f, 76}})
    masked<-1, -1, -3, -1>(0, r.x, 255, r.want);
}

TEST(SampleForms, SixteenBitLoadOfFloat) {
  struct Row {
    float x;
    std::uint16_t want;
  };
  // 1 + 2^-17 times 65535 rounds to 65535.5 in float, whose even neighbour 65536 no longer fits 16
  // bits, so the row demands a clamp and not a wrap to 0.
  for (const Row& r :
       {Row{1.0f, 65535}, Row{0.5f, 32768}, Row{kNaN, 0}, Row{-over65535(1.0f), 0}, Row{1.5f, 65535}, Row{2.0f, 65535},
        Row{200.0f, 65535}, Row{over65535(2.5f), 2}, Row{0.3f, 19660}, Row{1.0f + 0x1p-17f, 65535}, Row{-0.0f, 0}})
    masked<-2, -2, -3, -2>(0, r.x, 65535, r.want);
}

// Weight 0 returns a, so these members show nothing but the load and the scaling to float. Both
// full values must land on exactly 1.0f.
TEST(SampleForms, FloatLoadsAreProducts) {
  masked<-3, -1, -1, -1>(255, 0, 0, 1.0f);
  masked<-3, -1, -1, -1>(0, 0, 0, 0.0f);
  masked<-3, -2, -2, -2>(65535, 0, 0, 1.0f);
  // 3 * kC8, one unit above the rounded quotient 3/255.
  masked<-3, -1, -1, -1>(3, 0, 0, 3.0f * kC8);
  // Guards the row above: if product and quotient had the same bits, that row could not tell a
  // multiplication from a division.
  EXPECT_NE(bits(3.0f * kC8), bits(3.0f / 255.0f));
  masked<-3, -2, -2, -2>(257, 0, 0, 257.0f * kC16);
  EXPECT_NE(bits(257.0f * kC16), bits(257.0f / 65535.0f));
}

// ---- lerpMasked ------------------------------------------------------------

TEST(LerpMasked, EightBitDestination) {
  // With 8-bit colours the 16-bit weight is narrowed before the lerp, so from 0 to 255 the result
  // is the narrowed weight itself.
  for (auto [m, want] : {std::pair<std::uint16_t, std::uint8_t>{129, 0}, {386, 1}, {65535, 255}})
    masked<-1, -1, -1, -2>(0, 255, m, want);
  // NaN takes two routes. As a weight on 8-bit colours it narrows to 0 and a comes back; in the
  // float lerp of the next row it spreads into the result, and the store turns it into 0.
  masked<-1, -1, -1, -3>(37, 200, kNaN, 37);
  masked<-1, -3, -3, -3>(0.3f, 0.7f, kNaN, 0);
  masked<-1, -3, -3, -3>(0.0f, 1.0f, 2.0f, 255);  // 510 saturates
  // b = 1.5 at full weight saturates in every precision.
  masked<-1, -1, -3, -1>(0, 1.5f, 255, 255);
  masked<-1, -2, -3, -1>(0, 1.5f, 255, 255);
  masked<-1, -3, -3, -3>(0.0f, 1.5f, 1.0f, 255);
  // The 8-bit weight is widened by 257 for the 16-bit lerp and the result narrowed again: 128 *
  // 257 = 32896, and (32896 + 127) / 257 gives 128.
  for (auto [m, want] : {std::pair<std::uint8_t, std::uint8_t>{128, 128}, {1, 1}, {255, 255}})
    masked<-1, -2, -2, -1>(0, 65535, m, want);
  masked<-1, -3, -3, -3>(0.25f, 0.75f, 0.5f, 128);
}

TEST(LerpMasked, SixteenBitDestination) {
  // One 16-bit colour is enough for a 16-bit lerp: 65535 - 128 * 257 = 32639.
  masked<-2, -1, -2, -1>(255, 0, 128, 32639);
  masked<-2, -1, -1, -1>(0, 255, 128, 32896);
  masked<-2, -1, -1, -1>(255, 0, 128, 32639);
  // Two 8-bit colours keep the lerp in 8 bits even for a 16-bit weight and destination: 65407
  // narrows to 254, and 254 * 257 = 65278.
  for (auto [m, want] :
       {std::pair<std::uint16_t, std::uint16_t>{129, 0}, {130, 257}, {65407, 65278}, {65408, 65535}, {65535, 65535}})
    masked<-2, -1, -1, -2>(0, 255, m, want);
  for (auto [m, want] : {std::pair<float, std::uint16_t>{1.0f, 65535},
                         {0.5f, 32768},
                         {kNaN, 0},
                         {-over65535(1.0f), 0},
                         {1.5f, 65535},
                         {2.0f, 65535},
                         {over65535(2.5f), 2}})
    masked<-2, -2, -2, -3>(0, 65535, m, want);
  masked<-2, -3, -1, -1>(1.5f, 0, 0, 65535);
  masked<-2, -3, -3, -3>(0.0f, 1.0f, 0.5f, 32768);
  for (float m : {0.0f, 0.3f, 1.0f}) masked<-2, -3, -3, -3>(1.0f, 1.0f, m, 65535);
  masked<-2, -3, -3, -3>(kNaN, 1.0f, 0.5f, 0);
  masked<-2, -3, -3, -3>(0.0f, kNaN, 0.5f, 0);
  masked<-2, -3, -3, -3>(0.0f, 1.0f, kNaN, 0);
}

TEST(LerpMasked, FloatDestination) {
  // The integer lerp finishes, rounding included, before the scaling to float, which is why the
  // falling row is 127 * kC8.
  masked<-3, -1, -1, -1>(0, 255, 128, 128.0f * kC8);
  masked<-3, -1, -1, -1>(255, 0, 128, 127.0f * kC8);
  for (std::uint16_t m : {0, 1, 257, 32768, 65534, 65535})
    masked<-3, -2, -2, -2>(0, 65535, m, static_cast<float>(m) * kC16);
  // A float colour beside an 8-bit or 16-bit one is narrowed to that type first, so 0.3f comes
  // back as 76 or 19660 steps even at weight 0. With two float colours it returns unchanged.
  masked<-3, -3, -1, -1>(0.3f, 0, 0, 76.0f * kC8);
  masked<-3, -3, -2, -2>(0.3f, 0, 0, 19660.0f * kC16);
  masked<-3, -3, -3, -3>(0.25f, 0.5f, 2.0f, 0.75f);
  masked<-3, -3, -3, -3>(-0.0f, -0.0f, 0.5f, -0.0f);
  // Here weight 0 does not return a bit for bit: -0.0f * 1 + 0.0f * 0 adds zeros of opposite sign,
  // which gives 0.0f.
  masked<-3, -3, -3, -3>(-0.0f, 0.0f, 0.0f, 0.0f);
  masked<-3, -3, -3, -3>(0.3f, 0.7f, 0.0f, 0.3f);
  masked<-3, -1, -1, -3>(0, 255, over255(2.5f), 2.0f * kC8);
  masked<-3, -1, -1, -3>(0, 255, 1.002f, 1.0f);  // the weight saturates to full
}

// ---- lerpUniform -----------------------------------------------------------

TEST(LerpUniform, EightBitWeight) {
  for (std::uint8_t a : {0, 17, 255})
    for (std::uint8_t b : {0, 200, 255}) {
      uniform<-1, -1, -1, -1>(0, a, b, a);
      uniform<-1, -1, -1, -1>(255, a, b, b);
    }
  uniform<-1, -1, -1, -1>(128, 0, 255, 128);
  uniform<-1, -1, -1, -1>(128, 255, 0, 127);
  uniform<-3, -1, -1, -1>(128, 0, 255, 128.0f * kC8);
}

TEST(LerpUniform, SixteenBitWeightOnEightBitColours) {
  struct Row {
    std::uint16_t w;
    std::uint8_t want;
  };
  // From 0 to 255 the result is the narrowed weight, so these are the 16-bit to 8-bit thresholds
  // again; 32896 is 128 * 257 and gives 128, while 32768 falls short.
  for (const Row& r : {Row{0, 0}, Row{129, 0}, Row{130, 1}, Row{386, 1}, Row{32768, 127}, Row{32896, 128},
                       Row{65407, 254}, Row{65408, 255}, Row{65535, 255}})
    uniform<-1, -1, -1, -2>(r.w, 0, 255, r.want);
}

TEST(LerpUniform, SixteenBitPrecision) {
  uniform<-2, -2, -2, -2>(32768, 0, 65535, 32768);
  uniform<-2, -2, -2, -2>(32768, 65535, 0, 32767);
  uniform<-2, -2, -2, -2>(1, 65535, 0, 65534);
  uniform<-2, -2, -2, -2>(0, 1234, 50000, 1234);
  uniform<-2, -2, -2, -2>(65535, 1234, 50000, 50000);
  // The 8-bit 255 is widened to 65535 to meet the 16-bit b, and 65535 - 32896 = 32639.
  uniform<-2, -1, -2, -2>(32896, 255, 0, 32639);
  uniform<-1, -2, -2, -2>(32768, 0, 65535, 127);
}

TEST(LerpUniform, FloatPrecision) {
  // Between float colours an integer weight is scaled to float. 255 and 65535 become exactly 1, so
  // a drops out and b returns bit for bit.
  uniform<-3, -3, -3, -1>(255, 0.3f, 0.7f, 0.7f);
  uniform<-3, -3, -3, -2>(65535, 0.3f, 0.7f, 0.7f);
  uniform<-3, -3, -3, -1>(0, 0.3f, 0.7f, 0.3f);
  uniform<-3, -3, -3, -2>(0, 0.3f, 0.7f, 0.3f);
  uniform<-3, -3, -3, -3>(0.5f, 0.25f, 0.75f, 0.5f);
  uniform<-1, -3, -3, -3>(0.5f, 0.0f, 1.0f, 128);
  uniform<-1, -3, -3, -3>(0.5f, over255(2.5f), over255(2.5f), 2);
}

// ---- lerpMaskedOpacity ------------------------------------------------------

TEST(LerpMaskedOpacity, EightBitPrecision) {
  // From 0 to 255 the result is the weight itself.
  maskedOpacity<-1, -1, -1, -1>(128, 0, 255, 255, 128);
  // Opacity and weight are multiplied and rounded first: 128 * 128 / 255 = 64.25 gives 64. The
  // next two rows sit on either side of a half, 128 / 255 going to 1 and 127 / 255 to 0.
  maskedOpacity<-1, -1, -1, -1>(128, 0, 255, 128, 64);
  maskedOpacity<-1, -1, -1, -1>(128, 0, 255, 1, 1);
  maskedOpacity<-1, -1, -1, -1>(127, 0, 255, 1, 0);
  for (std::uint8_t m : {0, 1, 77, 254, 255}) {
    maskedOpacity<-1, -1, -1, -1>(255, 0, 255, m, m);
    maskedOpacity<-1, -1, -1, -1>(0, 37, 200, m, 37);
  }
  maskedOpacity<-1, -1, -1, -1>(254, 10, 200, 255, 199);
  // 128 * 127 / 255 is about 63.75 and rounds to 64, and 2 * 64 / 255 = 0.502 gives 1. Carried on
  // unrounded, the product would end just below a half and give 0.
  maskedOpacity<-1, -1, -1, -1>(128, 0, 2, 127, 1);  // two roundings, not one
  maskedOpacity<-2, -1, -1, -1>(128, 0, 255, 255, 32896);
  maskedOpacity<-3, -1, -1, -1>(255, 0, 255, 255, 1.0f);
  maskedOpacity<-3, -1, -1, -1>(128, 0, 255, 255, 128.0f * kC8);
  for (auto [m, o] : {std::pair<std::uint8_t, int>{0, 1}, {128, 77}, {255, 254}}) {
    // In this family an 8-bit weight pulls float colours down to 8 bits, unlike lerpUniform, which
    // stays in float. 0.3f becomes 76 steps whatever the weight and opacity.
    maskedOpacity<-3, -3, -3, -1>(o, 0.3f, 0.3f, m, 76.0f * kC8);
    maskedOpacity<-3, -3, -3, -1>(o, 1.0f, 1.0f, m, 1.0f);
  }
  for (int o : {1, 128, 255}) maskedOpacity<-1, -1, -1, -3>(o, 17, 200, over255(0.5f), 17);
  // The weight narrows from 2.5 to the even 2 and adds 183 * 2 / 255 = 1.44 to 17.
  maskedOpacity<-1, -1, -1, -3>(255, 17, 200, over255(2.5f), 18);
  maskedOpacity<-1, -1, -1, -3>(255, 17, 200, kNaN, 17);
}

TEST(LerpMaskedOpacity, FloatPrecision) {
  maskedOpacity<-1, -3, -3, -3>(0.5f, 0.0f, 1.0f, 1.0f, 128);
  maskedOpacity<-1, -3, -3, -3>(over255(2.5f), 0.0f, 1.0f, 1.0f, 2);
  maskedOpacity<-1, -3, -3, -3>(over255(0.5f), 0.0f, 1.0f, 1.0f, 0);
  maskedOpacity<-1, -3, -3, -3>(0.5f, kNaN, 1.0f, 1.0f, 0);
  maskedOpacity<-2, -3, -3, -3>(0.5f, 0.0f, 1.0f, 1.0f, 32768);
  maskedOpacity<-2, -3, -3, -3>(over65535(2.5f), 0.0f, 1.0f, 1.0f, 2);
  maskedOpacity<-2, -3, -3, -3>(0.5f, 1.0f, 1.0f, 0.3f, 65535);
  maskedOpacity<-3, -3, -3, -3>(0.5f, 0.25f, 0.75f, 0.5f, 0.375f);
}

TEST(LerpMaskedOpacity, SixteenBitPrecision) {
  maskedOpacity<-2, -2, -2, -2>(32768, 0, 65535, 65535, 32768);
  // The float weight loads as 32768, and 32768 * 32768 / 65535 rounds to 16384, which is taken off
  // the widened 255.
  maskedOpacity<-2, -1, -2, -3>(32768, 255, 0, 0.5f, 65535 - 16384);
  for (std::uint8_t m : {0, 1, 128, 255}) maskedOpacity<-2, -2, -2, -1>(65535, 0, 65535, m, m * 257);
  // Into 8 bits: w and r equal O, and 32768 + 127 falls short of 257 * 128.
  for (auto [o, want] : {std::pair<int, std::uint8_t>{32768, 127}, {32769, 128}, {1, 0}, {2, 0}})
    maskedOpacity<-1, -2, -2, -2>(o, 0, 65535, 65535, want);
  maskedOpacity<-1, -2, -2, -2>(65535, 0, 65535, 32896, 128);
  maskedOpacity<-1, -2, -2, -2>(65535, 0, 65535, 33152, 129);
  // 65535 - 127 = 65408 is the lowest value that narrows to 255; one step more, in the next row,
  // gives 65407 and 254.
  for (std::uint16_t m : {1, 127}) maskedOpacity<-1, -2, -2, -2>(65535, 65535, 0, m, 255);
  maskedOpacity<-1, -2, -2, -2>(65535, 65535, 0, 128, 254);
  // At opacity 0 the untouched a still goes through the 8-bit store: (1000 + 127) / 257 gives 4.
  maskedOpacity<-1, -2, -2, -2>(0, 1000, 0, 40000, 4);
  maskedOpacity<-1, -2, -2, -2>(0, 129, 0, 40000, 0);
  for (auto [m, want] : {std::pair<std::uint16_t, std::uint8_t>{129, 0}, {130, 1}, {32896, 128}})
    maskedOpacity<-1, -1, -1, -2>(65535, 0, 255, m, want);
  maskedOpacity<-1, -1, -1, -2>(65535, 255, 0, 32896, 127);
  maskedOpacity<-1, -2, -1, -1>(65535, 65535, 0, 128, 127);
  // The last pair pins half to even in the weight load: 386.5 goes to 386 and narrows to 1, while
  // 387 would narrow to 2.
  for (auto [m, want] : {std::pair<float, std::uint8_t>{0.5f, 127},
                         {1.5f, 255},
                         {-over65535(1.0f), 0},
                         {kNaN, 0},
                         {over65535(386.5f), 1}})
    maskedOpacity<-1, -2, -2, -3>(65535, 0, 65535, m, want);
  maskedOpacity<-1, -3, -3, -2>(65535, 0.25f, 0.75f, 65535, 191);
  maskedOpacity<-1, -3, -3, -2>(0, 1.5f, 0.75f, 65535, 255);
}

TEST(LerpMaskedOpacity, FourTuplesDifferFromMaskedAtFullOpacity) {
  // A 16-bit weight alone raises these to 16-bit precision, where the
  // masked family narrows the weight (or works in float): at O = 65535 the
  // weight 6596 between 0 and 5 gives 0 here, 1 there.
  const float five = over255(5.0f);
  // 5 widens to 1285, and 1285 * 6596 / 65535 gives 129, which narrows to 0. In the masked member
  // 6596 narrows to 26 first, and 5 * 26 / 255 = 0.51 rounds to 1.
  maskedOpacity<-1, -1, -1, -2>(65535, 0, 5, 6596, 0);
  masked<-1, -1, -1, -2>(0, 5, 6596, 1);
  maskedOpacity<-1, -1, -3, -2>(65535, 0, five, 6596, 0);
  masked<-1, -1, -3, -2>(0, five, 6596, 1);
  maskedOpacity<-1, -3, -1, -2>(65535, 0.0f, 5, 6596, 0);
  masked<-1, -3, -1, -2>(0.0f, 5, 6596, 1);
  maskedOpacity<-1, -3, -3, -2>(65535, 0.0f, five, 6596, 0);
  masked<-1, -3, -3, -2>(0.0f, five, 6596, 1);
  // Any other tuple equals its masked member at full opacity.
  maskedOpacity<-1, -2, -1, -1>(65535, 0, 5, 26, 1);
  masked<-1, -2, -1, -1>(0, 5, 26, 1);
}

}  // namespace
