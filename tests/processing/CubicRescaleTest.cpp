// Cubic rescale: the weights against the kernel evaluated in double
// precision, the method choice against the stage it must pick (box
// reduction, area summing, cubic convolution modelled in double precision),
// clamping, edges and worker counts.

#include "processing/resample/CubicRescale.h"

#include "ResampleTestPlanes.h"
#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "processing/resample/AreaRescale.h"
#include "processing/resample/BoxReduction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavro::DataStorage;
using namespace ResampleTest;
using Detail::CubicWeight;

// Each row names one destination sample i of an n to m rescale, with the source index and the edge
// flag expected for it.
TEST(CubicRescale, WeightsFollowTheKernel) {
  struct Row {
    int n, m, i, index;
    bool edge;
  };
  // For 4 -> 8 at i = 5 the centre is 5.5 * 4 / 8 - 0.5 = 2.25: index 2, fraction 0.25. Its last
  // tap, index + 2 = 4, lies outside 0..3, so edge is set. For 100 -> 30 at i = 29 the index is 97
  // and the last tap is 99, still inside.
  const Row rows[] = {{4, 8, 0, 0, true},    {4, 8, 1, 0, true},       {4, 8, 5, 2, true},
                      {10, 10, 4, 4, false}, {10, 10, 8, 8, true},     {100, 30, 10, 34, false},
                      {1, 5, 3, 0, true},    {100, 30, 29, 97, false}, {10, 4, 3, 8, true}};
  for (const Row& r : rows) {
    std::vector<CubicWeight> w(size_t(r.m));
    Detail::makeCubicWeights(w, r.n, r.m);
    const CubicWeight& c = w[size_t(r.i)];
    double x = (r.i + 0.5) * r.n / r.m - 0.5;
    // The first centres of an enlargement fall before sample 0 (4 -> 8 at i = 0 gives -0.25) and
    // are held at 0.
    if (x < 0) x = 0;
    const double f = x - std::trunc(x);
    EXPECT_EQ(c.index, r.index) << r.n << "->" << r.m << " at " << r.i;
    EXPECT_EQ(c.edge, r.edge);
    // Tap t stands for source sample index + t - 2, at distance f + 2 - t. Tap 0 is therefore at
    // least 2 away, where the kernel is zero.
    EXPECT_EQ(c.weight[0], 0.0f);
    double sum = 0;
    for (int t = 0; t < 5; ++t) {
      EXPECT_NEAR(c.weight[t], keys(f + 2 - t), 1e-5) << t;
      sum += c.weight[t];
    }
    // Weights that did not add up to 1 would change the level of flat areas.
    EXPECT_NEAR(sum, 1.0, 2e-6);
  }
  // With equal sizes each centre falls on a sample, so the fraction is 0 and the middle tap alone
  // carries weight. This is what makes an equal-size rescale an exact copy.
  std::vector<CubicWeight> same(7);
  Detail::makeCubicWeights(same, 7, 7);
  for (const CubicWeight& c : same) {
    EXPECT_EQ(c.weight[2], 1.0f);
    EXPECT_EQ(c.weight[1] + c.weight[3] + c.weight[4], 0.0f);
  }
}

enum class Method { Cubic, Box, Summing, SummingThenCubic };

struct Choice {
  int W, H, w, h;
  Method method;
};

class CubicRescaleChoice : public ::testing::TestWithParam<Choice> {};

