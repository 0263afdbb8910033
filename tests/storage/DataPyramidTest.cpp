/*
 * Exercises an image pyramid whose levels halve in size down to one that fits a 64 by 64 tile.
 * Pixels are written to the current level, which marks the matching tiles of the other levels
 * stale; reading a rectangle of such a level computes the tiles it needs. Changed tiles gather in
 * a region until clearDirty announces them, while assignment, swap and whole-plane writes can
 * announce at once. The signals carry numbers drawn from one shared counter. A new pyramid counts
 * as wholly changed, so several tests call clearDirty first and only then attach their spies.
 */
#include "storage/DataPyramid.h"

#include "storage/PixelPlane.h"

#include "tests/storage/ChannelSamples.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;

using Tavro::Test::at;
using Tavro::Test::put;

namespace {

std::vector<Rect> rectsOf(const Region& r) {
  return std::vector<Rect>(r.begin(), r.end());
}

// Records the transaction numbers of one signal.
struct Spy {
  // The lambda keeps this and nothing here disconnects it, so a spy must stay at the same address
  // for as long as the pyramid can still emit the signal.
  template <class F>
  Spy(DataPyramid* p, F signal) {
    QObject::connect(p, signal, [this](int t) { numbers.push_back(t); });
  }
  int count() const { return int(numbers.size()); }
  std::vector<int> numbers;
};

TEST(DataPyramid, ConstructionGeometry) {
  DataPyramid a(0x1C, -1, QSize(1000, 800), {});
  // Sides halve rounding up until both fit in 64: 1000x800, 500x400, 250x200, 125x100, 63x50.
  ASSERT_EQ(a.levelCount(), 5);
  EXPECT_EQ(a.level(4).size(), QSize(63, 50));
  EXPECT_EQ(a.currentLevel(), 0);
  // The current level holds the source pixels and keeps no tile states. Other levels have one word
  // per tile: 500x400 needs 8 columns and 7 rows, the last of each only partly filled.
  EXPECT_TRUE(a.level(0).tileStates().empty());
  EXPECT_EQ(a.level(1).tileStates().size(), size_t(8 * 7));
  EXPECT_EQ(rectsOf(a.changedRegion()), std::vector<Rect>{Rect(0, 0, 1000, 800)});
  // An empty size falls back to a single 64x64 tile. Format -1 yields mask 0x2000, which is
  // channel id 13 alone.
  DataPyramid b(-1, QSize(0, 50));
  EXPECT_EQ(b.levelCount(), 1);
  EXPECT_EQ(b.level(0).size(), QSize(64, 64));
  EXPECT_EQ(b.channelMask(), 0x2000u);
  DataPyramid c(-2, QSize(100, 70));
  EXPECT_EQ(c.levelCount(), 2);
  EXPECT_EQ(c.level(1).size(), QSize(50, 35));
  DataPyramid e;
  EXPECT_EQ(e.levelCount(), 0);
  EXPECT_EQ(e.channelMask(), 0u);
}

TEST(DataPyramidDeathTest, FormatChecksAreFatal) {
  const uint32_t pal[] = {0xFF000000u};
  DataPalette::ptr_t palette(new DataPalette(pal, 1));
  // An entry with id -1 ends the list, so the array needs no separate length.
  PixelFormat::Entry mixed[] = {{2, kTypeU8}, {3, kTypeU16}, {-1, 0}};
  PixelFormat::Entry id17[] = {{17, kTypeU8}, {-1, 0}};
  PixelFormat::Entry type0[] = {{2, 0}, {-1, 0}};
  // EXPECT_DEATH runs its statement in a child process and matches the text against what that
  // child prints to stderr, so the abort does not end the test run.
  EXPECT_DEATH(DataPyramid(PixelFormat(id17), QSize(8, 8), {}), "Unsupported ChannelId: 17");
  EXPECT_DEATH(DataPyramid(0x1000, -1, QSize(8, 8), {}), "For indexed mode, palette must be defined");
  EXPECT_DEATH(DataPyramid(PixelFormat(mixed), QSize(8, 8), {}), "Expected ChannelType: -1");
  EXPECT_DEATH(DataPyramid(PixelFormat(type0), QSize(8, 8), {}), "Unsupported ChannelType: 0");
  PixelPlane withPalette(0x4, kTypeU8, 8, 8);
  EXPECT_DEATH(
      {
        PixelPlane p(0x1000, kTypeU16, 8, 8);
        DataPyramid d(p);
      },
      "For indexed mode, palette must be defined");
}

TEST(DataPyramid, LazyUpdateTouchesOnlyNeededTiles) {
  DataPyramid p(0x1C, -1, QSize(1000, 800), {});
  // Tile (0, 0) of level 2 needs level 1 tiles (0..1, 0..1).
  p.level(2).channel(Rect(0, 0, 10, 10), 3);
  // Whole tiles are computed even for a small read. The 10x10 request needs only 20x20 pixels of
  // level 1, yet all four level 1 tiles under level 2 tile (0, 0) must be filled.
  const auto& s1 = p.level(1).tileStates();
  for (int ty = 0; ty < p.level(1).tilesY(); ++ty)
    for (int tx = 0; tx < p.level(1).tilesX(); ++tx) {
      // A state word has one bit per channel id, set once that channel's tile is up to date. Only
      // channel 3 was read, so the other bits stay clear.
      const uint32_t want = (tx < 2 && ty < 2) ? (1u << 3) : 0u;
      EXPECT_EQ(s1[size_t(ty * p.level(1).tilesX() + tx)], want) << tx << "," << ty;
    }
  EXPECT_EQ(p.level(2).tileStates()[0], 1u << 3);
  EXPECT_EQ(p.level(2).tileStates()[1], 0u);
}

TEST(DataPyramid, InvalidateWalksLevelsAndStopsWhenStale) {
  DataPyramid p(0x2, -1, QSize(1000, 800), {});
  // Reading each level in full brings every tile up to date. Without this the levels would start
  // out stale, and the regions checked below would not show what the write itself invalidated.
  for (int k = 0; k < p.levelCount(); ++k) p.level(k).channel(p.level(k).bounds(), 1);
  for (int k = 0; k < p.levelCount(); ++k) EXPECT_TRUE(p.level(k).staleRegion().isEmpty()) << k;
  p.clearDirty();
  // The write touches 10x10 pixels, but staleness is kept per tile: (130, 70) lies in tile (2, 1),
  // which spans 128..192 by 64..128. At level 1 that area halves to 64..96 by 32..64, inside tile
  // (1, 0), and at level 2 it falls in tile (0, 0).
  p.level(0).writableChannel(Rect(130, 70, 140, 80), 1);
  EXPECT_EQ(rectsOf(p.level(0).staleRegion()), std::vector<Rect>{Rect(128, 64, 192, 128)});
  EXPECT_EQ(rectsOf(p.changedRegion()), std::vector<Rect>{Rect(128, 64, 192, 128)});
  EXPECT_EQ(rectsOf(p.level(1).staleRegion()), std::vector<Rect>{Rect(64, 0, 128, 64)});
  EXPECT_EQ(rectsOf(p.level(2).staleRegion()), std::vector<Rect>{Rect(0, 0, 64, 64)});
  EXPECT_FALSE(p.level(4).staleRegion().isEmpty());
  EXPECT_EQ(p.level(1).tileStates()[1], 0u);
  // Again, with nothing read in between: still announced, but stops at level 1.
  p.clearDirty();
  // clearDirty emptied the changed region, so the write must record its tile again even though the
  // tile above it already lacks its bit.
  p.level(0).writableChannel(Rect(130, 70, 140, 80), 1);
  EXPECT_EQ(rectsOf(p.changedRegion()), std::vector<Rect>{Rect(128, 64, 192, 128)});
}

TEST(DataPyramid, ClearDirtyAndProfileSignals) {
  DataPyramid p(0x2, -1, QSize(100, 100), {});
  Spy updated(&p, &DataPyramid::Updated);
  Spy profile(&p, &DataPyramid::ProfileChanged);
  // The next number taken is one more than the value set here, so the first announcement carries
  // 101.
  Detail::setTransactionCounter(100);
  p.clearDirty();  // construction left the whole level 0 changed
  ASSERT_EQ(updated.count(), 1);
  EXPECT_EQ(updated.numbers[0], 101);
  EXPECT_TRUE(p.changedRegion().isEmpty());
  p.clearDirty();  // nothing changed: no number taken
  EXPECT_EQ(updated.count(), 1);
  // The argument is a channel id, not a level. The call hands out that channel of the current
  // level for writing and marks the level changed, which gives the next clearDirty something to
  // announce.
  p.updateLevel(1);
  p.clearDirty();
  EXPECT_EQ(updated.numbers[1], 102);
  Tavro::CMM::ProfilePtr prof = Tavro::Test::profileOf(Tavro::CMM::kSigGray);
  p.setProfile(prof);
  // Setting the same profile again emits nothing and uses no number. The one ProfileChanged
  // carries 103, following the Updated signals 101 and 102 on the same counter.
  p.setProfile(prof);
  ASSERT_EQ(profile.count(), 1);
  EXPECT_EQ(profile.numbers[0], 103);
}

TEST(DataPyramid, IndexedPicksMaskAverages) {
  const uint32_t pal[] = {0xFF000000u, 0xFFFFFFFFu};
  DataPalette::ptr_t palette(new DataPalette(pal, 2));
  DataPyramid idx(palette, QSize(128, 128), {});
  idx.setSmoothing(true);
  DataChannel* c = idx.updateLevel(12);
  // Indices cannot be averaged, since the value between two indices is an unrelated colour; one
  // pixel is picked even with smoothing on. Only the top-left index is 0, so a result of 1 shows
  // that this pixel was not the one taken.
  put<uint8_t>(*c, 0, 0, 0);
  put<uint8_t>(*c, 1, 0, 1);
  put<uint8_t>(*c, 0, 1, 1);
  put<uint8_t>(*c, 1, 1, 1);
  EXPECT_EQ(at<uint8_t>(*idx.level(1).channel(Rect(0, 0, 1, 1), 12), 0, 0), 1);  // top-right
  DataPyramid mask(-1, QSize(128, 128));
  DataChannel* m = mask.updateLevel(13);
  put<uint8_t>(*m, 0, 0, 1);
  put<uint8_t>(*m, 1, 0, 2);
  put<uint8_t>(*m, 0, 1, 3);
  put<uint8_t>(*m, 1, 1, 4);
  // Mask values are averaged with rounding: (1 + 2 + 3 + 4 + 2) >> 2 = 3, where plain truncation
  // would give 2.
  EXPECT_EQ(at<uint8_t>(*mask.level(1).channel(Rect(0, 0, 1, 1), 13), 0, 0), 3);
}

// Every level against a reduction computed from scratch, after random edits.
TEST(DataPyramid, RandomEditsMatchScratchReduction) {
  std::mt19937 rng(12345);
  // Odd sides leave a last column and row with no partner. Widths run 517, 259, 130, 65, 33 and
  // heights 301, 151, 76, 38, 19, so the edge cases arise on several levels.
  const int w = 517, h = 301;
  DataPyramid p(0x2, -2, QSize(w, h), {});
  // Mirrors level 0 pixel by pixel. It starts at zero because a new pyramid also reads as zero.
  std::vector<uint16_t> model(size_t(w) * h, 0);
  for (int round = 0; round < 6; ++round) {
    for (int edit = 0; edit < 5; ++edit) {
      const int x0 = int(rng() % w), y0 = int(rng() % h);
      // Each side is 1 to 90 pixels long before clipping, and the start lies inside the level, so
      // the rectangle is never empty.
      const Rect r(x0, y0, std::min(w, x0 + 1 + int(rng() % 90)), std::min(h, y0 + 1 + int(rng() % 90)));
      // Must come before the pixel writes and cover all of them: this call marks the tiles of the
      // higher levels stale, and a pixel written outside r would leave old reductions in place.
      DataChannel* c = p.level(0).writableChannel(r, 1);
      // About a third of the edits use one value throughout, so uniform areas are covered as well
      // as noise.
      const bool flat = rng() % 3 == 0;
      const uint16_t base = uint16_t(rng());
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const uint16_t v = flat ? base : uint16_t(rng());
          put(*c, x, y, v);
          model[size_t(y) * w + x] = v;
        }
    }
    p.clearDirty();
    std::vector<uint16_t> cur = model;
    int cw = w, ch = h;
    // Each level is reduced from the scratch copy of the one before, not from level 0 directly.
    // Rounding happens at each step, so a direct average could differ.
    for (int k = 1; k < p.levelCount(); ++k) {
      const int nw = halvedSide(cw), nh = halvedSide(ch);
      std::vector<uint16_t> next(size_t(nw) * nh);
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
          uint32_t sum = 0, n = 0;
          for (int yy = 2 * y; yy < std::min(ch, 2 * y + 2); ++yy)
            for (int xx = 2 * x; xx < std::min(cw, 2 * x + 2); ++xx) sum += cur[size_t(yy) * cw + xx], ++n;
          // n is 4 inside, 2 along an unpaired edge and 1 in an unpaired corner. Adding half of n
          // first rounds to nearest: two pixels summing to 5 give 3. Four 16-bit values cannot
          // overflow the 32-bit sum.
          next[size_t(y) * nw + x] = uint16_t(n == 4 ? (sum + 2) >> 2 : n == 2 ? (sum + 1) >> 1 : sum);
        }
      cur.swap(next);
      cw = nw;
      ch = nh;
      ASSERT_EQ(p.level(k).size(), QSize(cw, ch));
      // This read triggers the lazy update. Levels were also read in earlier rounds, so a tile
      // that the latest edits failed to mark stale would show up as a mismatch.
      const DataChannel* lc = p.level(k).channel(p.level(k).bounds(), 1);
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
          ASSERT_EQ(at<uint16_t>(*lc, x, y), cur[size_t(y) * cw + x])
              << "round " << round << " level " << k << " at " << x << "," << y;
    }
  }
}

