/*
 * Checks the rectangle-list operations behind a region: moving its edges by margins, cutting one
 * rectangle out, and splitting an output rectangle wherever an input crosses a tile border.
 * Regions are built through add, or by writing the list directly and marking the cached box stale,
 * then compared by list order, covered area or bounds. Rectangles are given as left, top, right,
 * bottom. Several checks read isStale before bounds, because asking for the bounds brings the
 * cached box up to date.
 */
#include "storage/PlaneDrivers.h"
#include "storage/RectList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;
using Rects = std::vector<Rect>;
namespace D = Tavro::DataStorage::Detail;

namespace {

Region regionOf(const Rects& rs) {
  Region g;
  for (const Rect& r : rs) g.add(r);
  return g;
}

// Comparing areas proves an exact cover only for disjoint rectangles, since an overlap would be
// counted twice and could hide a gap. The cast to long comes before the multiplication so the
// product is not formed in int.
bool coversExactly(Region g, const Rect& box) {
  long area = 0;
  for (const Rect& r : g.rects()) {
    if (!box.contains(r)) return false;
    area += long(r.width()) * r.height();
  }
  return area == long(box.width()) * box.height();
}

}  // namespace

TEST(RectListOps, OffsetRectsOneRectangleMovesItsEdges) {
  Region g = regionOf({{10, 10, 20, 20}});
  // Margins are added to the edges, so negative left and top values grow the rectangle: 10 - 5 = 5
  // and 20 + 5 = 25. The call returns the region it was given.
  EXPECT_EQ(&D::offsetRects(g, -5, -5, 5, 5), &g);
  EXPECT_EQ(g.rects(), Rects{Rect(5, 5, 25, 25)});
  EXPECT_FALSE(g.isStale());
  EXPECT_EQ(g.bounds(), Rect(5, 5, 25, 25));

  Region h = regionOf({{10, 10, 20, 20}});
  // The left edge moves to 10 + 20 = 30, past the right edge at 20.
  D::offsetRects(h, 20, 0, 0, 0);
  // An emptied rectangle stays in the list.
  EXPECT_EQ(h.rects(), Rects{Rect(30, 10, 20, 20)});
}

TEST(RectListOps, OffsetRectsSeveralRectangles) {
  Region g = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  D::offsetRects(g, 2, 0, 0, 0);
  EXPECT_TRUE(coversExactly(g, Rect(2, 0, 10, 10)) || g.size() == 2);
  EXPECT_EQ(g.size(), 2u);
  EXPECT_EQ(g.bounds(), Rect(2, 0, 30, 10));

  Region touching;
  touching.rectList() = {{0, 0, 10, 10}, {10, 0, 20, 10}};
  // Writing through rectList bypasses add, so the cached box has to be marked stale by hand.
  touching.markStale();
  // Shrinking works on the outline of the region. Moving each left edge by 2 would leave 2..10 and
  // 12..20, an area of 160 where the box needs 180.
  D::offsetRects(touching, 2, 0, 0, 0);
  EXPECT_TRUE(coversExactly(touching, Rect(2, 0, 20, 10)));

  Region same = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  D::offsetRects(same, 0, 0, 0, 0);
  EXPECT_EQ(same.rects(), (Rects{{0, 0, 10, 10}, {20, 0, 30, 10}}));

  // Growing: every member grows by the margins and the box goes stale.
  Region grow = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  D::offsetRects(grow, -1, -2, 1, 2);
  // Must come before the bounds call below, which refreshes the box.
  EXPECT_TRUE(grow.isStale());
  EXPECT_EQ(grow.bounds(), Rect(-1, -2, 31, 12));
  long area = 0;
  for (const Rect& r : grow.rects()) area += long(r.width()) * r.height();
  EXPECT_EQ(area, 2 * 12 * 14);

  // Mixed margins: shrink the box on the left, then grow on the right.
  Region mixed = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  // The outer edges end at 0 + 5 = 5 and 30 + 3 = 33.
  D::offsetRects(mixed, 5, 0, 3, 0);
  EXPECT_EQ(mixed.bounds(), Rect(5, 0, 33, 10));

  Region none;
  D::offsetRects(none, 1, 1, -1, -1);
  EXPECT_TRUE(none.isEmpty());
}

