/*
 * Checks three ways to resample a channel: halving by average, halving by picking one sample, and
 * copying at any scale. Each call takes a destination and a source rectangle and works tile by
 * tile, so the tests use sizes that cross tiles or end on odd edges. A false return means that the
 * arguments were refused or the progress object was cancelled.
 */
#include "storage/Reduction.h"

#include "core/ProgressData.h"

#include "tests/storage/ChannelSamples.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

using Tavro::Test::at;
using Tavro::Test::put;

namespace {

TEST(Reduction, EightBitBlocksAndPairs) {
  // The four samples are summed with 2 added before the shift, so a half rounds up: 0, 0, 1, 1
  // gives 4 >> 2 = 1, while 0, 0, 0, 1 gives 3 >> 2 = 0.
  struct Row {
    uint8_t tl, tr, bl, br, want;
  } rows[] = {{1, 2, 3, 4, 3}, {0, 0, 0, 1, 0}, {255, 255, 255, 254, 255}, {0, 0, 1, 1, 1}};
  for (const Row& r : rows) {
    DataChannel s(2, 2, kTypeU8), d(1, 1, kTypeU8);
    put<uint8_t>(s, 0, 0, r.tl);
    put<uint8_t>(s, 1, 0, r.tr);
    put<uint8_t>(s, 0, 1, r.bl);
    put<uint8_t>(s, 1, 1, r.br);
    ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 1, 1), Rect(0, 0, 2, 2)));
    EXPECT_EQ(at<uint8_t>(d, 0, 0), r.want) << int(r.tl) << "," << int(r.tr) << "," << int(r.bl) << "," << int(r.br);
  }
  // A pair 1, 2 gives 2 (last column of an odd-wide rectangle).
  DataChannel s(1, 2, kTypeU8), d(1, 1, kTypeU8);
  put<uint8_t>(s, 0, 0, 1);
  put<uint8_t>(s, 0, 1, 2);
  ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 1, 1), Rect(0, 0, 1, 2)));
  EXPECT_EQ(at<uint8_t>(d, 0, 0), 2);
}

TEST(Reduction, OddRectangleEdges) {
  DataChannel s(5, 3, kTypeU16), d(3, 2, kTypeU16);
  // Each sample encodes its own position, so a wrong neighbour changes the result. The first block
  // gives 2022 >> 2 = 505.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) put<uint16_t>(s, x, y, uint16_t(1000 * y + 10 * x));
  // Odd sides round up, so 5 x 3 needs a destination of 3 x 2, and the last row and column have no
  // partner.
  ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 3, 2), Rect(0, 0, 5, 3)));
  auto sv = [&](int x, int y) { return uint32_t(1000 * y + 10 * x); };
  EXPECT_EQ(at<uint16_t>(d, 0, 0), (sv(0, 0) + sv(1, 0) + sv(0, 1) + sv(1, 1) + 2) >> 2);
  EXPECT_EQ(at<uint16_t>(d, 2, 0), (sv(4, 0) + sv(4, 1) + 1) >> 1);  // right column: rows paired
  EXPECT_EQ(at<uint16_t>(d, 1, 1), (sv(2, 2) + sv(3, 2) + 1) >> 1);  // bottom row: columns paired
  EXPECT_EQ(at<uint16_t>(d, 2, 1), sv(4, 2));                        // corner copied
}

TEST(Reduction, FloatAverageInPartOrder) {
  DataChannel s(2, 2, kTypeF32), d(1, 1, kTypeF32);
  const float v[4] = {0.1f, 0.7f, 0.3f, 1e-8f};
  put(s, 0, 0, v[0]);
  put(s, 1, 0, v[1]);
  put(s, 0, 1, v[2]);
  put(s, 1, 1, v[3]);
  ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 1, 1), Rect(0, 0, 2, 2)));
  // Float addition depends on order, and the check is for exact equality. The volatile variable
  // forces every partial sum to be rounded to float and keeps the additions in this order: top
  // left, top right, bottom left, bottom right.
  volatile float sum = v[0] + v[1];
  sum = sum + v[2];
  sum = sum + v[3];
  EXPECT_EQ(at<float>(d, 0, 0), sum * 0.25f);
}