TEST(DataPyramid, CopyAssignAndSwap) {
  PixelPlane plane(0x1C, kTypeU8, 200, 100);
  DataPyramid a(plane);
  a.clearDirty();
  DataPyramid b(a);
  // A copy starts wholly changed although its source was cleared, so its first clearDirty
  // announces the full level.
  EXPECT_EQ(rectsOf(b.changedRegion()), std::vector<Rect>{Rect(0, 0, 200, 100)});
  // The empty rectangle asks for no tiles; the call only fetches the channel pointer. A
  // copy-constructed pyramid has channel objects of its own.
  EXPECT_NE(b.level(0).channel(Rect(), 2), a.level(0).channel(Rect(), 2));
  b.clearDirty();
  // Levels refer back to the pyramid that holds them, so copying must point them at b, not a.
  for (int k = 0; k < b.levelCount(); ++k) EXPECT_EQ(b.level(k).owner(), &b);

  // Same geometry, nothing different: no announcement, no number taken.
  Spy upd(&b, &DataPyramid::Updated);
  Spy rec(&b, &DataPyramid::Recreated);
  b.level(0).channel(b.level(0).bounds(), 2);
  b.level(0).channel(b.level(0).bounds(), 3);
  b.level(0).channel(b.level(0).bounds(), 4);
  Detail::setTransactionCounter(500);
  b = a;
  EXPECT_EQ(upd.count(), 0);
  EXPECT_EQ(nextTransaction(), 501u);
  // Assignment takes over the channel object of a even when the pixels are equal and nothing is
  // announced, unlike the copy constructor above.
  EXPECT_EQ(b.level(0).channel(Rect(), 2), a.level(0).channel(Rect(), 2));

  // One tile differs: exactly that tile is announced.
  put<uint8_t>(*a.level(0).writableChannel(Rect(70, 10, 71, 11), 3), 70, 10, 5);
  a.clearDirty();
  Spy upd2(&b, &DataPyramid::Updated);
  // The region has to be examined during the signal, since an announced assignment leaves it
  // empty, as c shows below. The count after the assignment matters too: without an emission this
  // check would never run.
  QObject::connect(&b, &DataPyramid::Updated,
                   [&](int) { EXPECT_EQ(rectsOf(b.changedRegion()), std::vector<Rect>{Rect(64, 0, 128, 64)}); });
  b = a;
  EXPECT_EQ(upd2.count(), 1);

  // Another geometry: wholesale, both announce Recreated with one number.
  DataPyramid c(0x2, -1, QSize(10, 10), {});
  Spy recC(&c, &DataPyramid::Recreated);
  c = a;
  ASSERT_EQ(recC.count(), 1);
  EXPECT_EQ(c.level(0).size(), QSize(200, 100));
  EXPECT_TRUE(c.changedRegion().isEmpty());
  for (int k = 0; k < c.levelCount(); ++k) EXPECT_EQ(c.level(k).owner(), &c);
}

