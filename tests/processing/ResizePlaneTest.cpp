// Thumbnail reduction of a whole plane: the method a ratio of sizes calls
// for, checked against models in double precision (block mean, area
// average, Keys cubic convolution), uniform channels refilled, and the same
// result whatever the worker count.

#include "processing/resample/ResizePlane.h"

#include "ResampleTestPlanes.h"
#include "core/JobsPool.h"
#include "storage/ChannelIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Tavro::DataStorage;
using namespace ResampleTest;

constexpr uint32_t kColours = kRgbBits;

// Every destination sample as the mean over its footprint, each source
// sample weighted by the overlap.
std::vector<double> areaModel(const std::vector<uint8_t>& s, int W, int H, int w, int h) {
  // Length shared by source pixel k and the footprint of destination sample i. Going from 1000 to
  // 400, sample 1 covers 2.5 to 5, so pixel 2 weighs 0.5 and pixels 3 and 4 weigh 1.
  auto overlap = [](int i, int n, int m, int k) {
    const double a = double(i) * n / m, b = double(i + 1) * n / m;
    return std::max(0.0, std::min(b, double(k + 1)) - std::max(a, double(k)));
  };
  std::vector<double> out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0, area = 0;
      // The extra + 1 takes in a partly covered last row. When the footprint ends exactly on a
      // border, the surplus row gets weight 0 from overlap, and the min keeps the index inside the
      // source.
      for (int j = y * H / h; j < std::min(H, (y + 1) * H / h + 1); ++j)
        for (int i = x * W / w; i < std::min(W, (x + 1) * W / w + 1); ++i) {
          const double a = overlap(x, W, w, i) * overlap(y, H, h, j);
          sum += a * s[size_t(j) * W + i];
          area += a;
        }
      // Dividing by the summed weights normalises the mean; for 1000 to 400 on both axes they add
      // up to 2.5 * 2.5 = 6.25.
      out[size_t(y) * w + x] = sum / area;
    }
  return out;
}

// Plain mean of f by f blocks, left unrounded. The source must hold at least f * w columns and f *
// h rows, as nothing here clamps the index.
std::vector<double> blockModel(const std::vector<uint8_t>& s, int W, int f, int w, int h) {
  std::vector<double> out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) sum += s[size_t(f * y + j) * W + size_t(f * x + i)];
      out[size_t(y) * w + x] = sum / (f * f);
    }
  return out;
}

enum class Method { Box, AreaSum, Cubic };

struct Case {
  int side;
  Method method;
  // Largest allowed distance from the unrounded model, in 8-bit steps. Correct rounding of an
  // exact mean is off by at most 0.5, which is what Box is held to.
  double tolerance;
};

TEST(ResizePlane, ChoosesTheMethodByTheRatio) {
  const int W = 1000;
  const PixelPlane src = randomPlane<uint8_t>(kColours, W, W, 11);
  // The ratios are 1000 / 500 = 2, 1000 / 400 = 2.5 and 1000 / 600, about 1.67.
  const Case cases[] = {{500, Method::Box, 0.5}, {400, Method::AreaSum, 1.0}, {600, Method::Cubic, 0.51}};
  for (const Case& c : cases) {
    PixelPlane dst(kColours, kTypeU8, c.side, c.side);
    resizePlane<uint8_t>(src, dst, false);
    for (int id : {2, 3, 4}) {
      const auto in = channelData<uint8_t>(src, id), out = channelData<uint8_t>(dst, id);
      const auto model = c.method == Method::Box       ? blockModel(in, W, 2, c.side, c.side)
                         : c.method == Method::AreaSum ? areaModel(in, W, W, c.side, c.side)
                                                       : cubicModel(in, W, W, c.side, c.side);
      // The 1e-6 absorbs error in the double model: a mean of four bytes can end in exactly .5,
      // which puts the rounded result right on the Box limit.
      for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], model[i], c.tolerance + 1e-6) << "to " << c.side << " channel " << id << " at " << i;
    }
  }
}

