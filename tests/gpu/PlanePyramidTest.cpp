// Level sets, dirty propagation and coarsening of the plane pyramid.
#include "gpu/PlanePyramid.h"

#include <gtest/gtest.h>

namespace Tavro::GPU {
namespace {

using Rect = PlanePyramid::Rect;
using Rects = std::vector<Rect>;
using DataStorage::kTypeU8;
// Bits 2, 3, 4 and 13: the colour ids 2 to 4, which are cleaned as one group, and id 13, which is
// tracked apart.
constexpr uint32_t kRGBA = 0x201C;

// Each level halves the one before, rounding up, until the width is no larger than the minimum:
// 300, 150, 75, 38. A minimum of -1 acts as 64 here, and a size of 0 by 0 gives a single level 64
// wide.
TEST(PlanePyramid, LevelSets) {
  struct Case {
    int w, h, minimum;
    std::vector<int> widths;
  } cases[] = {
      {100, 100, -1, {100, 50}},
      {64, 64, -1, {64}},
      {0, 0, -1, {64}},
      {300, 200, -1, {300, 150, 75, 38}},
      {4096, 3000, 512, {4096, 2048, 1024, 512}},
      {4096, 3000, 64, {4096, 2048, 1024, 512, 256, 128, 64}},
  };
  for (const Case& k : cases) {
    PlanePyramid p(kRGBA, kTypeU8, k.w, k.h, nullptr, k.minimum);
    std::vector<int> widths;
    for (int i = 0; i < p.LevelCount(); ++i) {
      widths.push_back(p.level(i).width());
      EXPECT_EQ(p.level(i).owner, &p);
      EXPECT_EQ(p.level(i).index, uint32_t(i));
      // Every level starts wholly dirty for all its channels.
      EXPECT_EQ(p.level(i).dirty.mask(), kRGBA);
      EXPECT_EQ(p.level(i).dirty.region(2).rects(), Rects{p.level(i).bounds()});
    }
    EXPECT_EQ(widths, k.widths) << k.w << "x" << k.h;
  }
}

TEST(PlanePyramid, AddDirtyRectSnapsAndPropagates) {
  PlanePyramid p(kRGBA, kTypeU8, 100, 100, nullptr, -1);
  p.ClearDirty();
  // Snaps outward to the 64-pixel grid, giving (64, 0, 128, 64), and is clipped to the width of
  // 100. Level 1 gets the same area halved, (32, 0, 50, 32).
  p.AddDirtyRect({70, 10, 80, 20}, 0x1C);
  EXPECT_EQ(p.level(0).dirty.region(2).rects(), Rects{Rect(64, 0, 100, 64)});
  EXPECT_EQ(p.level(1).dirty.region(2).rects(), Rects{Rect(32, 0, 50, 32)});
  EXPECT_EQ(p.level(0).dirty.mask(), 0x1Cu);
  EXPECT_TRUE(p.level(0).dirty.region(13).isEmpty());
  p.AddDirtyRect({0, 0, 0, 10}, 0x1C);         // empty: nothing
  p.AddDirtyRect({200, 200, 300, 300}, 0x1C);  // outside after clipping: nothing
  EXPECT_EQ(p.level(0).dirty.region(2).size(), 1u);
}

TEST(PlanePyramid, FragmentedRegionCoarsensAndRelaxes) {
  PlanePyramid p(kRGBA, kTypeU8, 64 * 30, 64 * 30, nullptr, -1);
  p.ClearDirty();
  // 100 separate tiles on a checkerboard of 64-pixel cells.
  for (int i = 0; i < 100; ++i) {
    // Steps of 128 leave a clean 64-pixel cell between neighbours, so on that grid none of the 100
    // tiles can merge. Doubling the grid to 128 makes them touch.
    const int x = (i % 10) * 128, y = (i / 10) * 128;
    p.AddDirtyRect({x, y, x + 1, y + 1}, 0x4);
  }
  PlanePyramid::Level& l0 = p.level(0);
  EXPECT_EQ(l0.granularity[0], 128);
  EXPECT_LT(l0.dirty.region(2).size(), 100u);
  // Clean again; the next change halves the grid back toward 64.
  l0.MarkClean(0x1FFE, l0.bounds());
  EXPECT_EQ(l0.dirty.mask() & 0x1FFE, 0u);
  p.AddDirtyRect({0, 0, 1, 1}, 0x4);
  EXPECT_EQ(l0.granularity[0], 64);
}

TEST(PlanePyramid, MarkCleanPerChannelGroup) {
  PlanePyramid p(kRGBA, kTypeU8, 128, 128, nullptr, -1);
  PlanePyramid::Level& l = p.level(0);
  EXPECT_FALSE(l.MarkClean(0x10000, l.bounds()));  // not dirty: nothing
  EXPECT_TRUE(l.MarkClean(0x2000, {0, 0, 64, 128}));
  EXPECT_EQ(l.dirty.region(13).rects(), Rects{Rect(64, 0, 128, 128)});
  EXPECT_EQ(l.dirty.region(3).rects(), Rects{l.bounds()});
  EXPECT_TRUE(l.MarkClean(0x8, l.bounds()));  // one colour id cleans the whole group
  EXPECT_EQ(l.dirty.mask(), 0x2000u);
}

TEST(PlanePyramid, UpdateAddsRegionsToEveryLevel) {
  PlanePyramid p(kRGBA, kTypeU8, 256, 256, nullptr, -1);
  p.ClearDirty();
  DataStorage::ChannelRegions r;
  r.add(0x4, {10, 10, 20, 20});
  r.add(0x2000, {130, 130, 131, 131});
  p.Update(r);
  EXPECT_EQ(p.level(0).dirty.region(2).rects(), Rects{Rect(0, 0, 64, 64)});
  EXPECT_EQ(p.level(0).dirty.region(13).rects(), Rects{Rect(128, 128, 192, 192)});
  EXPECT_EQ(p.level(2).dirty.region(2).rects(), Rects{Rect(0, 0, 16, 16)});
  EXPECT_EQ(p.level(2).dirty.region(13).rects(), Rects{Rect(32, 32, 48, 48)});
  // Update() keeps to the ids it is given: 3 and 4 stay clean although 2 is dirty.
  EXPECT_EQ(p.level(2).dirty.mask(), 0x2004u);
}

TEST(PlanePyramid, LevelForScaleExamples) {
  PlanePyramid empty;
  double s = 0.3;
  EXPECT_EQ(empty.LevelForScale(s), 0);
  EXPECT_EQ(s, 0.3);
  PlanePyramid p(kRGBA, kTypeU8, 1000, 1000, nullptr, -1);  // 5 levels
  struct Case {
    double scale;
    int level;
    double residual;
  } cases[] = {{0.3, 1, 0.6}, {0.25, 2, 1.0}, {1.5, 0, 1.5}, {1.0, 0, 1.0}, {0.2500001, 2, 1.0000004}};
  // The scale goes in by reference and comes back as what is left to apply to the chosen level.
  // 0.3 takes level 1 and leaves 0.6, as level 2 would need enlarging by 1.2. 0.2500001 still
  // takes level 2: a residual of 1.0000004 is near enough to 1.
  for (const Case& k : cases) {
    double v = k.scale;
    EXPECT_EQ(p.LevelForScale(v), k.level) << k.scale;
    EXPECT_DOUBLE_EQ(v, k.residual) << k.scale;
  }
  PlanePyramid three(kRGBA, kTypeU8, 256, 256, nullptr, -1);
  ASSERT_EQ(three.LevelCount(), 3);
  // Level 3 would leave 0.8, but 2 is the last level, so 0.1 * 4 = 0.4 remains.
  double v = 0.1;
  EXPECT_EQ(three.LevelForScale(v), 2);
  EXPECT_DOUBLE_EQ(v, 0.4);
}

TEST(PlanePyramid, RemovingAndAddingChannels) {
  PlanePyramid p(kRGBA, kTypeU8, 128, 128, nullptr, -1);
  p.RemoveChannel(13);
  EXPECT_EQ(p.level(0).dirty.mask(), 0x1Cu);
  EXPECT_FALSE(p.level(1).plane.hasChannel(13));
  // Removing one colour id takes the dirty state of the whole colour group with it, as the empty
  // region of id 3 shows.
  p.RemoveChannel(2);
  EXPECT_EQ(p.level(0).dirty.mask(), 0u);
  EXPECT_TRUE(p.level(0).dirty.region(3).isEmpty());
  p.AddChannel(13, kTypeU8);
  EXPECT_TRUE(p.level(1).plane.hasChannel(13));
  // A channel added later starts wholly dirty, even where the other channels are clean.
  EXPECT_EQ(p.level(1).dirty.region(13).rects(), Rects{p.level(1).bounds()});
}

TEST(PlanePyramid, CopiesAndSwapsKeepOwners) {
  PlanePyramid a(kRGBA, kTypeU8, 128, 128, nullptr, -1);
  PlanePyramid b(a);
  // Levels point back to their pyramid, so copying, swapping and assigning must each set owner
  // anew; a pointer carried over would name the other pyramid.
  EXPECT_EQ(b.level(1).owner, &b);
  PlanePyramid c;
  c.swap(b);
  EXPECT_EQ(c.level(0).owner, &c);
  EXPECT_EQ(b.LevelCount(), 0);
  b = c;
  EXPECT_EQ(b.level(1).owner, &b);
}

}  // namespace
}  // namespace Tavro::GPU