TEST(DataPyramid, AssignWithOtherProfileAnnouncesProfileOnly) {
  DataPyramid a(0x2, -1, QSize(100, 100), Tavro::Test::profileOf(1));
  DataPyramid b(0x2, -1, QSize(100, 100), {});
  b.clearDirty();
  Spy upd(&b, &DataPyramid::Updated);
  Spy prof(&b, &DataPyramid::ProfileChanged);
  // Neither pyramid has been written to, so the pixels match and only the profile differs.
  b = a;
  EXPECT_EQ(upd.count(), 0);
  EXPECT_EQ(prof.count(), 1);
  EXPECT_EQ(b.profile(), a.profile());
}

TEST(DataPyramid, AssignFromSourceOnOtherLevelIsWholesale) {
  DataPyramid a(0x2, -1, QSize(256, 256), {});
  a.setCurrentLevel(1, true);
  DataPyramid b(0x2, -1, QSize(256, 256), {});
  Spy rec(&b, &DataPyramid::Recreated);
  // The sizes match, but a keeps its source pixels on level 1 and b on level 0, so there is no
  // tile-by-tile comparison; b is replaced whole and takes over the current level.
  b = a;
  EXPECT_EQ(rec.count(), 1);
  EXPECT_EQ(b.currentLevel(), 1);
}