TEST(Reduction, RefusesMismatchedRectangleAndType) {
  DataChannel s(5, 5, kTypeU8), d(3, 3, kTypeU8);
  put<uint8_t>(s, 0, 0, 9);
  // A side of 5 halves to 3, so a 2 x 2 destination does not fit. The 9 in the source shows that
  // nothing was written before the refusal.
  EXPECT_FALSE(Detail::reduceHalf(d, s, Rect(0, 0, 2, 2), Rect(0, 0, 5, 5)));
  EXPECT_EQ(at<uint8_t>(d, 0, 0), 0);
  DataChannel u(4, 4, 3), ud(2, 2, 3);
  EXPECT_FALSE(Detail::reduceHalf(ud, u, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4)));
  EXPECT_FALSE(copyScaled(ud, u, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4)));
}

TEST(Reduction, PickRule) {
  // 16-bit: always the top-right element.
  DataChannel s(2, 2, kTypeU16), d(1, 1, kTypeU16);
  put<uint16_t>(s, 0, 0, 11);
  put<uint16_t>(s, 1, 0, 22);
  put<uint16_t>(s, 0, 1, 33);
  put<uint16_t>(s, 1, 1, 44);
  // A 16-bit value shifted right by 16 is 0, and 0 ^ 1 = 1 is the index of the top-right sample.
  ASSERT_TRUE(Detail::reduceHalfPick(d, s, Rect(0, 0, 1, 1), Rect(0, 0, 2, 2)));
  EXPECT_EQ(at<uint16_t>(d, 0, 0), 22);
  // Float top-left in [65536, 131072), others 0: ((t >> 16) & 3) ^ 1 = 0.
  DataChannel f(2, 2, kTypeF32), fd(1, 1, kTypeF32);
  // 70000 >> 16 is 1, which turns the index into 0. The fraction .5 shows that the sample is
  // copied as it is, and the integer form is used only to choose.
  put(f, 0, 0, 70000.5f);
  ASSERT_TRUE(Detail::reduceHalfPick(fd, f, Rect(0, 0, 1, 1), Rect(0, 0, 2, 2)));
  EXPECT_EQ(at<float>(fd, 0, 0), 70000.5f);
}

TEST(Reduction, UniformSourceTileGivesUniformQuarter) {
  DataChannel s(128, 128, kTypeU8), d(64, 64, kTypeU8);
  uint8_t seven = 7;
  // Only the first 64 x 64 tile is filled; the others keep their initial 0. Halving has to give
  // one uniform 32 x 32 quarter inside a single destination tile.
  s.fill(Rect(0, 0, 64, 64), &seven);
  ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 64, 64), Rect(0, 0, 128, 128)));
  uint8_t v = 0;
  EXPECT_TRUE(d.isUniform(Rect(0, 0, 32, 32), &v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(d.isUniform(Rect(32, 0, 64, 64), &v));
  EXPECT_EQ(v, 0);
}

TEST(Reduction, RandomAgainstModelAcrossTiles) {
  // The fixed seed gives the same samples on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  DataChannel s(301, 157, kTypeU8), d(151, 79, kTypeU8);
  std::vector<uint8_t> m(301 * 157);
  for (int y = 0; y < 157; ++y)
    for (int x = 0; x < 301; ++x) put<uint8_t>(s, x, y, m[y * 301 + x] = uint8_t(rng()));
  ASSERT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 151, 79), Rect(0, 0, 301, 157)));
  for (int y = 0; y < 79; ++y)
    for (int x = 0; x < 151; ++x) {
      uint32_t sum = 0, n = 0;
      int xs[2] = {2 * x, 2 * x + 1}, ys[2] = {2 * y, 2 * y + 1};
      for (int yy : ys)
        for (int xx : xs)
          if (xx < 301 && yy < 157) sum += m[yy * 301 + xx], ++n;
      // The count of samples inside the source selects the rounding. At x = 150 the columns are
      // 300 and 301, and 301 is outside, so two samples remain, or one in the corner.
      const uint32_t want = n == 4 ? (sum + 2) >> 2 : n == 2 ? (sum + 1) >> 1 : sum;
      ASSERT_EQ(at<uint8_t>(d, x, y), want) << x << "," << y;
    }
}

