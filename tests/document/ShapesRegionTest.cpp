/*
 * Checks how a shapes list is copied and how the regions of separate channels are merged into one.
 * The copy test follows reference counts to show which parts are shared and which are independent.
 * The region tests fill channels by bit mask, unite them, and compare the result with one
 * channel's region or with sampled points.
 */
#include "document/layers/Shapes.h"
#include "document/layers/UnitedRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavro::Document;
using Tavro::DataStorage::ChannelRegions;
using Rect = Tavro::Detail::RectT<int>;

TEST(Shapes, CopySharesElementsAndNullEntries) {
  Shapes::ptr_t source(new Shapes("ShapesLayer"));
  Shape_Elements::ptr_t a(new Shape_Elements), b(new Shape_Elements);
  source->elements = {a, nullptr, b};
  source->angle = 12.5f;
  source->scale = {2.0, 3.0};
  {
    Shapes::ptr_t copy;
    {
      Shapes* raw = new Shapes(*source);
      // The copy constructor must not take over the source's count: a new object starts at 0, and
      // the smart pointer adds the first reference.
      EXPECT_EQ(raw->refCount(), 0);
      copy = Shapes::ptr_t(raw);
    }
    EXPECT_NE(copy->tag(), source->tag());
    EXPECT_EQ(copy->name, QStringLiteral("ShapesLayer"));
    EXPECT_TRUE(copy->name.isSharedWith(source->name));
    ASSERT_EQ(copy->elements.size(), 3u);
    EXPECT_EQ(copy->elements[0].get(), a.get());
    EXPECT_EQ(copy->elements[1].get(), nullptr);
    // Three owners: the local pointer, the source's list and the copy's list.
    EXPECT_EQ(a->refCount(), 3);
    EXPECT_EQ(b->refCount(), 3);
    copy->angle = 1.0f;
    copy->perspective = {5.0, 6.0};
    // Drops b from the copy's list only; the source still has its three entries.
    copy->elements.pop_back();
    EXPECT_EQ(source->angle, 12.5f);
    EXPECT_EQ(source->perspective.x, 0.0);
    EXPECT_EQ(source->elements.size(), 3u);
  }
  // With the copy gone, the local pointer and the source remain.
  EXPECT_EQ(a->refCount(), 2);
  EXPECT_EQ(b->refCount(), 2);
}

std::vector<Rect> rects(const Tavro::Detail::Region& r) {
  return r.rects();
}

TEST(UnitedRegion, AllEmpty) {
  ChannelRegions regions;
  Tavro::Detail::Region r = Detail::UnitedRegion(regions);
  EXPECT_TRUE(r.isEmpty());
  // Even an empty result carries a stale flag, and it has to match that of region 1.
  EXPECT_EQ(r.isStale(), regions.region(1).isStale());
}

TEST(UnitedRegion, OnlyAlphaIsCopiedExactly) {
  ChannelRegions regions;
  // The mask 0x2000 is bit 13 alone, hence region(13) below.
  regions.add(0x2000, Rect(10, 10, 20, 20));
  regions.add(0x2000, Rect(40, 0, 50, 5));
  Tavro::Detail::Region alpha = regions.region(13);
  Tavro::Detail::Region r = Detail::UnitedRegion(regions);
  EXPECT_EQ(rects(r), rects(alpha));
  EXPECT_EQ(r.bounds(), alpha.bounds());
}

// Counts the rectangles that hold the point, with right and bottom edges outside. A result of 2 or
// more means that rectangles overlap.
int covered(const Tavro::Detail::Region& r, int x, int y) {
  int n = 0;
  for (const Rect& q : r)
    if (x >= q.left && x < q.right && y >= q.top && y < q.bottom) ++n;
  return n;
}

TEST(UnitedRegion, OverlapsBecomeDisjointCover) {
  ChannelRegions regions;
  // The mask 0x1C sets bits 2, 3 and 4, so three channels hold the same square, yet it may be
  // covered only once.
  regions.add(0x1C, Rect(0, 0, 30, 30));
  regions.add(0x2000, Rect(20, 20, 50, 50));
  regions.add(0x8000, Rect(100, 100, 110, 110));
  Tavro::Detail::Region r = Detail::UnitedRegion(regions);
  // The point (21, 21) lies in both large squares and must still count 1. The grid also lands on
  // 30, the first column outside the left square.
  for (int y = 0; y < 120; y += 3)
    for (int x = 0; x < 120; x += 3) {
      const bool inside = (x < 30 && y < 30) || (x >= 20 && x < 50 && y >= 20 && y < 50) ||
                          (x >= 100 && x < 110 && y >= 100 && y < 110);
      EXPECT_EQ(covered(r, x, y), inside ? 1 : 0) << x << "," << y;
    }
}

}  // namespace
