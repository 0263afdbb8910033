// How samples enter and leave the compositing kernels' lanes: the stores of
// result fractions into each destination type and the backdrop conversion
// of transparent lanes, each through the SSE2 entry and the scalar
// reference (the one-value runners) and the test-side model. Floats out of
// range saturate into integer types (NaN gives 0).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/processing/CompositeModel.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::KernelTest;
namespace Model = Tavro::CompositeModel;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// x1 over an opaque backdrop with a transparent source (k = 0): the result
// is x1's fraction, stored. The source colour is never weighed in.
template <int D, int B>
Sample<D> throughTheArithmetic(Sample<B> x1) {
  const Sample<B> opaque = ChannelTraits<B>::kIsFloat ? Sample<B>(1) : Sample<B>(ChannelTraits<B>::kFullF);
  const Sample<D> got = blendMaskedOne<D, B, B, B>(x1, opaque, Sample<B>{}, Sample<B>{});
  EXPECT_EQ((bitsOf(Model::composite<D, B, B>(x1, opaque, Sample<B>{}, 0.0f))), bitsOf(got)) << "model";
  return got;
}

// x1 in a lane whose result alpha is zero: the converted backdrop.
template <int D, int B>
Sample<D> transparentLane(Sample<B> x1) {
  const Sample<D> got = blendMaskedOne<D, B, B, B>(x1, Sample<B>{}, Sample<B>{}, Sample<B>{});
  EXPECT_EQ((bitsOf(Model::composite<D, B, B>(x1, Sample<B>{}, Sample<B>{}, 0.0f))), bitsOf(got)) << "model";
  return got;
}

TEST(StoreFractions, IntegerSamplesComeBackUnchanged) {
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ((throughTheArithmetic<-1, -1>(static_cast<std::uint8_t>(v))), v);
    EXPECT_EQ((throughTheArithmetic<-2, -1>(static_cast<std::uint8_t>(v))), v * 257);
  }
  for (int v = 0; v < 65536; v += 97) EXPECT_EQ((throughTheArithmetic<-2, -2>(static_cast<std::uint16_t>(v))), v);
  EXPECT_EQ((throughTheArithmetic<-2, -2>(65535)), 65535);
}

TEST(StoreFractions, FractionsOfIntegerSamples) {
  struct Row {
    std::uint8_t v;
    std::uint32_t bits;
  };
  // 0, 128 and 255 load as 0.0, 0.501960814 and 1.0; 3 as the product with
  // the scale, 0.0117647070, not the quotient.
  for (const Row& r : {Row{0, 0x00000000u}, Row{128, 0x3F008081u}, Row{255, 0x3F800000u}, Row{3, 0x3C40C0C2u}})
    EXPECT_EQ((bitsOf(throughTheArithmetic<-3, -1>(r.v))), r.bits) << +r.v;
  EXPECT_EQ((throughTheArithmetic<-3, -2>(65535)), 1.0f);
}

TEST(StoreFractions, HalvesGoToEven) {
  // x1 * MAX exactly n + 0.5.
  const float r8 = 2.5f / 255.0f, r16 = 0.5f / 65535.0f;
  ASSERT_EQ(r8 * 255.0f, 2.5f);
  ASSERT_EQ(r16 * 65535.0f, 0.5f);
  EXPECT_EQ((throughTheArithmetic<-1, -3>(0.5f)), 128);
  EXPECT_EQ((throughTheArithmetic<-1, -3>(r8)), 2);
  EXPECT_EQ((throughTheArithmetic<-2, -3>(0.5f)), 32768);
  EXPECT_EQ((throughTheArithmetic<-2, -3>(r16)), 0);
}

TEST(StoreFractions, FloatResultsKeepTheirBits) {
  EXPECT_EQ((throughTheArithmetic<-3, -3>(-0.25f)), -0.25f);
  EXPECT_EQ((throughTheArithmetic<-3, -3>(0.3f)), 0.3f);
}

