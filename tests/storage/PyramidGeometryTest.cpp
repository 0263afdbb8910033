/*
 * Checks the arithmetic for level counts, halved sides, the level chosen for a scale, and
 * transaction numbers.
 */
#include "storage/PyramidGeometry.h"

#include <gtest/gtest.h>

using namespace Tavro::DataStorage;

namespace {

TEST(PyramidGeometry, LevelCounts) {
  // Sides halve until both are at most 64, so 129 gives 129, 65, 33 and three levels; only 0 x 0
  // has none.
  struct Row {
    int w, h, levels;
  } rows[] = {{64, 64, 1}, {65, 10, 2}, {100, 70, 2}, {1000, 800, 5}, {4000, 3000, 7}, {0, 0, 0},
              {0, 50, 1},  {1, 1, 1},   {128, 1, 2},  {129, 1, 3},    {4096, 3000, 7}};
  for (const Row& r : rows) EXPECT_EQ(levelCountFor(r.w, r.h), r.levels) << r.w << "x" << r.h;
}

TEST(PyramidGeometry, HalvingRule) {
  int w = 1000, h = 800;
  // Odd sides round up: 125 becomes 63.
  const int want[][2] = {{500, 400}, {250, 200}, {125, 100}, {63, 50}};
  for (auto& s : want) {
    w = halvedSide(w);
    h = halvedSide(h);
    EXPECT_EQ(w, s[0]);
    EXPECT_EQ(h, s[1]);
  }
  EXPECT_EQ(halvedSide(1), 1);
}

TEST(PyramidGeometry, LevelForScaleWithEpsilon) {
  struct Row {
    double scale;
    int level;
    double rest;
  } rows[] = {{0.3, 1, 0.6}, {0.25, 2, 1.0}, {0.2499999, 2, 0.9999996}, {0.01, 4, 0.16},
              {2.0, 0, 2.0}, {1.0, 0, 1.0},  {0.9999995, 0, 0.9999995}, {0.5, 1, 1.0}};
  for (const Row& r : rows) {
    // The call rewrites s to the scale left over at the chosen level. With five levels, 0.01 stops
    // at level 4 and leaves 0.01 x 16 = 0.16.
    double s = r.scale;
    EXPECT_EQ(levelForScale(5, s), r.level) << r.scale;
    EXPECT_NEAR(s, r.rest, 1e-12) << r.scale;
  }
  double s = 0.3;
  EXPECT_EQ(levelForScale(0, s), 0);
  EXPECT_EQ(s, 0.3);
}

TEST(PyramidGeometry, TransactionNumbersSkipZero) {
  Detail::setTransactionCounter(41);
  EXPECT_EQ(nextTransaction(), 42u);
  EXPECT_EQ(nextTransaction(), 43u);
  // The counter wraps to 0 after 0xFFFFFFFF, and 0 is passed over.
  Detail::setTransactionCounter(0xFFFFFFFEu);
  EXPECT_EQ(nextTransaction(), 0xFFFFFFFFu);
  EXPECT_EQ(nextTransaction(), 1u);
}

}  // namespace
