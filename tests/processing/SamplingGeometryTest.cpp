// Source bounds, unit step lengths and the clipped bounds of a folded
// quadrilateral, against worked values and against dense point sampling.

#include "processing/resample/SamplingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::DataStorage::Detail;
using Rect = Tavro::Detail::RectT<int>;

DAffineTransform matrix(std::initializer_list<double> m) {
  DAffineTransform t;
  int i = 0;
  for (double v : m) t.m[i++] = v;
  return t;
}

TEST(SamplingGeometry, ProjectiveBoundsWorkedValues) {
  struct Row {
    DAffineTransform m;
    Rect rect, expected;
  };
  const Row rows[] = {
      {DAffineTransform(), Rect(0, 0, 64, 64), Rect(0, 0, 65, 65)},
      {DAffineTransform::scale(4, 4), Rect(0, 0, 10, 10), Rect(0, 0, 41, 41)},
      // Non-integer corners: floor and ceiling, no extra pixel.
      {matrix({1.5, 0, 0, 0, 1.5, 0, 0.3, 0.3, 1}), Rect(0, 0, 10, 10), Rect(0, 0, 16, 16)},
      // A degenerate rectangle stays a valid box through the delta.
      {DAffineTransform(), Rect(5, 5, 5, 10), Rect(5, 5, 6, 11)},
      // Perspective without folding: plain corner box.
      {matrix({1, 0, 0.001, 0, 1, 0, 0, 0, 1}), Rect(0, 0, 100, 100), Rect(0, 0, 91, 101)},
      // Translated by -20.5: the far edge at 43.5 rounds up to 44.
      {matrix({1, 0, 0, 0, 1, 0, -20.5, 0, 1}), Rect(0, 0, 64, 1), Rect(-21, 0, 44, 2)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(projectiveBounds(r.rect, Rect(0, 0, 1000, 1000), r.m, r.m.inverted()), r.expected) << r.rect;
}

TEST(SamplingGeometry, FoldedPerspectiveFallsBackOnTheClippedPart) {
  // Identity but m2 = -0.01: the rectangle (0, 0, 200, 100) folds through
  // w' = 0 at x = 100. Only the part that lands inside clip counts.
  const DAffineTransform m = matrix({1, 0, -0.01, 0, 1, 0, 0, 0, 1});
  const Rect rect(0, 0, 200, 100), clip(0, 0, 150, 150);
  const Rect b = projectiveBounds(rect, clip, m, m.inverted());
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (int i = 0; i <= 2000; ++i)
    for (int j = 0; j <= 1000; j += 10) {
      const DPoint p = m.map(i * 0.1, j * 0.1);
      if (p.x < clip.left || p.x > clip.right || p.y < clip.top || p.y > clip.bottom) continue;
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
  EXPECT_LE(b.left, std::floor(minX));
  EXPECT_LE(b.top, std::floor(minY));
  EXPECT_GE(b.right, std::ceil(maxX));
  EXPECT_GE(b.bottom, std::ceil(maxY));
  EXPECT_LE(b.right, clip.right + 1);
  EXPECT_LE(b.bottom, clip.bottom + 1);
  EXPECT_GE(b.left, clip.left);

  // Points left of x = 0 come from w' < 0 and lie above y = 0: none lands in
  // this clip, so fewer than three points give an empty result.
  const Rect none = projectiveBounds(rect, Rect(-500, 500, -400, 600), m, m.inverted());
  EXPECT_EQ(none, Rect(0, 0, 0, 0));
}

TEST(SamplingGeometry, SingularTransformsGiveBoundsThatConvertSafely) {
  const DAffineTransform nan = matrix({NAN, 0, 0, 0, 1, 0, 0, 0, 1});
  EXPECT_TRUE(projectiveBounds(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), nan, nan).isEmpty());
  const DAffineTransform huge = DAffineTransform::scale(1e300, 1e300);
  const Rect r = projectiveBounds(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), huge, huge.inverted());
  EXPECT_GT(r.right, 1 << 28);
  EXPECT_FALSE(DAffineTransform::scale(0, 1).isInvertible());
  EXPECT_FALSE(nan.isInvertible());
  EXPECT_TRUE(DAffineTransform::scale(3, 0.5).isInvertible());
}

TEST(SamplingGeometry, UnitStepLengths) {
  double lx = 0, ly = 0;
  unitStepLengths(matrix({0, 2, 0, -2, 0, 0, 5, 7, 1}), &lx, &ly);  // rotation by 90 degrees, scale 2
  EXPECT_DOUBLE_EQ(lx, 2);
  EXPECT_DOUBLE_EQ(ly, 2);
  unitStepLengths(matrix({1, 0, 0, 0, 1, 0, 0, 0, 2}), &lx, &ly);  // m8 = 2 divides
  EXPECT_DOUBLE_EQ(lx, 0.5);
  EXPECT_DOUBLE_EQ(ly, 0.5);
}

TEST(SamplingGeometry, InverseUndoesTheMapping) {
  const DAffineTransform m = matrix({0.8, 0.3, 0.0005, -0.2, 1.1, 0.0002, 13, -4, 1.05});
  const DAffineTransform inv = m.inverted();
  for (double x : {0.0, 17.5, 300.0})
    for (double y : {0.0, 42.0, 250.0}) {
      const DPoint p = m.map(x, y), q = inv.map(p.x, p.y);
      EXPECT_NEAR(q.x, x, 1e-9);
      EXPECT_NEAR(q.y, y, 1e-9);
    }
}

TEST(SamplingGeometry, DestroyTileCursorsReleasesEveryTile) {
  Tavro::DataStorage::DataChannel c(128, 64, kTypeU8);
  std::vector<Tavro::DataStorage::DataChannel::TileReadWrite> cursors;
  cursors.emplace_back(c, 0);
  cursors.emplace_back(c, 1);
  cursors[0].as<uint8_t>()[0] = 7;
  destroyTileCursors(cursors);
  EXPECT_TRUE(cursors.empty());
  EXPECT_EQ(cursors.capacity(), 0u);
  uint8_t v = 0;
  EXPECT_TRUE(c.isUniform(Tavro::Detail::RectT<int>(64, 0, 128, 64), &v));
  EXPECT_FALSE(c.isUniform(Tavro::Detail::RectT<int>(0, 0, 64, 64), &v));
}

}  // namespace
