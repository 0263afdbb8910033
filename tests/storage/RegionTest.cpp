/*
 * Checks the rectangle sets that describe changed areas, and the per-channel collection built on
 * them. A region keeps its members disjoint by merging or cutting on every add, and its bounds
 * follow the members. The list helpers cut and move members directly. The channel collection pairs
 * a mask with a few regions: the mask says which channels are marked, colour channels share one
 * region, and a bit is dropped when its region becomes empty.
 */
#include "storage/ChannelRegions.h"
#include "storage/RectList.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

using Tavro::DataStorage::ChannelRegions;
using Tavro::Detail::Region;
using Rect = Tavro::Detail::RectT<int>;
using Rects = std::vector<Rect>;

namespace {

// Goes through add, so the members may already be merged or split and need not equal the list
// given.
Region regionOf(const Rects& rs) {
  Region r;
  for (const Rect& x : rs) r.add(x);
  return r;
}

// Members are disjoint and cover exactly the union of what was added.
void expectCovers(const Region& r, const Rects& added, const Rect& area) {
  for (size_t i = 0; i < r.rects().size(); ++i)
    for (size_t j = i + 1; j < r.rects().size(); ++j)
      EXPECT_FALSE(r.rects()[i].intersects(r.rects()[j])) << r.rects()[i] << r.rects()[j];
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const Rect px(x, y, x + 1, y + 1);
      bool inAdded = false, inRegion = false;
      for (const Rect& a : added) inAdded |= a.contains(px);
      for (const Rect& m : r) inRegion |= m.contains(px);
      ASSERT_EQ(inAdded, inRegion) << x << "," << y;
    }
}

}  // namespace

TEST(Region, AddMergesAndSplits) {
  struct Case {
    Rects start;
    Rect add;
    bool changed;
    Rects after;
  };
  // Neighbours that share a full edge merge, and a larger rectangle replaces what it covers. On
  // partial overlap the old member stays whole and the new one is cut around it: a top strip, then
  // the part on the left. A covered or empty rectangle returns false.
  const Case cases[] = {
      {{{0, 0, 64, 64}}, {64, 0, 128, 64}, true, {{0, 0, 128, 64}}},
      {{{0, 0, 128, 64}}, {0, 64, 128, 128}, true, {{0, 0, 128, 128}}},
      {{{0, 0, 100, 100}}, {10, 10, 20, 20}, false, {{0, 0, 100, 100}}},
      {{{25, 25, 75, 75}}, {0, 0, 100, 100}, true, {{0, 0, 100, 100}}},
      {{{50, 50, 150, 150}}, {0, 0, 100, 100}, true, {{50, 50, 150, 150}, {0, 0, 100, 50}, {0, 50, 50, 100}}},
      {{}, {5, 5, 5, 9}, false, {}},
  };
  for (const Case& c : cases) {
    Region r = regionOf(c.start);
    EXPECT_EQ(r.add(c.add), c.changed) << c.add;
    EXPECT_EQ(r.rects(), c.after) << c.add;
  }
}

TEST(Region, ManyAdditionsStayDisjointAndExact) {
  const Rects added = {{3, 3, 20, 9}, {10, 0, 14, 30}, {0, 25, 40, 28}, {12, 5, 13, 6}, {30, 0, 31, 40}, {1, 1, 39, 2}};
  Region r = regionOf(added);
  // The area is 2 wider and higher than the bounds of 40, so an overshoot would show.
  expectCovers(r, added, {0, 0, 42, 42});
  EXPECT_EQ(r.bounds(), Rect(0, 0, 40, 40));
}

TEST(Region, IntersectAndAssign) {
  Region r = regionOf({{0, 0, 64, 64}, {100, 100, 200, 200}});
  r.intersect({32, 32, 150, 150});
  expectCovers(r, {{32, 32, 64, 64}, {100, 100, 150, 150}}, {0, 0, 210, 210});
  // An empty rectangle removes everything, and the bounds have to return to the default as well.
  r.intersect(Rect());
  EXPECT_TRUE(r.isEmpty());
  EXPECT_EQ(r.bounds(), Rect());
  Region empty;
  empty.intersect({0, 0, 10, 10});
  EXPECT_TRUE(empty.isEmpty());
  r = Rect(1, 2, 3, 4);
  EXPECT_EQ(r.rects(), Rects{Rect(1, 2, 3, 4)});
  // Assigning a rectangle without area must not leave an empty member behind.
  r = Rect(5, 5, 5, 5);
  EXPECT_TRUE(r.isEmpty());
}