// Runs the rescale once, then compares it with the stage the sizes should select. Cubic is held to
// a model within a tolerance; the other stages are called directly and must match sample for
// sample, so a wrong choice shows up as a difference.
TEST_P(CubicRescaleChoice, PicksTheStageBySizes) {
  const Choice c = GetParam();
  PixelPlane src = randomPlane<uint8_t>(0x1C, c.W, c.H, 5);
  PixelPlane dst(0x1C, kTypeU8, c.w, c.h);
  rescaleBSpline<uint8_t>(&src, &dst, nullptr, false);
  for (int id : {2, 3, 4}) {
    const auto out = channelData<uint8_t>(dst, id);
    switch (c.method) {
    case Method::Cubic: {
      const auto model = cubicModel(channelData<uint8_t>(src, id), c.W, c.H, c.w, c.h);
      // Rounding to an integer accounts for up to 0.5; the remainder allows for float weights
      // against the double model.
      for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], model[i], 0.51 + 1e-3) << i;
      break;
    }
    case Method::Box: {
      DataChannel ref(c.w, c.h, kTypeU8);
      // A side that is not reduced gets factor 1: 120 x 70 to 60 x 70 uses boxes of 2 x 1.
      reduceBoxed<uint8_t>(src.channel(id), &ref, std::max(1, c.W / c.w), std::max(1, c.H / c.h), nullptr);
      ASSERT_EQ(out, channelData<uint8_t>(ref));
      break;
    }
    case Method::Summing: {
      PixelPlane ref(0x1C, kTypeU8, c.w, c.h);
      rescaleSumming<uint8_t>(src, ref, nullptr, false);
      ASSERT_EQ(out, channelData<uint8_t>(ref, id));
      break;
    }
    case Method::SummingThenCubic: {
      // The reduced side is summed first and the other is left for the cubic pass. For 90 x 40 to
      // 30 x 80, fx = 3 and fy = 1, because 40 / 80 is 0 in integers; the middle plane is 30 x 40
      // and cubic then doubles its height.
      const int fx = c.W / c.w < 2 ? 1 : c.W / c.w, fy = c.H / c.h < 2 ? 1 : c.H / c.h;
      // The middle size rounds up, so a last partial block still gets a sample of its own.
      PixelPlane mid(0x1C, kTypeU8, (c.W + fx - 1) / fx, (c.H + fy - 1) / fy);
      rescaleSumming<uint8_t>(src, mid, nullptr, false);
      PixelPlane ref(0x1C, kTypeU8, c.w, c.h);
      // The middle plane is less than twice the destination on both sides, so this call takes the
      // cubic path and does not sum again.
      rescaleBSpline<uint8_t>(&mid, &ref, nullptr, false);
      ASSERT_EQ(out, channelData<uint8_t>(ref, id));
      break;
    }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CubicRescaleChoice,
                         ::testing::Values(Choice{50, 40, 50, 40, Method::Cubic},     // equal sizes
                                           Choice{60, 45, 100, 130, Method::Cubic},   // enlargement
                                           Choice{90, 90, 50, 61, Method::Cubic},     // reduction by less than two
                                           Choice{120, 70, 60, 70, Method::Box},      // W / 2 = w: box alone
                                           Choice{130, 130, 13, 10, Method::Box},     // 10 x 13 boxes
                                           Choice{121, 70, 60, 70, Method::Summing},  // odd width 2w + 1
                                           Choice{100, 80, 33, 30, Method::Summing},  // no whole-factor fit
                                           Choice{90, 40, 30, 80, Method::SummingThenCubic},  // 3x narrower, 2x higher
                                           Choice{200, 20, 50, 45, Method::SummingThenCubic}));

TEST(CubicRescale, EqualSizesCopyExactly) {
  PixelPlane src = randomPlane<float>(0x2002, 70, 66, 2), dst(0x2002, kTypeF32, 70, 66);
  rescaleBSpline<float>(&src, &dst, nullptr, false);
  EXPECT_EQ(channelData<float>(dst, 1), channelData<float>(src, 1));
  EXPECT_EQ(channelData<float>(dst, 13), channelData<float>(src, 13));
}

TEST(CubicRescale, OneSampleDestinationIsTheRoundedMean) {
  PixelPlane src = randomPlane<uint16_t>(0x2, 37, 23, 4), dst(0x2, kTypeU16, 1, 1);
  rescaleBSpline<uint16_t>(&src, &dst, nullptr, false);
  uint64_t sum = 0;
  for (uint16_t v : channelData<uint16_t>(src, 1)) sum += v;
  // Adding half the count before dividing rounds to nearest: 37 * 23 is 851 samples, so 425 is
  // added. Truncation would come out one too low for about half of all sums.
  EXPECT_EQ(channelData<uint16_t>(dst, 1)[0], (sum + 37 * 23 / 2) / (37 * 23));
}

// A hard step between columns 3 and 4, made five times wider, puts the kernel's negative lobes on
// both sides of the edge. Integers clamp whatever the last argument says; floats clamp only when
// it is true.
TEST(CubicRescale, OvershootIsClampedExceptForUnclampedFloats) {
  PixelPlane src8(0x2, kTypeU8, 8, 8), srcF(0x2, kTypeF32, 8, 8);
  std::vector<uint8_t> v8(64);
  std::vector<float> vF(64);
  for (int i = 0; i < 64; ++i) {
    v8[size_t(i)] = (i % 8) < 4 ? 0 : 255;
    vF[size_t(i)] = (i % 8) < 4 ? 0.0f : 1.0f;
  }
  setChannelData(src8, 1, v8);
  setChannelData(srcF, 1, vF);
  PixelPlane dst8(0x2, kTypeU8, 40, 8), clamped(0x2, kTypeF32, 40, 8), raw(0x2, kTypeF32, 40, 8);
  rescaleBSpline<uint8_t>(&src8, &dst8, nullptr, false);
  rescaleBSpline<float>(&srcF, &clamped, nullptr, true);
  rescaleBSpline<float>(&srcF, &raw, nullptr, false);
  const auto d8 = channelData<uint8_t>(dst8, 1);
  // Destination columns 13 to 16 map to source positions 2.2 to 2.8, where the undershoot lies. A
  // wrapped negative would appear here as a value near 255.
  for (int x = 0; x < 16; ++x) EXPECT_LT(d8[size_t(x)], 10) << x;  // undershoot stores 0, never wraps
  for (int x = 24; x < 40; ++x) EXPECT_GT(d8[size_t(x)], 245) << x;
  float lo = 0, hi = 0;
  for (float f : channelData<float>(clamped, 1)) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  for (float f : channelData<float>(raw, 1)) lo = std::min(lo, f), hi = std::max(hi, f);
  EXPECT_LT(lo, 0.0f);
  EXPECT_GT(hi, 1.0f);
}