TEST(DataPyramid, SetPlaneSharesAndAnnouncesChangedTile) {
  PixelPlane plane(0x2, kTypeU8, 300, 200);
  DataPyramid p(plane);
  p.clearDirty();
  p.level(0).channel(p.level(0).bounds(), 1);
  PixelPlane next(plane);
  // Pixel (130, 70) lies in tile (2, 1), hence the announced rectangle from (128, 64) to (192,
  // 128). The original plane, which p was built from, must not see this write.
  put<uint8_t>(*next.writableChannel(1), 130, 70, 9);
  Spy upd(&p, &DataPyramid::Updated);
  QObject::connect(&p, &DataPyramid::Updated,
                   [&](int) { EXPECT_EQ(rectsOf(p.changedRegion()), std::vector<Rect>{Rect(128, 64, 192, 128)}); });
  p.setPlane(next);
  EXPECT_EQ(upd.count(), 1);
  // The pyramid adopts the plane's channel object instead of copying pixels into its own.
  EXPECT_EQ(p.level(0).channel(Rect(), 1), next.channel(1));
  PixelPlane other(0x2, kTypeU8, 30, 20);
  Spy rec(&p, &DataPyramid::Recreated);
  p.setPlane(other);
  EXPECT_EQ(rec.count(), 1);
  EXPECT_EQ(p.level(0).size(), QSize(30, 20));
}