TEST(Region, IntersectsUsesMembersNotJustTheBox) {
  Region r = regionOf({{0, 0, 10, 10}, {90, 90, 100, 100}});
  EXPECT_TRUE(r.intersects({5, 5, 6, 6}));
  EXPECT_FALSE(r.intersects({40, 40, 60, 60}));  // inside the box, between the members
  EXPECT_FALSE(r.intersects({200, 200, 300, 300}));
  // A rectangle of zero width touches nothing, even at a place inside a member.
  EXPECT_FALSE(r.intersects({5, 5, 5, 6}));
}

TEST(Region, AlignToGrid) {
  Region r = regionOf({{10, 10, 70, 20}});
  r.alignToGrid(64, false);
  EXPECT_EQ(r.rects(), Rects{Rect(0, 0, 128, 64)});
  Region clipped = regionOf({{10, 10, 70, 20}});
  // With true, the result is cut to the bounds the region had before, so this single member comes
  // back unchanged.
  clipped.alignToGrid(64, true);
  EXPECT_EQ(clipped.rects(), Rects{Rect(10, 10, 70, 20)});
  Region two = regionOf({{10, 10, 20, 20}, {130, 140, 150, 150}});
  two.alignToGrid(64, true);
  // The cut uses the bounds of the whole region, 10 to 150, and not each member's own. The first
  // member may therefore grow to 64, while the second grows down to 128 but stays at 150.
  EXPECT_EQ(two.rects(), (Rects{{10, 10, 64, 64}, {128, 128, 150, 150}}));
}

TEST(Region, AlignToGridThatIsNoPowerOfTwo) {
  // The coarsest dirty grid is 6400; negative edges snap down too.
  Region r = regionOf({{6500, 10, 6600, 20}});
  r.alignToGrid(6400, false);
  EXPECT_EQ(r.rects(), Rects{Rect(6400, 0, 12800, 6400)});
  Region n = regionOf({{-10, -70, 5, 1}});
  n.alignToGrid(96, false);
  // Rounding is towards minus infinity at the near edges and upwards at the far ones: -10 goes to
  // -96 and 5 to 96. Truncation towards zero would lose the part below 0.
  EXPECT_EQ(n.rects(), Rects{Rect(-96, -96, 96, 96)});
}

TEST(RectList, ClipRectsOrderAndReplacement) {
  Region r = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  const Rect other(100, 100, 110, 110);
  EXPECT_TRUE(Tavro::DataStorage::Detail::clipRects(r, {4, 4, 6, 6}));
  // The first part takes the member's place, the others are appended.
  EXPECT_EQ(r.rects(), (Rects{{0, 0, 10, 4}, {20, 0, 30, 10}, {0, 4, 4, 6}, {6, 4, 10, 6}, {0, 6, 10, 10}}));
  // Cutting the list directly leaves the stored bounds out of date, which this flag records.
  EXPECT_TRUE(r.isStale());
  EXPECT_FALSE(Tavro::DataStorage::Detail::clipRects(r, other));
  EXPECT_TRUE(Tavro::DataStorage::Detail::clipRects(r, {15, -5, 35, 15}));
  EXPECT_EQ(r.size(), 4u);
  // The member from 20 to 30 has just been removed, so the bounds must be worked out again and
  // shrink to 10.
  EXPECT_EQ(r.bounds(), Rect(0, 0, 10, 10));
  Region empty;
  EXPECT_FALSE(Tavro::DataStorage::Detail::clipRects(empty, {0, 0, 1, 1}));
}

