// Block averages against means taken in exact integer or double arithmetic
// over each block, including the partial cells at the right and bottom.

#include "processing/resample/BlockAverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

// Exact mean of the block of cell (ox, oy): floor for integers.
template <class T>
double exactMean(const std::vector<T>& src, int w, int h, int kx, int ky, int ox, int oy) {
  double s = 0;
  int count = 0;
  for (int y = oy * ky; y < std::min((oy + 1) * ky, h); ++y)
    for (int x = ox * kx; x < std::min((ox + 1) * kx, w); ++x) {
      s += src[y * w + x];
      ++count;
    }
  return s / count;
}

struct Shape {
  int w, h, kx, ky;
};

class BlockAverageShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(BlockAverageShapes, PlainMeansTruncateAndKeepTheCompactLayout) {
  const Shape s = GetParam();
  std::mt19937 rng(s.w * 31 + s.h);
  std::vector<uint8_t> src8(s.w * s.h);
  std::vector<uint16_t> src16(s.w * s.h);
  std::vector<float> srcF(s.w * s.h);
  for (int i = 0; i < s.w * s.h; ++i) {
    src8[i] = uint8_t(rng());
    src16[i] = uint16_t(rng());
    srcF[i] = float(rng() % 1000) / 1000.0f;
  }
  auto b8 = src8;
  auto b16 = src16;
  auto bF = srcF;
  std::vector<uint64_t> sums;
  std::vector<float> sumsF;
  blockAverage<uint8_t>(s.kx, s.ky, s.w, s.h, b8.data(), sums);
  blockAverage<uint16_t>(s.kx, s.ky, s.w, s.h, b16.data(), sums);
  blockAverage<float>(s.kx, s.ky, s.w, s.h, bF.data(), sumsF);
  const int ow = (s.w + s.kx - 1) / s.kx, oh = (s.h + s.ky - 1) / s.ky;
  EXPECT_EQ(sums.size(), size_t(ow * oh));
  for (int oy = 0; oy < oh; ++oy)
    for (int ox = 0; ox < ow; ++ox) {
      const int i = oy * ow + ox;
      EXPECT_EQ(b8[i], uint8_t(std::floor(exactMean(src8, s.w, s.h, s.kx, s.ky, ox, oy) + 1e-9))) << ox << "," << oy;
      EXPECT_EQ(b16[i], uint16_t(std::floor(exactMean(src16, s.w, s.h, s.kx, s.ky, ox, oy) + 1e-9)));
      EXPECT_NEAR(bF[i], exactMean(srcF, s.w, s.h, s.kx, s.ky, ox, oy), 1e-5);
    }
}

TEST_P(BlockAverageShapes, InterleavedKeepsTheRowStrideOfTheInput) {
  const Shape s = GetParam();
  const int n = 3;
  std::mt19937 rng(7);
  std::vector<uint16_t> inter(s.w * s.h * n);
  for (auto& v : inter) v = uint16_t(rng());
  auto out = inter;
  std::vector<uint64_t> sums;
  blockAverageInterleaved<uint16_t>(s.kx, s.ky, s.w, s.h, out.data(), sums, n);
  const int ow = (s.w + s.kx - 1) / s.kx, oh = (s.h + s.ky - 1) / s.ky;
  for (int c = 0; c < n; ++c) {
    std::vector<uint16_t> plane(s.w * s.h);
    for (int i = 0; i < s.w * s.h; ++i) plane[i] = inter[i * n + c];
    for (int oy = 0; oy < oh; ++oy)
      for (int ox = 0; ox < ow; ++ox)
        EXPECT_EQ(out[(oy * s.w + ox) * n + c],
                  uint16_t(std::floor(exactMean(plane, s.w, s.h, s.kx, s.ky, ox, oy) + 1e-9)));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BlockAverageShapes,
                         ::testing::Values(Shape{5, 3, 2, 2}, Shape{8, 8, 4, 4}, Shape{3, 7, 5, 2}, Shape{6, 5, 1, 1},
                                           Shape{17, 9, 4, 3}));

TEST(BlockAverage, WorkedValues) {
  // 0 and 1 in one 8-bit block: the plain mean truncates, the weighted one rounds.
  std::vector<uint8_t> plain = {0, 1}, weighted = {0, 1};
  const std::vector<uint8_t> opaque = {255, 255};
  std::vector<uint64_t> sums;
  std::vector<float> ws, wt;
  blockAverage<uint8_t>(2, 1, 2, 1, plain.data(), sums);
  blockAverageWeighted<uint8_t>(2, 1, 2, 1, weighted.data(), ws, opaque.data(), wt);
  EXPECT_EQ(plain[0], 0);
  EXPECT_EQ(weighted[0], 1);

  // w = 5, kx = 2: cells of 2, 2 and 1 columns; the last divides by 1 * ky.
  std::vector<uint8_t> row = {10, 20, 30, 41, 100, 12, 22, 32, 43, 50};
  blockAverage<uint8_t>(2, 2, 5, 2, row.data(), sums);
  EXPECT_EQ(row[0], (10 + 20 + 12 + 22) / 4);
  EXPECT_EQ(row[1], (30 + 41 + 32 + 43) / 4);
  EXPECT_EQ(row[2], (100 + 50) / 2);

  // w < kx: one column of cells over all w columns.
  std::vector<float> narrow = {0.25f, 0.75f, 1.0f};
  std::vector<float> sumsF;
  blockAverage<float>(8, 1, 3, 1, narrow.data(), sumsF);
  EXPECT_FLOAT_EQ(narrow[0], 2.0f / 3.0f);
}

TEST(BlockAverage, WeightedIdentityAndTransparentBlocks) {
  std::vector<uint16_t> data = {100, 200, 300, 400};
  const std::vector<uint16_t> alpha = {65535, 1, 0, 30000};
  std::vector<float> ws, wt;
  blockAverageWeighted<uint16_t>(1, 1, 4, 1, data.data(), ws, alpha.data(), wt);
  EXPECT_EQ(data[0], 100);
  // Any non-zero 16-bit alpha weighs at least 1e-5: the sample is kept.
  EXPECT_EQ(data[1], 200);
  EXPECT_EQ(data[2], 0);
  EXPECT_EQ(data[3], 400);

  std::vector<float> f = {0.3f, 0.9f, 0.2f, 0.1f};
  const std::vector<float> zero = {0, 0, 0, 0};
  blockAverageWeighted<float>(2, 2, 2, 2, f.data(), ws, zero.data(), wt);
  EXPECT_EQ(f[0], 0.0f);

  // A transparent neighbour carries no weight.
  std::vector<uint8_t> px = {200, 0};
  const std::vector<uint8_t> a = {255, 0};
  blockAverageWeighted<uint8_t>(2, 1, 2, 1, px.data(), ws, a.data(), wt);
  EXPECT_EQ(px[0], 200);
}

TEST(BlockAverage, LargeSixteenBitBlocksDoNotOverflow) {
  // 300 x 300 samples of 65535 in one block: the sum needs more than 32 bits.
  const int k = 300;
  std::vector<uint16_t> data(k * k, 65535);
  std::vector<uint64_t> sums;
  blockAverage<uint16_t>(k, k, k, k, data.data(), sums);
  EXPECT_EQ(data[0], 65535);
  std::vector<uint16_t> inter(k * k * 2, 65535);
  blockAverageInterleaved<uint16_t>(k, k, k, k, inter.data(), sums, 2);
  EXPECT_EQ(inter[0], 65535);
  EXPECT_EQ(inter[1], 65535);
}

}  // namespace