TEST(DataPyramid, ResizeAndCurrentLevel) {
  DataPyramid p(0x2, -1, QSize(256, 256), {});
  Spy rec(&p, &DataPyramid::Recreated);
  p.resize(QSize(256, 256));
  EXPECT_EQ(rec.count(), 0);
  put<uint8_t>(*p.updateLevel(1), 0, 0, 40);
  p.resize(QSize(100, 100));
  EXPECT_EQ(rec.count(), 1);
  // Resizing to another size drops the pixels: the 40 written at the origin reads as 0.
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 0, 0), 0);
  DataPyramid e;
  e.resize(QSize(10, 10));
  EXPECT_EQ(e.channelMask(), 0x2000u);

  // Move from 0 to 2 keeping data: level 0 then reads as level 2 enlarged.
  DataPyramid q(0x2, -1, QSize(256, 256), {});
  DataChannel* c = q.updateLevel(1);
  // A 4x4 block at the origin reduces to 2x2 on level 1 and to the single pixel (0, 0) on level 2.
  // Enlarged back by 4, it covers level 0 pixels 0..3, so (3, 3) reads 100 and (4, 4) reads 0.
  // Magnified smoothing is off by default, which keeps that edge sharp.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) put<uint8_t>(*c, x, y, 100);
  q.setCurrentLevel(2, true);
  EXPECT_EQ(q.currentLevel(), 2);
  EXPECT_TRUE(q.level(2).tileStates().empty());
  EXPECT_EQ(at<uint8_t>(*q.level(0).channel(Rect(0, 0, 8, 8), 1), 3, 3), 100);
  EXPECT_EQ(at<uint8_t>(*q.level(0).channel(Rect(0, 0, 8, 8), 1), 4, 4), 0);
}

