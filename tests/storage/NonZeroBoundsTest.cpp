/*
 * Checks nonZeroBounds, which finds the smallest rectangle around a channel's non-zero elements
 * within a given area, on hand-worked cases and then against a plain loop. put writes single
 * elements through a tile's write access; model copies the channel to a flat buffer and scans it.
 * Two answers for nothing found are kept apart: an area without overlap gives Rect(), an
 * overlapping area of zeros an inverted rectangle.
 */
#include "storage/ChannelCopy.h"
#include "storage/NonZeroBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Tiles are 64 x 64 and numbered row by row. In a 100 x 80 channel, (37, 70) lies in tile 1 * 2 +
// 0 = 2, at element 37 + 64 * 6 = 421.
template <class T>
void put(DataChannel& c, int x, int y, T v) {
  DataChannel::TileReadWrite w(c, uint32_t(y / 64) * c.tilesAcross() + uint32_t(x / 64));
  w.as<T>()[(x % 64) + 64 * (y % 64)] = v;
}

// Plain loop over every element: the reference answer.
template <class T>
Rect model(const DataChannel& c, Rect r) {
  r = r.intersected(c.bounds());
  if (r.isEmpty()) return Rect();
  std::vector<T> buf(size_t(c.width()) * c.height());
  getData(c, c.bounds(), buf.data(), int32_t(c.width() * sizeof(T)));
  // Starts inverted so that the first hit sets all four edges; without a hit it stays so, which is
  // the answer expected for an area of zeros.
  Rect out(r.right, r.bottom, r.left, r.top);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (buf[size_t(y) * c.width() + x] != T(0)) {
        out.left = std::min(out.left, x);
        out.top = std::min(out.top, y);
        out.right = std::max(out.right, x + 1);
        out.bottom = std::max(out.bottom, y + 1);
      }
  return out;
}

}  // namespace

TEST(NonZeroBounds, WorkedExamples) {
  DataChannel c(100, 80, kTypeU8);
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(100, 80, 0, 0));
  EXPECT_EQ(nonZeroBounds(c, Rect(200, 0, 300, 10)), Rect());
  EXPECT_EQ(nonZeroBounds(c, Rect(5, 5, 5, 9)), Rect());
  put<uint8_t>(c, 37, 70, 1);
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(37, 70, 38, 71));
  EXPECT_EQ(nonZeroBounds(c, Rect(-10, -10, 1000, 1000)), Rect(37, 70, 38, 71));
  // The right edge is exclusive, so column 37 with the only dot is just outside.
  EXPECT_EQ(nonZeroBounds(c, Rect(0, 0, 37, 80)), Rect(37, 80, 0, 0));
  DataChannel opaque(10, 10, 3);
  EXPECT_EQ(nonZeroBounds(opaque, opaque.bounds()), Rect());
}

TEST(NonZeroBounds, UniformTilesCountWhole) {
  DataChannel c(100, 80, kTypeU16);
  const uint16_t one = 1;
  c.fill(Rect(64, 0, 100, 64), &one);
  EXPECT_TRUE(c.isTileUniform(1));
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(64, 0, 100, 64));
  // The area is cut to the channel's 80 rows, and the filled tile ends at row 64.
  EXPECT_EQ(nonZeroBounds(c, Rect(70, 10, 90, 90)), Rect(70, 10, 90, 64));
}

TEST(NonZeroBounds, FirstAndLastRowsOnly) {
  DataChannel c(200, 300, kTypeU16);
  put<uint16_t>(c, 150, 0, 3);
  put<uint16_t>(c, 20, 299, 3);
  put<uint16_t>(c, 5, 150, 3);    // found by the left scan of a middle tile row
  put<uint16_t>(c, 199, 140, 3);  // and the right scan
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(5, 0, 200, 300));
}

TEST(NonZeroBounds, FloatsCountNaNButNotNegativeZero) {
  DataChannel c(64, 64, kTypeF32);
  put<float>(c, 3, 4, -0.0f);
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(64, 64, 0, 0));
  // NaN compares unequal to zero and counts; -0.0f compares equal and does not, though its sign
  // bit is set.
  put<float>(c, 9, 10, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nonZeroBounds(c, c.bounds()), Rect(9, 10, 10, 11));
  DataChannel d(70, 70, kTypeF64);
  put<double>(d, 66, 1, 0.5);
  EXPECT_EQ(nonZeroBounds(d, d.bounds()), Rect(66, 1, 67, 2));
}

TEST(NonZeroBounds, AgreesWithAPlainLoop) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    DataChannel c(int(rng() % 300 + 1), int(rng() % 300 + 1), kTypeU8);
    const int dots = int(rng() % 5);
    for (int k = 0; k < dots; ++k) put<uint8_t>(c, int(rng() % c.width()), int(rng() % c.height()), 1);
    if (rng() % 3 == 0) {
      const uint8_t v = 2;
      const int x = int(rng() % c.width()), y = int(rng() % c.height());
      c.fill(Rect(x, y, x + int(rng() % 140), y + int(rng() % 140)), &v);
    }
    // Corners from -10 to 309 and sizes from 0 to 329 also give empty areas and areas partly or
    // wholly outside.
    const int l = int(rng() % 320) - 10, t = int(rng() % 320) - 10;
    const Rect r(l, t, l + int(rng() % 330), t + int(rng() % 330));
    ASSERT_EQ(nonZeroBounds(c, r), model<uint8_t>(c, r)) << round << " " << r;
    ASSERT_EQ(nonZeroBounds(c, c.bounds()), model<uint8_t>(c, c.bounds())) << round;
  }
}