// The three sample types give the same picture: 16-bit and float results
// agree with the 8-bit one scaled.
TEST(ResizePlane, EverySampleTypeReduces) {
  // The width shrinks by exactly 3 but the height by 250 / 83, about 3.01, so the results are
  // compared with the area model rather than the block mean.
  const int W = 333, H = 250, w = 111, h = 83;
  const PixelPlane src8 = randomPlane<uint8_t>(0x2, W, H, 3);
  const auto in8 = channelData<uint8_t>(src8, 1);
  PixelPlane src16(0x2, kTypeU16, W, H), srcF(0x2, kTypeF32, W, H);
  std::vector<uint16_t> in16(in8.size());
  std::vector<float> inF(in8.size());
  for (size_t i = 0; i < in8.size(); ++i) {
    // 257 is 65535 / 255, so 255 becomes 65535 exactly and dividing a result by 257 returns it to
    // the 8-bit scale.
    in16[i] = uint16_t(in8[i] * 257);
    inF[i] = float(in8[i]) / 255.0f;
  }
  setChannelData(src16, 1, in16);
  setChannelData(srcF, 1, inF);
  PixelPlane d8(0x2, kTypeU8, w, h), d16(0x2, kTypeU16, w, h), dF(0x2, kTypeF32, w, h);
  resizePlane<uint8_t>(src8, d8, false);
  resizePlane<uint16_t>(src16, d16, false);
  resizePlane<float>(srcF, dF, true);
  const auto o8 = channelData<uint8_t>(d8, 1);
  const auto o16 = channelData<uint16_t>(d16, 1);
  const auto oF = channelData<float>(dF, 1);
  const auto model = areaModel(in8, W, H, w, h);
  for (size_t i = 0; i < o8.size(); ++i) {
    ASSERT_NEAR(o8[i], model[i], 1.0) << i;
    ASSERT_NEAR(o16[i] / 257.0, model[i], 1.0) << i;
    ASSERT_NEAR(oF[i] * 255.0, model[i], 1.0) << i;
    ASSERT_GE(oF[i], 0.0f);
    ASSERT_LE(oF[i], 1.0f);
  }
}

TEST(ResizePlane, UniformAlphaIsRefilledNotResampled) {
  PixelPlane src = randomPlane<uint8_t>(kColours | (1u << kAlphaId), 640, 480, 5);
  const uint8_t opaque = 255;
  // Fills the random alpha with one value while the colours stay random, so alpha alone is
  // uniform.
  src.writableChannel(kAlphaId)->fill(Rect(0, 0, 640, 480), &opaque);
  PixelPlane dst(src.pixelFormat(), 231, 173);
  resizePlane<uint8_t>(src, dst, false);
  uint8_t value = 0;
  // Stops here if the channel is not uniform, since value is meaningful only after a positive
  // answer.
  ASSERT_TRUE(dst.channel(kAlphaId)->isUniform(&value));
  EXPECT_EQ(value, 255);
  // The destination must own a channel of its own size rather than share the source's.
  EXPECT_NE(dst.channel(kAlphaId), src.channel(kAlphaId));
}

TEST(ResizePlane, SameResultWithOneAndSixteenWorkers) {
  const PixelPlane src = randomPlane<uint16_t>(kColours, 900, 700, 9);
  const int32_t saved = Tavro::MT::workerCount;
  // Ratios of exactly 2, about 2.25 and below 1.3, to vary the reduction as in the method test
  // above.
  for (const auto& size : {std::pair{450, 350}, std::pair{400, 311}, std::pair{700, 600}}) {
    PixelPlane one(kColours, kTypeU16, size.first, size.second), many(kColours, kTypeU16, size.first, size.second);
    // The worker count is a global, so it is put back before the comparisons and does not leak
    // into other tests. The results must be equal sample for sample, without a tolerance.
    Tavro::MT::workerCount = 1;
    resizePlane<uint16_t>(src, one, false);
    Tavro::MT::workerCount = 16;
    resizePlane<uint16_t>(src, many, false);
    Tavro::MT::workerCount = saved;
    for (int id : {2, 3, 4}) EXPECT_EQ(channelData<uint16_t>(one, id), channelData<uint16_t>(many, id)) << size.first;
  }
}

}  // namespace