TEST(ConvertBackdrop, FloatIntoEightBits) {
  struct Row {
    float x1;
    std::uint8_t want;
  };
  for (const Row& r : {Row{0.5f, 128}, Row{1.0f, 255}, Row{1.5f, 255}, Row{200.0f, 255}, Row{-0.1f, 0}, Row{-200.0f, 0},
                       Row{kNaN, 0}, Row{kInf, 255}, Row{-kInf, 0}, Row{1.0019607543945312f, 255}, Row{-0.0f, 0}})
    EXPECT_EQ((transparentLane<-1, -3>(r.x1)), r.want) << r.x1;
}

TEST(ConvertBackdrop, FloatIntoSixteenBits) {
  struct Row {
    float x1;
    std::uint16_t want;
  };
  for (const Row& r :
       {Row{0.5f, 32768}, Row{1.0f, 65535}, Row{1.5f, 65535}, Row{200.0f, 65535}, Row{-0.1f, 0}, Row{-1.0f, 0},
        Row{-200.0f, 0}, Row{kNaN, 0}, Row{kInf, 65535}, Row{-kInf, 0}, Row{1.0000076293945312f, 65535}})
    EXPECT_EQ((transparentLane<-2, -3>(r.x1)), r.want) << r.x1;
}

TEST(ConvertBackdrop, SixteenBitsIntoEight) {
  // floor((v + 127) / 257): 129 gives 0 here, 1 through the arithmetic.
  struct Row {
    std::uint16_t x1;
    std::uint8_t want;
  };
  for (const Row& r : {Row{0, 0}, Row{129, 0}, Row{130, 1}, Row{385, 1}, Row{386, 1}, Row{387, 2}, Row{32768, 127},
                       Row{32896, 128}, Row{65407, 254}, Row{65408, 255}, Row{65535, 255}})
    EXPECT_EQ((transparentLane<-1, -2>(r.x1)), r.want) << r.x1;
  EXPECT_EQ((throughTheArithmetic<-1, -2>(129)), 1);
  for (std::uint32_t v = 0; v < 65536; v += 7)
    EXPECT_EQ((transparentLane<-1, -2>(static_cast<std::uint16_t>(v))), (v + 127) / 257) << v;
}

TEST(ConvertBackdrop, EightBitsIntoSixteenAndFractions) {
  for (int v : {0, 1, 128, 255}) {
    EXPECT_EQ((transparentLane<-2, -1>(static_cast<std::uint8_t>(v))), v * 257);
    EXPECT_EQ((bitsOf(transparentLane<-3, -1>(static_cast<std::uint8_t>(v)))),
              bitsOf(static_cast<float>(v) * Model::kC8));
  }
  EXPECT_EQ((bitsOf(transparentLane<-3, -2>(257))), bitsOf(257.0f * Model::kC16));
}

TEST(ConvertBackdrop, FloatIntoFloatKeepsEveryBit) {
  for (std::uint32_t bits : {0x7FC12345u, 0xFFA00001u, 0x80000000u, 0xFF800000u, 0x3F800001u, 0xC0000000u})
    EXPECT_EQ((bitsOf(transparentLane<-3, -3>(fbits(bits)))), bits);
}

TEST(ConvertBackdrop, NegativeZeroAlphaIsTransparentNaNIsNot) {
  // a1 = -0.0 with k = 0: result alpha zero, the backdrop converted.
  EXPECT_EQ((blendMaskedOne<-1, -3, -3, -3>(0.3f, -0.0f, 0.9f, 0.0f)), 76);
  // A NaN alpha is no zero: the arithmetic runs (and a NaN sum stores full).
  const std::uint8_t nan = blendMaskedOne<-1, -3, -3, -3>(0.3f, kNaN, 0.9f, 0.0f);
  EXPECT_EQ(nan, (Model::composite<-1, -3, -3>(0.3f, kNaN, 0.9f, 0.0f)));
  EXPECT_NE(nan, 76);
}

}  // namespace