TEST(RectList, SubtractRect) {
  using Tavro::DataStorage::Detail::subtractRect;
  // Up to four parts can remain, so the buffer needs room for four.
  Rect out[4];
  EXPECT_EQ(subtractRect({0, 0, 10, 10}, {0, 0, 10, 10}, out), 0);
  EXPECT_EQ(subtractRect({0, 0, 0, 10}, {0, 0, 10, 10}, out), 0);
  // The parts come in the order top, left, right, bottom. Top and bottom take the full width, and
  // the side parts are only as high as the hole, so no two overlap.
  EXPECT_EQ(subtractRect({0, 0, 10, 10}, {2, 2, 8, 8}, out), 4);
  EXPECT_EQ(out[0], Rect(0, 0, 10, 2));
  EXPECT_EQ(out[1], Rect(0, 2, 2, 8));
  EXPECT_EQ(out[2], Rect(8, 2, 10, 8));
  EXPECT_EQ(out[3], Rect(0, 8, 10, 10));
  EXPECT_EQ(subtractRect({0, 0, 10, 10}, {20, 20, 30, 30}, out), 1);
  EXPECT_EQ(out[0], Rect(0, 0, 10, 10));
  // The cut reaches past the top, right and bottom, which leaves only the left part.
  EXPECT_EQ(subtractRect({0, 0, 10, 10}, {5, -5, 15, 15}, out), 1);
  EXPECT_EQ(out[0], Rect(0, 0, 5, 10));
  // Nothing taken away leaves the whole rectangle.
  EXPECT_EQ(subtractRect({0, 0, 10, 10}, {3, 3, 3, 3}, out), 1);
  EXPECT_EQ(out[0], Rect(0, 0, 10, 10));
  EXPECT_EQ(subtractRect({2, 2, 4, 4}, {0, 0, 10, 10}, out), 0);
}