TEST(CubicRescale, OneSampleWideSourceRepeatsAcrossEachRow) {
  // All taps of a row fall on its single sample, so the columns must agree while the height is
  // still interpolated from 10 to 25.
  PixelPlane src = randomPlane<uint8_t>(0x2, 1, 10, 6), dst(0x2, kTypeU8, 9, 25);
  rescaleBSpline<uint8_t>(&src, &dst, nullptr, false);
  const auto d = channelData<uint8_t>(dst, 1);
  for (int y = 0; y < 25; ++y)
    for (int x = 1; x < 9; ++x) ASSERT_EQ(d[size_t(y) * 9 + x], d[size_t(y) * 9]);
}

TEST(CubicRescale, UniformChannelsAreOnlyFilled) {
  PixelPlane src(0x6, kTypeU16, 100, 100), dst(0x6, kTypeU16, 33, 250);
  const uint16_t a = 1234, b = 60000;
  // Filling the whole bounds makes each channel uniform, which the rescale is expected to notice
  // and keep in the destination.
  src.writableChannel(1)->fill(src.channel(1)->bounds(), &a);
  src.writableChannel(2)->fill(src.channel(2)->bounds(), &b);
  ProgressData progress;
  progress.pushRange();
  rescaleBSpline<uint16_t>(&src, &dst, &progress, false);
  uint16_t v = 0;
  EXPECT_TRUE(dst.channel(1)->isUniform(&v));
  EXPECT_EQ(v, a);
  EXPECT_TRUE(dst.channel(2)->isUniform(&v));
  EXPECT_EQ(v, b);
  // A done count still at 0 shows that no resampling work was reported for these channels.
  EXPECT_EQ(progress.done.load(), 0);
}

TEST(CubicRescale, IndexChannelIsPicked) {
  PixelPlane src(1u << 12, kTypeU8, 20, 20);
  std::vector<uint8_t> v(400);
  // A checkerboard of 9 and 200: any blending of neighbours gives a value between them, such as
  // 104 or 105 for a 2 x 2 block, which would be a meaningless index.
  for (int i = 0; i < 400; ++i) v[size_t(i)] = (i + i / 20) % 2 ? 9 : 200;
  setChannelData(src, 12, v);
  // One enlargement, one uneven reduction and one exact halving, so that picking holds whichever
  // way the sizes go.
  for (auto [w, h] : {std::pair{50, 45}, std::pair{7, 9}, std::pair{10, 10}}) {
    PixelPlane dst(1u << 12, kTypeU8, w, h);
    rescaleBSpline<uint8_t>(&src, &dst, nullptr, false);
    for (uint8_t x : channelData<uint8_t>(dst, 12)) ASSERT_TRUE(x == 9 || x == 200) << int(x);
  }
}

TEST(CubicRescale, SameResultWithOneAndSixteenWorkers) {
  PixelPlane src = randomPlane<float>(0x1C, 300, 500, 7);
  PixelPlane one(0x1C, kTypeF32, 451, 701), many(0x1C, kTypeF32, 451, 701);
  // The worker count is global, so it is put back before the comparisons; otherwise later tests
  // would run with 16.
  const int32_t saved = Tavro::MT::workerCount;
  Tavro::MT::workerCount = 1;
  rescaleBSpline<float>(&src, &one, nullptr, true);
  Tavro::MT::workerCount = 16;
  rescaleBSpline<float>(&src, &many, nullptr, true);
  Tavro::MT::workerCount = saved;
  // Exact float equality means that the split into jobs must not alter a sample, not even in its
  // last bit.
  for (int id : {2, 3, 4}) EXPECT_EQ(channelData<float>(one, id), channelData<float>(many, id));
}

}  // namespace

namespace {

// 400 x 400 to 100 x 100: whole factors of 4, so every sample is the
// rounded mean of its 4 x 4 block, for each sample type.
template <class T>
void expectBlockMeans() {
  // The size test above checks reductions against the library's own stages; here the expected
  // value is summed from the source itself.
  PixelPlane src = randomPlane<T>(0x2, 400, 400, 17), dst(0x2, typeOf<T>(), 100, 100);
  rescaleBSpline<T>(&src, &dst, nullptr, false);
  const auto in = channelData<T>(src, 1), out = channelData<T>(dst, 1);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      double sum = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) sum += double(in[size_t(4 * y + j) * 400 + size_t(4 * x + i)]);
      // Floats may differ by a few units in the last place, since the additions can run in another
      // order. Integers must match exactly, halves rounding up: a sum of 24 gives (24 + 8) / 16 =
      // 2, and 23 gives 1.
      if constexpr (std::is_floating_point_v<T>)
        ASSERT_FLOAT_EQ(out[size_t(y) * 100 + x], float(sum / 16)) << x << "," << y;
      else
        ASSERT_EQ(out[size_t(y) * 100 + x], T((uint64_t(sum) + 8) / 16)) << x << "," << y;
    }
}

TEST(CubicRescale, FourfoldReductionIsTheBlockAverage) {
  expectBlockMeans<uint8_t>();
  expectBlockMeans<uint16_t>();
  expectBlockMeans<float>();
}

}  // namespace