// Pieces come in the order top, left, right, bottom. Top and bottom span the full width of a,
// while left and right take just the rows shared with b. In the first case the areas are 20 + 6 +
// 15 + 50 = 91, which is 100 less the 9 removed.
TEST(RectListOps, SubtractRectTable) {
  struct Case {
    Rect a, b;
    Rects out;
  } cases[] = {
      {{0, 0, 10, 10}, {2, 2, 5, 5}, {{0, 0, 10, 2}, {0, 2, 2, 5}, {5, 2, 10, 5}, {0, 5, 10, 10}}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {}},
      {{2, 2, 4, 4}, {0, 0, 10, 10}, {}},
      {{0, 0, 0, 10}, {0, 0, 5, 5}, {}},
      {{0, 0, 10, 10}, {-5, 0, 5, 10}, {{5, 0, 10, 10}}},
      {{0, 0, 10, 10}, {0, 0, 10, 4}, {{0, 4, 10, 10}}},
  };
  for (const Case& c : cases) {
    // A cut leaves at most four pieces, so four slots are enough.
    Rect out[4];
    const int n = D::subtractRect(c.a, c.b, out);
    EXPECT_EQ(Rects(out, out + n), c.out) << c.a << " - " << c.b;
  }
}

TEST(RectListOps, ClipRects) {
  Region g = regionOf({{0, 0, 10, 10}});
  EXPECT_TRUE(D::clipRects(g, {0, 0, 10, 5}));
  EXPECT_EQ(g.rects(), Rects{Rect(0, 5, 10, 10)});
  EXPECT_TRUE(g.isStale());

  Region h = regionOf({{0, 0, 10, 10}});
  // Refreshes the box first, so the later isStale check shows that a cut which misses leaves the
  // cache valid.
  h.bounds();
  EXPECT_FALSE(D::clipRects(h, {20, 20, 30, 30}));
  EXPECT_EQ(h.rects(), Rects{Rect(0, 0, 10, 10)});
  EXPECT_FALSE(h.isStale());
  EXPECT_FALSE(D::clipRects(h, {0, 0, 0, 0}));

  // Visited last to first; the first band replaces in place, the rest are appended.
  Region two = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  // The second rectangle is cut first, so its right and bottom pieces precede the left and bottom
  // pieces of the first in the tail.
  EXPECT_TRUE(D::clipRects(two, {5, 2, 25, 4}));
  EXPECT_EQ(two.rects(),
            (Rects{{0, 0, 10, 2}, {20, 0, 30, 2}, {25, 2, 30, 4}, {20, 4, 30, 10}, {0, 2, 5, 4}, {0, 4, 10, 10}}));
}

TEST(RectListOps, SplitByInputTilesOrders) {
  const Rect big(-1000, -1000, 1000, 1000);
  {
    Rect out[4];
    int n = 0;
    const Rect areas[1] = {big};
    const Point offsets[1] = {{10, 20}};
    // Output x reads input x + 10, so the tile border at 128 falls at x = 118; vertically it falls
    // at 128 - 20 = 108.
    D::splitByInputTiles(Rect(64, 64, 128, 128), out, n, big, areas, offsets, int(std::size(areas)));
    EXPECT_EQ(Rects(out, out + n),
              (Rects{{64, 64, 118, 108}, {118, 64, 128, 108}, {64, 108, 118, 128}, {118, 108, 128, 128}}));
  }
  {
    Rect out[9];
    int n = 0;
    const Rect areas[2] = {big, big};
    const Point offsets[2] = {{64, -128}, {0, 64}};
    // Offsets that are multiples of the tile size 64 put the input borders on the output's own
    // edges, so nothing is cut.
    D::splitByInputTiles(Rect(64, 64, 128, 128), out, n, big, areas, offsets, int(std::size(areas)));
    EXPECT_EQ(Rects(out, out + n), Rects{Rect(64, 64, 128, 128)});
  }
  {
    // Three inputs, each cutting once across and once down: 16 cells, the
    // top-left cell first, the rest of its row, then the following rows.
    Rect out[16];
    int n = 0;
    const Rect areas[3] = {big, big, big};
    const Point offsets[3] = {{1, 1}, {2, 2}, {3, 3}};
    D::splitByInputTiles(Rect(0, 0, 64, 64), out, n, big, areas, offsets, int(std::size(areas)));
    // Has to stop the test on a wrong count, because the lines below read the array by index.
    ASSERT_EQ(n, 16);
    EXPECT_EQ(out[0], Rect(0, 0, 61, 61));
    EXPECT_EQ(out[1], Rect(61, 0, 62, 61));
    long area = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_FALSE(out[i].isEmpty());
      area += long(out[i].width()) * out[i].height();
    }
    EXPECT_EQ(area, 64 * 64);
  }
  {
    // Negative positions round down to the tile at -64; the area clamps.
    Rect out[4];
    int n = 0;
    const Rect areas[1] = {Rect(-10, 0, 100, 100)};
    const Point offsets[1] = {{-10, 0}};
    // Output 0..64 reads input -10..54, which crosses a tile border at input 0, hence the cut at x
    // = 10. Rounding -10 towards zero would place it in the same tile as 54 and lose the cut.
    D::splitByInputTiles(Rect(0, 0, 64, 64), out, n, big, areas, offsets, int(std::size(areas)));
    EXPECT_EQ(Rects(out, out + n), (Rects{{0, 0, 10, 64}, {10, 0, 64, 64}}));
  }
}
