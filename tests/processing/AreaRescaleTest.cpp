// Area-summing rescale against an independent model: the exact overlap of
// each source sample with each destination sample, in double precision.

#include "processing/resample/AreaRescale.h"

#include "ResampleTestPlanes.h"
#include "core/JobsPool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavro::DataStorage;
using namespace ResampleTest;

// Length shared by two intervals, or 0 when they do not meet.
double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Area average of destination sample (X, Y), weighted by alpha / full when
// alpha is given.
template <class T>
double modelValue(const std::vector<T>& v, const std::vector<T>* alpha, double full, int sw, int sh, int dw, int dh,
                  int X, int Y) {
  // Scales are destination over source, so source sample j covers j * sy to (j + 1) * sy in
  // destination units. Going from 4 samples to 2, each source sample is 0.5 wide.
  const double sx = double(dw) / sw, sy = double(dh) / sh;
  double num = 0, den = 0;
  // The range is one sample wider than the footprint on both sides to absorb rounding in the
  // division. Extra samples have overlap 0 and add nothing.
  for (int j = int(Y / sy) - 1; j <= int((Y + 1) / sy) + 1; ++j) {
    if (j < 0 || j >= sh) continue;
    const double oy = overlap(j * sy, (j + 1) * sy, Y, Y + 1);
    for (int i = int(X / sx) - 1; i <= int((X + 1) / sx) + 1; ++i) {
      if (i < 0 || i >= sw) continue;
      const double o = overlap(i * sx, (i + 1) * sx, X, X + 1) * oy;
      const double a = alpha ? double((*alpha)[size_t(j) * sw + i]) / full : 1.0;
      num += double(v[size_t(j) * sw + i]) * a * o;
      den += a * o;
    }
  }
  // The plain sum needs no division, because the overlaps with a unit square add up to 1. The
  // weighted sum is divided by the total weight, and a footprint with practically no alpha gives
  // 0.
  return alpha ? (den < 1e-9 ? 0.0 : num / den) : num;
}

struct Sizes {
  int sw, sh, dw, dh;
};

class AreaRescaleSizes : public ::testing::TestWithParam<Sizes> {};

TEST_P(AreaRescaleSizes, MatchesTheOverlapModel) {
  const Sizes s = GetParam();
  // Bit n of the mask stands for channel n: 0x1C holds channels 2, 3 and 4 and no alpha, while
  // 0x2002 holds colour channel 1 together with alpha channel 13.
  PixelPlane src = randomPlane<uint8_t>(0x1C, s.sw, s.sh, 11);
  PixelPlane dst(0x1C, kTypeU8, s.dw, s.dh);
  rescaleSumming<uint8_t>(src, dst, nullptr, false);
  PixelPlane srcF = randomPlane<float>(0x2002, s.sw, s.sh, 12);
  PixelPlane dstF(0x2002, kTypeF32, s.dw, s.dh);
  rescaleSumming<float>(srcF, dstF, nullptr, true);
  const auto a = channelData<float>(srcF, 13);
  for (int id : {2, 3, 4}) {
    const auto in = channelData<uint8_t>(src, id), out = channelData<uint8_t>(dst, id);
    for (int Y = 0; Y < s.dh; ++Y)
      for (int X = 0; X < s.dw; ++X)
        ASSERT_NEAR(out[size_t(Y) * s.dw + X],
                    modelValue(in, (const std::vector<uint8_t>*)nullptr, 255, s.sw, s.sh, s.dw, s.dh, X, Y), 1.0)
            << id << " " << X << "," << Y;
  }
  const auto in = channelData<float>(srcF, 1), out = channelData<float>(dstF, 1);
  const auto outA = channelData<float>(dstF, 13);
  for (int Y = 0; Y < s.dh; ++Y)
    for (int X = 0; X < s.dw; ++X) {
      // Colour is compared with the alpha-weighted model, and alpha itself, just below, with the
      // plain one.
      ASSERT_NEAR(out[size_t(Y) * s.dw + X], modelValue(in, &a, 1.0, s.sw, s.sh, s.dw, s.dh, X, Y), 2e-4);
      ASSERT_NEAR(outA[size_t(Y) * s.dw + X],
                  modelValue(a, (const std::vector<float>*)nullptr, 1.0, s.sw, s.sh, s.dw, s.dh, X, Y), 2e-4);
    }
}

// The sizes include an unchanged width, an unchanged height and a collapse of 150 rows into one,
// besides uneven ratios in both directions.
INSTANTIATE_TEST_SUITE_P(Ratios, AreaRescaleSizes,
                         ::testing::Values(Sizes{100, 80, 37, 29}, Sizes{130, 70, 130, 23}, Sizes{200, 200, 67, 200},
                                           Sizes{7, 300, 3, 41}, Sizes{150, 150, 149, 1}));

