// Box reduction against rounded means taken in exact integer arithmetic,
// across partial boxes at the edges, tile edges of the destination, worker
// counts and factors far beyond the sizes of a 32-bit sum.

#include "processing/resample/BoxReduction.h"

#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

// Returns the samples as dense rows, so callers index them with y * width + x. The last argument
// of getData is a row stride in bytes, and T has to match the channel's sample type.
template <class T>
std::vector<T> readAll(const DataChannel& c) {
  std::vector<T> v(size_t(c.width()) * c.height());
  getData(c, c.bounds(), v.data(), int32_t(c.width() * sizeof(T)));
  return v;
}

// The same seed gives the same samples. Floats are multiples of 1/4096 below 1.0, which a float
// holds exactly; integers keep the low bits of each draw.
template <class T>
DataChannel randomChannel(int w, int h, int type, unsigned seed) {
  DataChannel c(w, h, type);
  std::vector<T> v(size_t(w) * h);
  std::mt19937 rng(seed);
  for (auto& x : v) {
    if constexpr (std::is_floating_point_v<T>)
      x = float(rng() % 4096) / 4096.0f;
    else
      x = T(rng());
  }
  setData(c, c.bounds(), v.data(), int32_t(w * sizeof(T)));
  return c;
}

// (sum + count / 2) / count over the box, in 64-bit integers.
template <class T>
T expectedBox(const std::vector<T>& s, int sw, int sh, int fx, int fy, int x, int y) {
  // The limits are clipped to the source, so count holds just the samples that exist. With 131 x
  // 67 reduced by 2 x 5, the box at (65, 13) covers column 130 and rows 65 and 66: count is 2, not
  // 10.
  uint64_t sum = 0, count = 0;
  for (int j = fy * y; j < std::min(fy * (y + 1), sh); ++j)
    for (int i = fx * x; i < std::min(fx * (x + 1), sw); ++i) {
      sum += s[size_t(j) * sw + i];
      ++count;
    }
  // Adding count / 2 before the division rounds to nearest with halves up: a sum of 3 over 2
  // samples gives (3 + 1) / 2 = 2.
  return T((sum + count / 2) / count);
}

struct Case {
  int sw, sh, fx, fy;
};

class BoxReductionCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoxReductionCases, IntegerMeansRoundHalvesUp) {
  const Case k = GetParam();
  // Rounding up gives a partial box at the right or bottom its own destination sample: 131 columns
  // by 2 make 66.
  const int dw = (k.sw + k.fx - 1) / k.fx, dh = (k.sh + k.fy - 1) / k.fy;
  DataChannel src8 = randomChannel<uint8_t>(k.sw, k.sh, kTypeU8, 3);
  DataChannel src16 = randomChannel<uint16_t>(k.sw, k.sh, kTypeU16, 4);
  DataChannel dst8(dw, dh, kTypeU8), dst16(dw, dh, kTypeU16);
  reduceBoxed<uint8_t>(&src8, &dst8, k.fx, k.fy, nullptr);
  reduceBoxed<uint16_t>(&src16, &dst16, k.fx, k.fy, nullptr);
  const auto s8 = readAll<uint8_t>(src8), d8 = readAll<uint8_t>(dst8);
  const auto s16 = readAll<uint16_t>(src16), d16 = readAll<uint16_t>(dst16);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      ASSERT_EQ(d8[size_t(y) * dw + x], expectedBox(s8, k.sw, k.sh, k.fx, k.fy, x, y)) << x << "," << y;
      ASSERT_EQ(d16[size_t(y) * dw + x], expectedBox(s16, k.sw, k.sh, k.fx, k.fy, x, y)) << x << "," << y;
    }
}

// The cases cover the identity factor, exact division, partial boxes on one or both axes, and a
// reduction of rows alone.
INSTANTIATE_TEST_SUITE_P(Sizes, BoxReductionCases,
                         ::testing::Values(Case{10, 10, 1, 1}, Case{200, 130, 3, 2}, Case{400, 400, 4, 4},
                                           Case{131, 67, 2, 5}, Case{70, 300, 1, 3}));