TEST(RectList, OffsetRectsShrinksToTheMovedBox) {
  Region r = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
  // The four numbers move the edges of the common box from 0, 0, 30, 10 to 2, 1, 27, 9. Members
  // are cut to that box, so the inner edges at 10 and 20 stay where they were.
  Tavro::DataStorage::Detail::offsetRects(r, 2, 1, -3, -1);
  // The members are rebuilt through add, which does not keep their order.
  Rects got = r.rects();
  std::sort(got.begin(), got.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
  EXPECT_EQ(got, (Rects{{2, 1, 10, 9}, {20, 1, 27, 9}}));
  EXPECT_EQ(r.bounds(), Rect(2, 1, 27, 9));
}

TEST(ChannelRegions, AddSelectsRegionsByMask) {
  ChannelRegions cr;
  const Rect r(0, 0, 10, 10);
  // 0x2002 has bits 1 and 13, which selects the colour region and the region of channel 13.
  EXPECT_TRUE(cr.add(0x2002, r));
  EXPECT_EQ(cr.mask(), 0x2002u);
  EXPECT_EQ(cr.region(1).rects(), Rects{r});
  // Channel 5 reports the area although its bit is not set, so callers have to look at the mask as
  // well.
  EXPECT_EQ(cr.region(5).rects(), Rects{r});  // ids 1 to 12 share the colour region
  EXPECT_EQ(cr.region(13).rects(), Rects{r});
  EXPECT_TRUE(cr.region(14).isEmpty());
  EXPECT_TRUE(cr.region(20).isEmpty());
  EXPECT_FALSE(cr.add(0, r));
  EXPECT_FALSE(cr.add(0x2, Rect()));
  EXPECT_FALSE(cr.add(0x2, {2, 2, 4, 4}));  // already covered
}

TEST(ChannelRegions, SetAndClear) {
  ChannelRegions cr;
  cr.add(0x4000, {0, 0, 5, 5});
  // The mask is replaced, but a region that is not selected keeps its rectangles. An area under a
  // cleared bit therefore does not mean that the channel is marked.
  cr.set(0x2002, {1, 1, 3, 3});
  EXPECT_EQ(cr.mask(), 0x2002u);
  EXPECT_EQ(cr.region(1).rects(), Rects{Rect(1, 1, 3, 3)});
  EXPECT_EQ(cr.region(14).rects(), Rects{Rect(0, 0, 5, 5)});  // not selected, kept
  // Setting an empty rectangle removes the selected bit and leaves the others.
  cr.set(0x2000, Rect());
  EXPECT_EQ(cr.mask(), 0x2u);
  EXPECT_TRUE(cr.region(13).isEmpty());
  // Channel 2 uses the same region as channel 1, so clearing it here would lose the area that
  // channel 1 still needs.
  cr.clear(0x4);  // ChannelId 2 is not marked: nothing happens
  EXPECT_EQ(cr.mask(), 0x2u);
  cr.clear(0x2);
  EXPECT_EQ(cr.mask(), 0u);
  EXPECT_TRUE(cr.region(1).isEmpty());
}

TEST(ChannelRegions, IntersectDropsBitsOfEmptiedRegions) {
  ChannelRegions cr;
  cr.add(0x2, {0, 0, 10, 10});
  cr.add(0x2000, {50, 50, 60, 60});
  // The second rectangle lies wholly outside, so its region becomes empty and bit 13 has to go
  // with it.
  cr.intersect({0, 0, 20, 20});
  EXPECT_EQ(cr.mask(), 0x2u);
  EXPECT_TRUE(cr.region(13).isEmpty());
  cr.intersect(Rect());
  EXPECT_EQ(cr.mask(), 0u);
  EXPECT_TRUE(cr.region(1).isEmpty());
}

TEST(ChannelRegions, SubtractRectAndList) {
  ChannelRegions cr;
  cr.add(0x2002, {0, 0, 10, 10});
  EXPECT_FALSE(cr.subtract(14, Rect(0, 0, 1, 1)));  // bit not in the mask
  EXPECT_TRUE(cr.subtract(1, Rect(0, 0, 10, 5)));
  EXPECT_EQ(cr.region(1).rects(), Rects{Rect(0, 5, 10, 10)});
  // The rest of the colour region is covered, so bit 1 is dropped while bit 13 and its area stay.
  EXPECT_TRUE(cr.subtract(1, Rect(0, 0, 20, 20)));
  EXPECT_EQ(cr.mask(), 0x2000u);
  Region cut = regionOf({{0, 0, 10, 3}, {0, 7, 10, 10}});
  // The list is cut away piece by piece: 0 to 3 and 7 to 10 go, and 3 to 7 remains.
  EXPECT_TRUE(cr.subtract(13, cut));
  EXPECT_EQ(cr.region(13).rects(), Rects{Rect(0, 3, 10, 7)});
  // A region subtracted from itself must end empty and lose its bit, also when the argument is the
  // very list being changed.
  EXPECT_TRUE(cr.subtract(13, cr.region(13)));
  EXPECT_EQ(cr.mask(), 0u);
}

TEST(ChannelRegions, UniteAndAddRegion) {
  ChannelRegions a, b;
  a.add(0x2, {0, 0, 10, 10});
  b.add(0x2, {10, 0, 20, 10});
  b.add(0x8000, {1, 1, 2, 2});
  // The two colour rectangles share the edge at 10 and merge into one, and bit 15 arrives together
  // with its region.
  EXPECT_TRUE(a.unite(b));
  EXPECT_EQ(a.mask(), 0x8002u);
  EXPECT_EQ(a.region(1).rects(), Rects{Rect(0, 0, 20, 10)});
  EXPECT_EQ(a.region(15).rects(), Rects{Rect(1, 1, 2, 2)});
  // Uniting with itself adds nothing, so it reports no change.
  EXPECT_FALSE(a.unite(a));
  EXPECT_TRUE(a.addRegion(0x10000, regionOf({{5, 5, 6, 6}})));
  EXPECT_EQ(a.region(16).rects(), Rects{Rect(5, 5, 6, 6)});
  EXPECT_FALSE(a.addRegion(0x10000, Region()));
  a.alignToGrid(64, false);
  EXPECT_EQ(a.region(1).rects(), Rects{Rect(0, 0, 64, 64)});
  ChannelRegions c;
  c.swap(a);
  // The swap carries mask and regions together: 0x2, 0x8000 and 0x10000 make 0x18002.
  EXPECT_EQ(c.mask(), 0x18002u);
  EXPECT_EQ(a.mask(), 0u);
}