TEST(AreaRescale, HalfSizeIsTheRoundedMeanOfEachBlock) {
  PixelPlane src = randomPlane<uint16_t>(0x2, 140, 90, 3);
  PixelPlane dst(0x2, kTypeU16, 70, 45);
  rescaleSumming<uint16_t>(src, dst, nullptr, false);
  const auto in = channelData<uint16_t>(src, 1), out = channelData<uint16_t>(dst, 1);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 70; ++x) {
      // Four 16-bit samples can add up to 262140, so the sum is held in 32 bits. Adding 2 before
      // the division rounds halves up, and the match must be exact.
      const uint32_t sum = in[(2 * y) * 140 + 2 * x] + in[(2 * y) * 140 + 2 * x + 1] + in[(2 * y + 1) * 140 + 2 * x] +
                           in[(2 * y + 1) * 140 + 2 * x + 1];
      ASSERT_EQ(out[size_t(y) * 70 + x], (sum + 2) / 4) << x << "," << y;
    }
}

TEST(AreaRescale, AlphaWeightsTheColour) {
  // A colour next to transparent samples keeps its own colour; a fully
  // transparent footprint gives colour 0 and alpha 0.
  PixelPlane src(0x2002, kTypeU8, 4, 2);
  // The left 2 by 2 block holds 200 at alpha 255 and 7 at alpha 0, so the colour stays 200 and
  // alpha is 510 / 4 = 127.5, stored as 128. The right block has no alpha at all and gives 0 for
  // both.
  setChannelData<uint8_t>(src, 1, {200, 7, 9, 9, 200, 7, 9, 9});
  setChannelData<uint8_t>(src, 13, {255, 0, 0, 0, 255, 0, 0, 0});
  PixelPlane dst(0x2002, kTypeU8, 2, 1);
  rescaleSumming<uint8_t>(src, dst, nullptr, false);
  EXPECT_EQ(channelData<uint8_t>(dst, 1), (std::vector<uint8_t>{200, 0}));
  EXPECT_EQ(channelData<uint8_t>(dst, 13), (std::vector<uint8_t>{128, 0}));
}

TEST(AreaRescale, UniformChannelsAreFilledAndUniformAlphaWeighsNothing) {
  PixelPlane src = randomPlane<uint8_t>(0x2002, 50, 50, 8);
  const uint8_t zero = 0;
  // If this uniform zero alpha were used as a weight, every colour would come out 0. The test
  // expects the plain block mean instead.
  src.writableChannel(13)->fill(Rect(0, 0, 50, 50), &zero);
  PixelPlane dst(0x2002, kTypeU8, 25, 25);
  rescaleSumming<uint8_t>(src, dst, nullptr, false);
  // Starts at 1 so that the 0 checked below must have come from isUniform.
  uint8_t a = 1;
  EXPECT_TRUE(dst.channel(13)->isUniform(&a));
  EXPECT_EQ(a, 0);
  const auto in = channelData<uint8_t>(src, 1), out = channelData<uint8_t>(dst, 1);
  const uint32_t sum = in[0] + in[1] + in[50] + in[51];
  EXPECT_EQ(out[0], (sum + 2) / 4);
}

TEST(AreaRescale, FloatClampUnit) {
  PixelPlane src(0x2, kTypeF32, 4, 1), clamped(0x2, kTypeF32, 2, 1), raw(0x2, kTypeF32, 2, 1);
  // The pairs average to 1.5 and -0.375. With the last argument true they are limited to 1 and 0,
  // with false they are stored as they are.
  setChannelData<float>(src, 1, {1.5f, 1.5f, -0.5f, -0.25f});
  rescaleSumming<float>(src, clamped, nullptr, true);
  rescaleSumming<float>(src, raw, nullptr, false);
  EXPECT_EQ(channelData<float>(clamped, 1), (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(channelData<float>(raw, 1), (std::vector<float>{1.5f, -0.375f}));
}

TEST(AreaRescale, IndexChannelIsNeverBlended) {
  PixelPlane src(1u << 12, kTypeU8, 64, 64);
  std::vector<uint8_t> v(64 * 64);
  // A checkerboard of 3 and 100 puts both values into nearly every footprint, so averaging would
  // show up as a value in between.
  for (int i = 0; i < 64 * 64; ++i) v[size_t(i)] = ((i % 64) + (i / 64)) % 2 ? 100 : 3;
  setChannelData(src, 12, v);
  PixelPlane dst(1u << 12, kTypeU8, 25, 19);
  rescaleSumming<uint8_t>(src, dst, nullptr, false);
  for (uint8_t x : channelData<uint8_t>(dst, 12)) ASSERT_TRUE(x == 100 || x == 3) << int(x);
}

TEST(AreaRescale, SameResultWithOneAndSixteenWorkers) {
  PixelPlane src = randomPlane<uint16_t>(0x201C, 500, 400, 21);
  PixelPlane one(0x201C, kTypeU16, 171, 133), many(0x201C, kTypeU16, 171, 133);
  // The worker count is a global, so it is saved and put back before the comparison to leave other
  // tests unaffected. The mask includes channel 13, so the alpha-weighted path is compared too.
  const int32_t saved = Tavro::MT::workerCount;
  Tavro::MT::workerCount = 1;
  rescaleSumming<uint16_t>(src, one, nullptr, false);
  Tavro::MT::workerCount = 16;
  rescaleSumming<uint16_t>(src, many, nullptr, false);
  Tavro::MT::workerCount = saved;
  for (int id : {2, 3, 4, 13}) EXPECT_EQ(channelData<uint16_t>(one, id), channelData<uint16_t>(many, id));
}

}  // namespace