TEST(DataPyramid, WholePlaneWriteSharesElseCopies) {
  PixelPlane plane(0x1C, kTypeU8, 100, 100);
  DataPyramid p(0x1C, -1, QSize(100, 100), {});
  p.clearDirty();
  Spy upd(&p, &DataPyramid::Updated);
  // Size, offset and mask all match the pyramid, so the channels are shared and Updated is emitted
  // at once.
  p.setData(plane, 0x1C, Rect(0, 0, 100, 100), Point(0, 0));
  EXPECT_EQ(upd.count(), 1);
  EXPECT_EQ(p.channel(2), plane.channel(2));
  put<uint8_t>(*plane.writableChannel(3), 0, 0, 11);
  // Shifted by one pixel, the plane can no longer be shared and is copied. This path only adds to
  // the changed region; the signal waits for clearDirty, so the count stays at 1.
  p.setData(plane, 0x1C, Rect(0, 0, 100, 100), Point(1, 0));
  EXPECT_EQ(upd.count(), 1);
  EXPECT_FALSE(p.changedRegion().isEmpty());
  EXPECT_EQ(at<uint8_t>(*p.channel(3), 1, 0), 11);
}

TEST(DataPyramid, WriteAtNegativePointCopiesLowerRight) {
  DataChannel src(20, 20, kTypeU8);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) put<uint8_t>(src, x, y, uint8_t(x + 20 * y));
  DataPyramid p(-1, QSize(64, 64));
  p.setData(src, 13, Rect(0, 0, 20, 20), Point(-10, -10));
  // With the source origin at (-10, -10), pixel (10, 10) lands on (0, 0) and (19, 19) on (9, 9).
  // The latter holds 399, which wraps to 143 in 8 bits. Nothing in the source reaches (10, 10), so
  // it keeps 0.
  EXPECT_EQ(at<uint8_t>(*p.channel(13), 0, 0), uint8_t(10 + 200));
  EXPECT_EQ(at<uint8_t>(*p.channel(13), 9, 9), uint8_t(19 + 380));
  EXPECT_EQ(at<uint8_t>(*p.channel(13), 10, 10), 0);
}

TEST(DataPyramid, ChannelFastPathTakesTileSharingCopy) {
  DataChannel c(64, 64, kTypeU8);
  DataPyramid p(-1, QSize(64, 64));
  p.setData(c, 13, Rect(0, 0, 10, 10), Point(0, 0));
  EXPECT_NE(p.channel(13), &c);
  // Written after the copy; the pyramid must still read the old 0, so later writes to c may not
  // reach its pixels.
  put<uint8_t>(c, 0, 0, 9);
  EXPECT_EQ(at<uint8_t>(*p.channel(13), 0, 0), 0);
}

TEST(DataPyramid, ReadIntoMemory) {
  PixelPlane plane(0x1C, kTypeU8, 100, 100);
  uint8_t red = 200;
  plane.writableChannel(2)->fill(Rect(0, 0, 100, 100), &red);
  DataPyramid p(plane);
  // Starts left of and above the level: the first rows and columns stay.
  std::vector<uint8_t> mem(20 * 20 * 4, 7);
  p.getData(Rect(-10, -10, 10, 10), mem.data(), 0, PixelFormat::qimageFormat());
  EXPECT_EQ(mem[0], 7);
  // Row 10, column 10 of the buffer is level pixel (0, 0). Rows of 20 four-byte pixels follow each
  // other without padding, which puts it at byte 840.
  const size_t inside = (10 * 20 + 10) * 4;
  EXPECT_EQ(mem[inside + 2], 200);  // red
  EXPECT_EQ(mem[inside + 3], 255);  // missing alpha reads opaque
  PixelFormat::Entry f16[] = {{13, kTypeU16}, {1, kTypeU16}, {-1, 0}};
  std::vector<uint16_t> m16(2, 0x1234);
  p.getData(Rect(0, 0, 1, 1), m16.data(), 0, PixelFormat(f16));
  // The plane has only channels 2, 3 and 4. Missing alpha, id 13, is filled with the opaque value
  // of the requested type: 255, 65535 or 1.0.
  EXPECT_EQ(m16[0], 65535);
  EXPECT_EQ(m16[1], 0x1234);  // another missing channel is left alone
  float mf = 0;
  PixelFormat::Entry ff[] = {{13, kTypeF32}, {-1, 0}};
  p.getData(Rect(0, 0, 1, 1), &mf, 0, PixelFormat(ff));
  EXPECT_EQ(mf, 1.0f);
}

