/*
 * Builds stacks of halved planes and checks which areas each level treats as stale. Marking
 * spreads a grid-aligned dirty rectangle over the levels, and validating a level rebuilds its
 * stale part from the finer level, bringing that one up to date first. A new pyramid starts dirty,
 * so a test that looks at marks has to validate every level beforehand.
 */
#include "storage/PlaneUpdatePyramid.h"

#include "tests/storage/ChannelSamples.h"

#include <gtest/gtest.h>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Region = Tavro::Detail::Region;

using Tavro::Test::at8;
using Tavro::Test::put8;

namespace {

std::vector<Rect> rectsOf(const Region& r) {
  return std::vector<Rect>(r.begin(), r.end());
}

TEST(PlaneUpdatePyramid, LevelsWithLimit) {
  const PixelFormat f(0x1C, kTypeU8);
  // Halving stops once the longer side fits the limit: 4096, 2048, 1024, 512 gives four levels,
  // while the height goes 3000, 1500, 750, 375.
  PlaneUpdatePyramid a(f, QSize(4096, 3000), {}, 512);
  ASSERT_EQ(a.levelCount(), 4);
  EXPECT_EQ(a.level(3).plane().width(), 512);
  EXPECT_EQ(a.level(3).plane().height(), 375);
  EXPECT_EQ(a.level(1).plane().height(), 1500);
  EXPECT_EQ(PlaneUpdatePyramid(f, QSize(600, 400), {}, 512).levelCount(), 2);
  EXPECT_EQ(PlaneUpdatePyramid(f, QSize(512, 512), {}, 512).levelCount(), 1);
  PlaneUpdatePyramid z(f, QSize(0, 0), {}, 512);
  ASSERT_EQ(z.levelCount(), 1);
  EXPECT_EQ(z.level(0).plane().width(), 64);
  EXPECT_EQ(a.level(2).dirty().mask(), 0x1Cu);
  EXPECT_EQ(a.level(2).owner(), &a);
}

TEST(PlaneUpdatePyramid, MarkDirtyScalesPerLevel) {
  PlaneUpdatePyramid p(PixelFormat(0x201C, kTypeU8), QSize(256, 256), {}, 0);
  // The same rectangle serves each level although the coarser planes are smaller than 256.
  for (int k = 0; k < p.levelCount(); ++k) p.level(k).validate(Rect(0, 0, 256, 256), 0x201C);
  EXPECT_EQ(p.level(0).dirty().mask(), 0u);
  Region r;
  r = Rect(10, 10, 20, 20);
  p.markDirty(r, 0x1C, false);
  EXPECT_EQ(rectsOf(p.level(0).dirty().region(2)), std::vector<Rect>{Rect(0, 0, 64, 64)});
  EXPECT_EQ(rectsOf(p.level(1).dirty().region(2)), std::vector<Rect>{Rect(0, 0, 32, 32)});
  EXPECT_TRUE(p.level(1).dirty().region(13).isEmpty());
  // With true, level 0 ends with no marks at all, so the 0x1C left by the previous call goes too,
  // while level 1 gathers both masks.
  p.markDirty(r, 0x2000, true);
  EXPECT_EQ(p.level(0).dirty().mask(), 0u);
  EXPECT_EQ(p.level(1).dirty().mask(), 0x201Cu);
}

TEST(PlaneUpdatePyramid, ValidateRebuildsFromBelowAndClears) {
  PlaneUpdatePyramid p(PixelFormat(0x1C, kTypeU8), QSize(256, 256), {}, 0);
  for (int id : {2, 3, 4}) {
    DataChannel* c = p.level(0).plane().writableChannel(id);
    put8(*c, 0, 0, 10);
    put8(*c, 1, 0, 20);
    put8(*c, 0, 1, 30);
    put8(*c, 1, 1, 41);
  }
  // Only level 2 is asked for, yet level 1 must be built on the way: 103 >> 2 = 25 there, then 27
  // >> 2 = 6 here.
  p.level(2).validate(Rect(0, 0, 10, 10), 0x1C);
  Region left = p.level(2).dirty().region(2);
  EXPECT_FALSE(left.intersects(Rect(0, 0, 10, 10)));
  for (int id : {2, 3, 4}) {
    EXPECT_EQ(at8(*p.level(1).plane().channel(id), 0, 0), (10 + 20 + 30 + 41 + 2) >> 2) << id;
    EXPECT_EQ(at8(*p.level(2).plane().channel(id), 0, 0), (25 + 0 + 0 + 0 + 2) >> 2) << id;
  }
  // Clean at level 2: nothing rebuilt, even when level 0 changes.
  put8(*p.level(0).plane().writableChannel(2), 0, 0, 250);
  Region r;
  r = Rect(0, 0, 64, 64);
  // Passing true keeps level 0 clean, so its written samples count as the source for the coarser
  // levels.
  p.markDirty(r, 0x1C, true);
  p.level(1).validate(Rect(0, 0, 64, 64), 0x1C);
  p.level(2).validate(Rect(0, 0, 10, 10), 0x1C);
  const uint8_t rebuilt = uint8_t((((250 + 20 + 30 + 41 + 2) >> 2) + 2) >> 2);
  EXPECT_EQ(at8(*p.level(2).plane().channel(2), 0, 0), rebuilt);
  // Level 2 is clean there now: a change below that was not marked is not picked up.
  put8(*p.level(0).plane().writableChannel(2), 0, 0, 0);
  p.level(2).validate(Rect(0, 0, 10, 10), 0x1C);
  EXPECT_EQ(at8(*p.level(2).plane().channel(2), 0, 0), rebuilt);
}

TEST(PlaneUpdatePyramid, CopySwapRepointOwners) {
  PlaneUpdatePyramid a(PixelFormat(0x2, kTypeU8), QSize(200, 200), {}, 0);
  PlaneUpdatePyramid b(a);
  EXPECT_EQ(b.level(1).owner(), &b);
  EXPECT_EQ(b.level(0).plane().channel(1), a.level(0).plane().channel(1));
  PlaneUpdatePyramid c;
  c.swap(b);
  EXPECT_EQ(c.level(2).owner(), &c);
  // The default-constructed pyramid had no levels, unlike one built with size 0 x 0, which has
  // one.
  EXPECT_EQ(b.levelCount(), 0);
  c.clear();
  EXPECT_EQ(c.levelCount(), 0);
}

}  // namespace
