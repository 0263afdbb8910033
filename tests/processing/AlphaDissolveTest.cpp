/*
 * Checks an operator that turns an alpha plane into a plane of only zero or full samples, by
 * comparing each alpha, scaled by the opacity, with a pseudo-random threshold. The threshold is a
 * pure function of seed, tile, rows left and column, so the tests recompute it and predict single
 * samples. Unlike a mode-driven operator, process here is called straight after setOpacity,
 * without classify.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "OpsMessages.h"
#include "processing/ops/AlphaDissolve.h"
#include "processing/ops/AlphaDissolveOp.h"

using namespace Tavro::DataStorage;
using DissolveRule::threshold;
using Dissolve88 = DataProcessing_alpha_dissolve<kTypeU8, kTypeU8>;

// The arguments are the seed, the tile, the rows left counting the current one, and the column.
// Results are on the 16-bit scale, and the first three serve as the limits in the worked rows
// below.
TEST(AlphaDissolve, ThresholdsWorkedValues) {
  EXPECT_EQ(threshold(1, 0, 1, 0), 55198);
  EXPECT_EQ(threshold(1, 0, 1, 1), 21972);
  EXPECT_EQ(threshold(1, 0, 1, 2), 38710);
  EXPECT_EQ(threshold(7, 0, 1, 0), 29260);
  EXPECT_EQ(threshold(1, 5, 64, 10), 27368);
}

TEST(AlphaDissolve, FactorySeedAndOpacity) {
  {
    OpsTest::DsMessages log;
    EXPECT_FALSE(createAlphaDissolve(kTypeU8, kTypeF64, 9));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages()[0], "( -1, -4 ) unsupported parameters type\n");
  }
  auto zero = createAlphaDissolve(kTypeU8, kTypeU8, 0);
  auto one = createAlphaDissolve(kTypeU8, kTypeU8, 1);
  auto seven = createAlphaDissolve(kTypeU8, kTypeU8, 7);
  // Seed 0 is replaced by 1, while other seeds such as 7 are kept.
  EXPECT_EQ(static_cast<Dissolve88*>(zero.get())->seed(), 1u);
  EXPECT_EQ(static_cast<Dissolve88*>(seven.get())->seed(), 7u);
  EXPECT_EQ(zero->opacity, 0.0f);
  // Working opacity zero until set: trivial, every tile one value of 0.
  EXPECT_TRUE(zero->isTrivial());
  EXPECT_EQ(zero->classify(nullptr), -1);
  EXPECT_EQ(zero->argType(0), -1);
  EXPECT_EQ(zero->argType(2), 0);

  DataProcessing_alpha_dissolve<kTypeU8, kTypeU8> a8;
  DataProcessing_alpha_dissolve<kTypeU8, kTypeU16> a16;
  DataProcessing_alpha_dissolve<kTypeU8, kTypeF32> af;
  // The working opacity is held in the type of the alpha input. 0.001 * 255 = 0.255 rounds to 0
  // and makes the 8-bit operator trivial, while 0.001 * 65535 = 65.5 gives 66 and float keeps the
  // value itself.
  a8.setOpacity(0.001f);
  a16.setOpacity(0.001f);
  af.setOpacity(0.001f);
  EXPECT_EQ(a8.working(), 0);
  EXPECT_EQ(a16.working(), 66);
  EXPECT_EQ(af.working(), 0.001f);
  EXPECT_TRUE(a8.isTrivial());
  EXPECT_FALSE(a16.isTrivial());
  af.setOpacity(2.0f);
  EXPECT_EQ(af.working(), 1.0f);
  EXPECT_FALSE(af.isTrivial());
}

// 1 means the input alone settles the tile: zero alpha at any of the non-zero opacities, or full
// alpha at opacity 1. Full alpha at 0.5 gives 0, because the scaled alpha then has to meet each
// threshold. Opacity 0 answers -1 whatever the input, even null.
TEST(AlphaDissolve, Classify) {
  DataProcessing_alpha_dissolve<kTypeU16, kTypeU8> op;
  const std::uint8_t z = 0, full = 255, mid = 128;
  op.setOpacity(1.0f);
  EXPECT_EQ(op.classify(&z), 1);
  EXPECT_EQ(op.classify(&full), 1);
  EXPECT_EQ(op.classify(&mid), 0);
  EXPECT_EQ(op.classify(nullptr), 0);
  op.setOpacity(0.5f);
  EXPECT_EQ(op.classify(&full), 0);
  EXPECT_EQ(op.classify(&z), 1);
  op.setOpacity(0.0f);
  EXPECT_EQ(op.classify(&mid), -1);
  EXPECT_EQ(op.classify(nullptr), -1);
}

// Seed 1, tile 0, one row (R = 1), full opacity: the thresholds 55198,
// 21972 and 38710 for every destination type.
template <int T0, int T1>
void firstThree(const Sample<T1> (&row)[3], double want) {
  DataProcessing_alpha_dissolve<T0, T1> op;
  op.setOpacity(1.0f);
  Sample<T0> d[3];
  const int e[2] = {3, 1};
  op.process(d, row, e, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(double(d[i]), want) << T0 << " " << T1 << " " << i;
}

TEST(AlphaDissolve, WorkedRows) {
  // 8-bit alpha is widened by 257 before the comparison: 215 * 257 = 55255 reaches 55198, but 214
  // * 257 = 54998 does not.
  firstThree<kTypeU8, kTypeU8>({215, 86, 151}, 255);
  firstThree<kTypeU8, kTypeU8>({214, 85, 150}, 0);
  firstThree<kTypeU16, kTypeU8>({215, 86, 151}, 65535);
  firstThree<kTypeF32, kTypeU8>({215, 86, 151}, 1.0);
  firstThree<kTypeF32, kTypeU8>({214, 85, 150}, 0.0);
  // A 16-bit alpha equal to its threshold is already covered and one less is not, so the
  // comparison is greater or equal.
  firstThree<kTypeU8, kTypeU16>({55198, 21972, 38710}, 255);
  firstThree<kTypeU8, kTypeU16>({55197, 21971, 38709}, 0);
  firstThree<kTypeU16, kTypeU16>({55198, 21972, 38710}, 65535);
  // A float alpha above 1 saturates to full coverage.
  firstThree<kTypeU8, kTypeF32>({1.5f, 1.5f, 1.5f}, 255);
  firstThree<kTypeU8, kTypeF32>({0.0f, -0.0f, -1.0f}, 0);
}

TEST(AlphaDissolve, PatternDependsOnTileAndIsRepeatable) {
  DataProcessing_alpha_dissolve<kTypeU8, kTypeU8> op;
  op.setOpacity(0.5f);
  std::uint8_t s[64 * 64];
  std::memset(s, 200, sizeof s);
  std::uint8_t d0[64 * 64], d1[64 * 64], again[64 * 64];
  const int run[2] = {4096, 1};
  op.process(d0, s, run, 0);
  op.process(d1, s, run, 1);
  // Tile 0 is run again after tile 1 to show that no generator state carries over between calls.
  op.process(again, s, run, 0);
  EXPECT_NE(std::memcmp(d0, d1, sizeof d0), 0);
  EXPECT_EQ(std::memcmp(d0, again, sizeof d0), 0);
  // 200 at opacity 128: a' = 100, A16 = 25700; every element follows it.
  for (int i = 0; i < 4096; ++i) {
    const bool on = 25700 >= threshold(1, 0, 1, std::uint32_t(i));
    ASSERT_EQ(d0[i], on ? 255 : 0) << i;
  }
  // An 8-bit 128 at working opacity 128: a' = 64, A16 = 16448.
  std::uint8_t one[1] = {128}, out[1];
  const int e[2] = {1, 1};
  op.process(out, one, e, 3);
  EXPECT_EQ(out[0], 16448 >= threshold(1, 3, 1, 0) ? 255 : 0);
  // Row by row for a narrower area: R counts down from the height.
  std::uint8_t rows[64 * 2];
  const int two[2] = {5, 2};
  // The upper of the two rows uses R = 2 and the lower one R = 1, so the pattern of a row depends
  // on how many rows follow it, not on its distance from the top.
  op.process(rows, s, two, 2);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(rows[x], 25700 >= threshold(1, 2, 2, x) ? 255 : 0);
    EXPECT_EQ(rows[64 + x], 25700 >= threshold(1, 2, 1, x) ? 255 : 0);
  }
}

TEST(AlphaDissolve, ZeroAlphaIsZeroFullAlphaIsFull) {
  DataProcessing_alpha_dissolve<kTypeU16, kTypeU8> op;
  op.setOpacity(1.0f);
  std::uint8_t s[4096];
  std::uint16_t d[4096];
  const int run[2] = {4096, 1};
  for (std::uint8_t v : {std::uint8_t(0), std::uint8_t(255)}) {
    // Zero alpha stays off only if no threshold is 0, and full alpha stays on only if none exceeds
    // 65535. This holds over 4096 columns of three tiles.
    std::memset(s, v, sizeof s);
    for (int tile = 0; tile < 3; ++tile) {
      op.process(d, s, run, tile);
      for (int i = 0; i < 4096; ++i) ASSERT_EQ(d[i], v ? 65535 : 0);
    }
  }
}