TEST(DataPyramid, FillAndTileCursors) {
  DataPyramid p(0x6, -1, QSize(128, 64), {});
  Region r;
  r = Rect(0, 0, 64, 64);
  const float one = 1.0f;
  PixelFormat::Entry ff[] = {{1, kTypeF32}, {-1, 0}};
  // The fill value is converted from the given format to the stored one, so float 1.0 becomes 255.
  p.fill(r, &one, PixelFormat(ff));
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 5, 5), 255);
  put<uint8_t>(*p.updateLevel(2), 3, 3, 1);
  DataChannel::TileReadOnly cursors[2];
  PixelFormat f = p.level(0).pixelFormat(0x6);
  EXPECT_EQ(p.level(0).tileCursors(cursors, Rect(0, 0, 64, 64), f, 0), 1);
  // A null value pointer fills with zeros.
  p.fill(r, nullptr, f);
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 5, 5), 0);
}

TEST(DataPyramid, PaletteDataReadsDefinedColourBeyondTable) {
  const uint32_t pal[] = {0xFF0000FFu, 0xFF00FF00u};
  DataPalette::ptr_t palette(new DataPalette(pal, 2));
  DataPyramid p(palette, QSize(64, 64), {});
  DataChannel* c = p.updateLevel(12);
  put<uint8_t>(*c, 0, 0, 1);
  put<uint8_t>(*c, 1, 0, 200);
  uint32_t out[2] = {0, 0};
  p.level(0).getPaletteData(Rect(0, 0, 2, 1), out, 0, *palette);
  EXPECT_EQ(out[0], 0xFF00FF00u);
  // Index 200 is past the two-entry table and reads as opaque black.
  EXPECT_EQ(out[1], 0xFF000000u);
}

}  // namespace

namespace {

TEST(DataPyramid, SwapAnnouncesRecreatedWithOneNumber) {
  DataPyramid a(0x2, -1, QSize(100, 100), {}), b(0x2, -1, QSize(300, 10), {});
  std::vector<std::pair<char, int>> seen;
  QObject::connect(&a, &DataPyramid::Recreated, [&](int t) {
    // Inside its own signal a already has the 300x10 geometry that b had, all of it marked
    // changed. Both regions are empty again once swap returns.
    EXPECT_EQ(rectsOf(a.changedRegion()), std::vector<Rect>{Rect(0, 0, 300, 10)});
    seen.emplace_back('a', t);
  });
  QObject::connect(&b, &DataPyramid::Recreated, [&](int t) { seen.emplace_back('b', t); });
  Detail::setTransactionCounter(7);
  a.swap(b);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair('a', 8));
  EXPECT_EQ(seen[1], std::make_pair('b', 8));
  EXPECT_TRUE(a.changedRegion().isEmpty());
  EXPECT_TRUE(b.changedRegion().isEmpty());
  for (int k = 0; k < a.levelCount(); ++k) EXPECT_EQ(a.level(k).owner(), &a);
}

TEST(DataPyramid, PaletteReplacementAnnouncements) {
  const uint32_t pal[] = {0xFF000000u, 0xFFFFFFFFu};
  const uint32_t other[] = {0xFF000000u, 0xFF00FF00u};
  DataPalette::ptr_t p1(new DataPalette(pal, 2)), p2(new DataPalette(pal, 2)), p3(new DataPalette(other, 2));
  DataPyramid target(p1, QSize(64, 64), {});
  target.clearDirty();
  DataPyramid equal(p2, QSize(64, 64), {});
  put<uint8_t>(*equal.updateLevel(12), 1, 1, 1);
  Spy upd(&target, &DataPyramid::Updated);
  Spy pal2(&target, &DataPyramid::PaletteChanged);
  target = equal;
  EXPECT_EQ(upd.count(), 1);
  EXPECT_EQ(pal2.count(), 0);
  // Palettes are compared by content: p1 and p2 are separate objects with equal entries, so the
  // target keeps its own. The signal counted above comes from the one differing pixel.
  EXPECT_EQ(target.palette(), p1);  // an equal palette is not replaced
  DataPyramid different(p3, QSize(64, 64), {});
  target = different;
  EXPECT_EQ(pal2.count(), 1);
  EXPECT_EQ(target.palette(), p3);
}

}  // namespace