TEST(Reduction, ScaledCopyPositions) {
  // 3 elements into 2: fx = 1.5, destination 0 takes 0, destination 1 takes 2.
  DataChannel s(3, 1, kTypeU8), d(2, 1, kTypeU8);
  for (int x = 0; x < 3; ++x) put<uint8_t>(s, x, 0, uint8_t(10 + x));
  // The positions match the centre of each destination element, rounded down: 0.5 x 1.5 = 0.75
  // takes 0 and 1.5 x 1.5 = 2.25 takes 2.
  ASSERT_TRUE(copyScaled(d, s, Rect(0, 0, 2, 1), Rect(0, 0, 3, 1)));
  EXPECT_EQ(at<uint8_t>(d, 0, 0), 10);
  EXPECT_EQ(at<uint8_t>(d, 1, 0), 12);
  // Enlarge by 2: 2k and 2k + 1 take k. Reduce by 2: k takes 2k + 1.
  DataChannel e(6, 1, kTypeU8);
  ASSERT_TRUE(copyScaled(e, s, Rect(0, 0, 6, 1), Rect(0, 0, 3, 1)));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(at<uint8_t>(e, x, 0), 10 + x / 2);
  DataChannel h(3, 1, kTypeU8);
  // The source is now 10, 10, 11, 11, 12, 12, and taking elements 1, 3 and 5 restores the first
  // row.
  ASSERT_TRUE(copyScaled(h, e, Rect(0, 0, 3, 1), Rect(0, 0, 6, 1)));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(at<uint8_t>(h, x, 0), 10 + x);
}

TEST(Reduction, ScaledCopyLeavesOutsideSourceUntouched) {
  DataChannel s(4, 4, kTypeU8), d(8, 8, kTypeU8);
  uint8_t one = 1, nine = 9;
  s.fill(s.bounds(), &one);
  d.fill(d.bounds(), &nine);
  // The source rectangle reaches 4 past the channel on the right.
  ASSERT_TRUE(copyScaled(d, s, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8)));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(at<uint8_t>(d, x, 3), x < 4 ? 1 : 9) << x;
}

TEST(Reduction, ScaledCopyLargeDestinationUsesWidePositions) {
  // (T.right - D0.left) x S0 width overflows 32 bits here.
  DataChannel s(70000, 1, kTypeU8), d(70000, 1, kTypeU8);
  put<uint8_t>(s, 69999, 0, 200);
  // 70000 x 70000 is 4900000000, above the 32-bit limit of 4294967295. Only the last sample is
  // set, so a wrapped position would miss it.
  ASSERT_TRUE(copyScaled(d, s, Rect(0, 0, 70000, 1), Rect(0, 0, 70000, 1)));
  EXPECT_EQ(at<uint8_t>(d, 69999, 0), 200);
  EXPECT_EQ(at<uint8_t>(d, 69998, 0), 0);
}

TEST(Reduction, CancelledProgressStopsAfterFirstTile) {
  // The destinations are wider than one 64-sample tile, so work is still left when the
  // cancellation is noticed.
  DataChannel s(256, 64, kTypeU8), d(128, 32, kTypeU8), e(256, 64, kTypeU8);
  ProgressData p;
  p.cancel();
  EXPECT_FALSE(Detail::reduceHalf(d, s, Rect(0, 0, 128, 32), Rect(0, 0, 256, 64), &p));
  EXPECT_FALSE(copyScaled(e, s, Rect(0, 0, 256, 64), Rect(0, 0, 256, 64), &p));
  ProgressData q;
  EXPECT_TRUE(Detail::reduceHalf(d, s, Rect(0, 0, 128, 32), Rect(0, 0, 256, 64), &q));
  // A finished call leaves the progress object at the depth it had before.
  EXPECT_EQ(q.depth(), 0u);
}

}  // namespace