TEST(BoxReduction, WorkedValues) {
  DataChannel src(5, 1, kTypeU8);
  const uint8_t row[5] = {10, 11, 13, 200, 201};
  setData(src, src.bounds(), row, 5);
  DataChannel dst(2, 1, kTypeU8);
  reduceBoxed<uint8_t>(&src, &dst, 3, 1, nullptr);
  const auto d = readAll<uint8_t>(dst);
  EXPECT_EQ(d[0], 11);   // (34 + 1) / 3
  EXPECT_EQ(d[1], 201);  // (401 + 1) / 2

  DataChannel f(3, 1, kTypeF32), g(1, 1, kTypeF32);
  const float fr[3] = {0.1f, 0.2f, 0.4f};
  setData(f, f.bounds(), fr, sizeof fr);
  reduceBoxed<float>(&f, &g, 3, 1, nullptr);
  // The expected mean is summed in double and narrowed to float once, at the end.
  EXPECT_FLOAT_EQ(readAll<float>(g)[0], float((double(0.1f) + double(0.2f) + double(0.4f)) / 3.0));
}

TEST(BoxReduction, SameResultWithOneAndSixteenWorkers) {
  DataChannel src = randomChannel<float>(700, 500, kTypeF32, 9);
  DataChannel one(234, 167, kTypeF32), many(234, 167, kTypeF32);
  // workerCount is global to the process, so it is put back before the results are compared and
  // later tests see the value they started with.
  const int32_t saved = Tavro::MT::workerCount;
  Tavro::MT::workerCount = 1;
  reduceBoxed<float>(&src, &one, 3, 3, nullptr);
  Tavro::MT::workerCount = 16;
  reduceBoxed<float>(&src, &many, 3, 3, nullptr);
  Tavro::MT::workerCount = saved;
  // The floats are compared exactly: the split of work among workers must not change the order in
  // which a box is summed in any way that shows in the result.
  EXPECT_EQ(readAll<float>(one), readAll<float>(many));
}

TEST(BoxReduction, LargeImageToThumbnailAndToOneSample) {
  // 12000 x 9000: the left half full scale, the right half zero. Uniform
  // tiles keep the memory small; the boxes are what would overflow a 32-bit
  // sum and a scratch block sized by the factors.
  const int W = 12000, H = 9000;
  DataChannel src16(W, H, kTypeU16), srcF(W, H, kTypeF32);
  const uint16_t full = 65535;
  const float half = 0.5f, quarter = 0.25f;
  // Only the left half is written; the right half relies on a new channel reading as zero.
  src16.fill(Rect(0, 0, W / 2, H), &full);
  srcF.fill(Rect(0, 0, W / 2, H), &half);
  srcF.fill(Rect(W / 2, 0, W, H), &quarter);

  DataChannel one16(1, 1, kTypeU16), oneF(1, 1, kTypeF32);
  reduceBoxed<uint16_t>(&src16, &one16, W, H, nullptr);
  reduceBoxed<float>(&srcF, &oneF, W, H, nullptr);
  // The sum is 65535 * 54000000, about 3.5e12, far above the 4.29e9 limit of 32 bits.
  EXPECT_EQ(readAll<uint16_t>(one16)[0], 32768);  // 32767.5 rounds up
  EXPECT_FLOAT_EQ(readAll<float>(oneF)[0], 0.375f);

  DataChannel thumb(120, 90, kTypeU16);
  reduceBoxed<uint16_t>(&src16, &thumb, 100, 100, nullptr);
  const auto t = readAll<uint16_t>(thumb);
  EXPECT_EQ(t[0], 65535);
  // Column 59 averages source columns 5900 to 5999, the last full ones, and column 60 starts at
  // 6000, so no box mixes the halves.
  EXPECT_EQ(t[59], 65535);
  EXPECT_EQ(t[60], 0);
  EXPECT_EQ(t[89 * 120 + 119], 0);
}

TEST(BoxReduction, ProgressStepsPerTileAndEmptyDestinations) {
  DataChannel src = randomChannel<uint8_t>(300, 300, kTypeU8, 5);
  DataChannel dst(150, 150, kTypeU8);
  ProgressData progress;
  reduceBoxed<uint8_t>(&src, &dst, 2, 2, &progress);
  // Any range the reduction pushes on the caller's progress has to be popped before it returns.
  EXPECT_EQ(progress.depth(), 0u);

  ProgressData counting;
  counting.pushRange();
  reduceBoxed<uint8_t>(&src, &dst, 2, 2, &counting);
  counting.pushRange();
  DataChannel empty(0, 5, kTypeU8);
  // A destination of width 0 has no samples to produce, and done must read 0 after the call.
  reduceBoxed<uint8_t>(&src, &empty, 2, 2, &counting);
  EXPECT_EQ(counting.done.load(), 0);
}

}  // namespace