namespace {

TEST(DataPyramid, RegionWritesAndChannelRead) {
  PixelPlane plane(0x6, kTypeU8, 100, 100);
  uint8_t v = 50;
  plane.writableChannel(1)->fill(plane.channel(1)->bounds(), &v);
  DataPyramid p(0x6, -1, QSize(100, 100), {});
  p.clearDirty();
  Region r;
  r = Rect(0, 0, 10, 10);
  r.add(Rect(50, 50, 60, 60));
  p.setData(plane, 0x2, r, Point(5, 5));
  // The region is in plane coordinates and moves with the plane by (5, 5): (0, 0) lands on (5, 5),
  // and (59, 59), the last pixel of the second rectangle, on (64, 64).
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 5, 5), 50);
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 4, 4), 0);
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 64, 64), 50);
  EXPECT_EQ(at<uint8_t>(*p.channel(2), 5, 5), 0);  // not in the mask
  EXPECT_FALSE(p.changedRegion().isEmpty());
  // A channel region in pyramid coordinates, moved back into the channel.
  DataChannel c(20, 20, kTypeU8);
  uint8_t nine = 9;
  c.fill(c.bounds(), &nine);
  Region pr;
  pr = Rect(90, 90, 120, 120);
  // Here the region is in pyramid coordinates and reaches past the 100x100 level. The channel's
  // origin sits at (85, 85), so (95, 95) comes from channel pixel (10, 10), while (89, 89) is
  // under the channel but outside the region and stays 0.
  p.setData(pr, c, 2, Point(85, 85));
  EXPECT_EQ(at<uint8_t>(*p.channel(2), 95, 95), 9);
  EXPECT_EQ(at<uint8_t>(*p.channel(2), 89, 89), 0);
  // Reading back into a channel.
  DataChannel out(30, 30, kTypeU8);
  p.getData(out, 2, Rect(80, 80, 110, 110), Point(0, 0));
  // Pixel (15, 15) of out is pyramid pixel (95, 95), and (5, 5) is (85, 85).
  EXPECT_EQ(at<uint8_t>(out, 15, 15), 9);
  EXPECT_EQ(at<uint8_t>(out, 5, 5), 0);
}

TEST(DataPyramid, ReplaceChannelAnnouncesGivenRegionOnly) {
  DataPyramid p(-1, QSize(128, 128));
  p.clearDirty();
  DataChannel c(128, 128, kTypeU8);
  Spy upd(&p, &DataPyramid::Updated);
  QObject::connect(&p, &DataPyramid::Updated,
                   [&](int) { EXPECT_EQ(rectsOf(p.changedRegion()), std::vector<Rect>{Rect(0, 64, 64, 128)}); });
  Region r;
  // A single pixel at (3, 70) is announced as its whole tile, columns 0..64 and rows 64..128.
  r = Rect(3, 70, 4, 71);
  p.setData(c, 13, r, Point(0, 0));
  EXPECT_EQ(upd.count(), 1);
}

TEST(DataPyramid, CurrentLevelWithoutKeepMarksEverythingStale) {
  DataPyramid p(0x2, -1, QSize(256, 256), {});
  for (int k = 0; k < p.levelCount(); ++k) p.level(k).channel(p.level(k).bounds(), 1);
  p.setCurrentLevel(1, false);
  // The changed region is given in level 0 coordinates even though level 1, at 128x128, is now
  // current.
  EXPECT_EQ(rectsOf(p.changedRegion()), std::vector<Rect>{Rect(0, 0, 256, 256)});
  for (int k = 0; k < p.levelCount(); ++k) EXPECT_FALSE(p.level(k).staleRegion().isEmpty()) << k;
  EXPECT_TRUE(p.level(1).tileStates().empty());
  // Level 0 is no longer the current level, so it gains tile states: 256 / 64 = 4 tiles each way,
  // 16 in all.
  EXPECT_EQ(p.level(0).tileStates().size(), 16u);
  p.setCurrentLevel(1, false);  // already current: nothing
  EXPECT_EQ(p.currentLevel(), 1);
}

}  // namespace

TEST(DataPyramid, SmoothingFlagsWord) {
  DataPyramid p;
  EXPECT_EQ(p.smoothingFlags(), 1u);  // reduced smoothing only
  p.setSmoothingFlags(DataPyramid::kSmoothMagnified | 1u);
  EXPECT_TRUE(p.smoothing());
  EXPECT_EQ(p.smoothingFlags() & DataPyramid::kSmoothMagnified, DataPyramid::kSmoothMagnified);
  // Turning smoothing off clears both bits, the magnified one and the reduced one.
  p.setSmoothing(false);
  EXPECT_EQ(p.smoothingFlags(), 0u);
}
