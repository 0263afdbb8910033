/*
 * Runs the one-, two- and three-input channel drivers with a recording operation and checks both
 * the samples written and the pieces the driver handed out. A target names the destination, its
 * region and an optional fill; each input carries an offset. The driver checks types, clips the
 * region to the inputs, cuts it at tile borders and then either runs the kernel on a piece or
 * follows the operation's classify result. The recorder logs piece extents, tile numbers and
 * classify calls, so a test can tell a shared or filled tile from a computed one even where the
 * samples agree.
 */
#include "processing/ops/ChannelDrivers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "OpsTestChannels.h"
#include "core/ProgressData.h"

using namespace Tavro::DataStorage;
using namespace OpsTest;
using Rect = Tavro::Detail::RectT<int>;
using Region = Tavro::Detail::Region;

namespace {

Region regionOf(std::initializer_list<Rect> rs) {
  Region g;
  for (const Rect& r : rs) g.add(r);
  return g;
}

// Cancels itself after n steps.
class CancelAfter : public BaseProgressData {
public:
  explicit CancelAfter(int n) : m_n(n) {}
  // The base class counts the step first, so done already includes it: with n = 1 the first step
  // cancels. The comparison is >= so that a count which has moved past n still cancels.
  void step() override {
    BaseProgressData::step();
    if (done.load() >= m_n) cancel();
  }

private:
  int m_n;
};

}  // namespace

TEST(ChannelDrivers, EmptyRegionChecksOnlyTheDestination) {
  DataChannel dst(64, 64, kTypeU8), in(64, 64, kTypeU16);
  Recorder op(1);
  ChannelTarget t{&dst, Region()};
  applyToChannels1(&op, t, {&in, 0, 0});  // the input's type mismatch is not looked at
  EXPECT_TRUE(op.extents.empty());
}

TEST(ChannelDriversDeathTest, MismatchedOperandTypesAreFatal) {
  DataChannel d8(64, 64, kTypeU8), d16(64, 64, kTypeU16);
  Recorder op(2);
  // Argument 0 is the destination and inputs count from 1, so the second input is reported as
  // argument2. The message gives -1 for 8-bit and -2 for 16-bit samples.
  ChannelTarget bad{&d16, regionOf({{0, 0, 8, 8}})};
  EXPECT_DEATH(applyToChannels2(&op, bad, {&d8, 0, 0}, {&d8, 0, 0}),
               "Different type of argument0 \\( DataChannel: -2, Function: -1 \\)");
  ChannelTarget good{&d8, regionOf({{0, 0, 8, 8}})};
  EXPECT_DEATH(applyToChannels2(&op, good, {&d8, 0, 0}, {&d16, 0, 0}),
               "Different type of argument2 \\( DataChannel: -2, Function: -1 \\)");
}

TEST(ChannelDrivers, OffsetInputClipsAndFillsOutside) {
  for (bool fill : {false, true}) {
    DataChannel dst(100, 100, kTypeU8), in(100, 100, kTypeU8);
    fillValue<kTypeU8>(dst, 7);
    fillRandom<kTypeU8>(in, 3);
    Recorder op(1);
    ChannelTarget t{&dst, regionOf({{0, 0, 100, 100}}), fill, 200};
    applyToChannels1(&op, t, {&in, 10, -5});
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        // Input sample (0, 0) lands at destination (10, -5), so (x, y) reads (x - 10, y + 5). That
        // exists from column 10 on and up to row 94; elsewhere the fill value, or the old 7
        // without fill, is expected.
        const bool inside = x >= 10 && y < 95;
        const int want = inside ? get<kTypeU8>(in, x - 10, y + 5) : fill ? 200 : 7;
        ASSERT_EQ(get<kTypeU8>(dst, x, y), want) << x << "," << y << " fill " << fill;
      }
  }
}

TEST(ChannelDrivers, NothingProcessableFillsTheWholeRegion) {
  DataChannel dst(64, 64, kTypeU16), in(10, 10, kTypeU8);
  fillValue<kTypeU16>(dst, 5);
  Recorder op(1);
  op.extents.clear();
  // Declares a 16-bit destination and an 8-bit input, since the plain recorder expects 8 bits for
  // the destination and the type check is fatal.
  struct Op16 : Recorder {
    Op16() : Recorder(1) {}
    int argType(int i) const override { return i == 0 ? -2 : i == 1 ? -1 : 0; }
  } op16;
  ChannelTarget t{&dst, regionOf({{0, 0, 30, 30}}), true, 2};
  applyToChannels1(&op16, t, {&in, 40, 40});  // the input lies wholly outside
  EXPECT_TRUE(op16.extents.empty());
  // The fill value is given on the 8-bit scale and widened for the destination: 2 * 257 = 514. The
  // region is half open, so (30, 30) keeps its 5.
  EXPECT_EQ(get<kTypeU16>(dst, 0, 0), 514);
  EXPECT_EQ(get<kTypeU16>(dst, 29, 29), 514);
  EXPECT_EQ(get<kTypeU16>(dst, 30, 30), 5);
}

TEST(ChannelDrivers, OffsetByOneSplitsTilesIntoTwoPieces) {
  DataChannel dst(192, 64, kTypeU8), in(192, 64, kTypeU8);
  fillRandom<kTypeU8>(in, 9);
  fillRandom<kTypeU8>(dst, 10);
  Recorder op(1);
  ChannelTarget t{&dst, regionOf({{0, 0, 192, 64}})};
  applyToChannels1(&op, t, {&in, 1, 0});
  // Box starts at column 1: tile 0 is one piece 63 wide, tiles 1 and 2 a
  // one-column piece (reading the input tile to the left) and 63 columns.
  const std::vector<std::pair<int, int>> want = {{63, 64}, {1, 64}, {63, 64}, {1, 64}, {63, 64}};
  EXPECT_EQ(op.extents, want);
  // One entry per piece, in step with the extents: tiles 1 and 2 appear twice because each is cut
  // where the input's own tile border falls.
  EXPECT_EQ(op.tiles, (std::vector<int>{0, 1, 1, 2, 2}));
  for (int x = 1; x < 192; ++x) ASSERT_EQ(get<kTypeU8>(dst, x, 17), get<kTypeU8>(in, x - 1, 17));
}

TEST(ChannelDrivers, WholeRowsArriveAsOneRun) {
  DataChannel dst(64, 64, kTypeU8), in(64, 64, kTypeU8);
  fillRandom<kTypeU8>(in, 1);
  Recorder op(1);
  ChannelTarget t{&dst, regionOf({{0, 5, 64, 15}, {3, 20, 13, 23}})};
  applyToChannels1(&op, t, {&in, 0, 0});
  // The first rectangle spans the full 64 columns, so its 10 rows are contiguous and merge into
  // one run of 640. The second is 10 wide and stays 3 separate rows.
  EXPECT_EQ(op.extents, (std::vector<std::pair<int, int>>{{640, 1}, {10, 3}}));
}

TEST(ChannelDrivers, ClassifyResultsShareFillCopyAndLeave) {
  DataChannel in(128, 64, kTypeU8), dst(128, 64, kTypeU8);
  fillRandom<kTypeU8>(in, 4);
  fillValue<kTypeU8>(dst, 9);
  // Uniform input tile 1, per-pixel tile 0.
  const std::uint8_t u = 77;
  in.fillTile(1, &u);
  {
    Recorder op(1, -2);
    ChannelTarget t{&dst, regionOf({{0, 0, 128, 64}})};
    applyToChannels1(&op, t, {&in, 0, 0});
    EXPECT_EQ(op.classified.size(), 1u);  // only the uniform tile is asked
    // Result -2 leaves the destination alone: column 70 lies in the uniform tile and keeps its 9.
    EXPECT_EQ(get<kTypeU8>(dst, 70, 3), 9);
  }
  {
    // -1 on a whole tile: a uniform tile of the one computed value (77).
    Recorder op(1, -1);
    ChannelTarget t{&dst, regionOf({{0, 0, 128, 64}})};
    applyToChannels1(&op, t, {&in, 0, 0});
    EXPECT_TRUE(dst.isTileUniform(1));
    EXPECT_EQ(get<kTypeU8>(dst, 100, 60), 77);
    // The whole tile costs one kernel call on a single sample, whose result becomes the tile's
    // uniform value.
    EXPECT_EQ(op.extents.back(), std::make_pair(1, 1));
  }
  {
    // 1 with trivial: per-pixel tile shared, uniform tile filled.
    DataChannel d2(128, 64, kTypeU8);
    Recorder op(1, 1, true);
    ChannelTarget t{&d2, regionOf({{0, 0, 128, 64}})};
    applyToChannels1(&op, t, {&in, 0, 0});
    // Equal identities show that the tile is shared, not copied sample by sample, and no kernel
    // call is recorded.
    EXPECT_EQ(d2.tileIdentity(0), in.tileIdentity(0));
    EXPECT_TRUE(d2.isTileUniform(1));
    EXPECT_EQ(get<kTypeU8>(d2, 5, 5), get<kTypeU8>(in, 5, 5));
    EXPECT_TRUE(op.extents.empty());
  }
  {
    // 1 on a partial piece into a 16-bit target converts.
    struct Op : Recorder {
      Op() : Recorder(1, 1, true) {}
      int argType(int i) const override { return i == 0 ? -2 : i == 1 ? -1 : 0; }
    } op;
    DataChannel d16(128, 64, kTypeU16);
    ChannelTarget t{&d16, regionOf({{10, 10, 100, 20}})};
    applyToChannels1(&op, t, {&in, 0, 0});
    // An 8-bit tile cannot be shared with a 16-bit channel, so the copy widens by 257. Column 80
    // checks the uniform tile, and (5, 5) lies outside the region.
    EXPECT_EQ(get<kTypeU16>(d16, 11, 11), get<kTypeU8>(in, 11, 11) * 257);
    EXPECT_EQ(get<kTypeU16>(d16, 80, 15), 77 * 257);
    EXPECT_EQ(get<kTypeU16>(d16, 5, 5), 0);
  }
}

TEST(ChannelDrivers, WritingIntoItsOwnInputKeepsTheTile) {
  DataChannel c(64, 64, kTypeU8);
  fillRandom<kTypeU8>(c, 12);
  const std::uint8_t before = get<kTypeU8>(c, 33, 44);
  Recorder op(1, 1, true);
  ChannelTarget t{&c, regionOf({{0, 0, 64, 64}})};
  // Source and destination tile are the same here, so sharing it must not release or clear the
  // samples first.
  applyToChannels1(&op, t, {&c, 0, 0});
  EXPECT_EQ(get<kTypeU8>(c, 33, 44), before);
  EXPECT_TRUE(op.extents.empty());
}

TEST(ChannelDrivers, ProgressCountsVisitsAndCancels) {
  DataChannel in(192, 64, kTypeU8);
  fillRandom<kTypeU8>(in, 5);
  {
    DataChannel dst(192, 64, kTypeU8);
    BaseProgressData p;
    Recorder op(1);
    // Two rectangles touching tile 0: two visits, both counted.
    ChannelTarget t{&dst, regionOf({{0, 0, 10, 10}, {20, 20, 130, 30}})};
    applyToChannels1(&op, t, {&in, 0, 0}, &p);
    // The first rectangle visits tile 0; the second, columns 20 to 129, visits tiles 0, 1 and 2: 1
    // + 3 = 4.
    EXPECT_EQ(p.total, 4);
    EXPECT_EQ(p.done.load(), 4);
  }
  {
    DataChannel dst(192, 64, kTypeU8);
    BaseProgressData p;
    p.cancel();
    Recorder op(1);
    ChannelTarget t{&dst, regionOf({{0, 0, 192, 64}})};
    applyToChannels1(&op, t, {&in, 0, 0}, &p);
    EXPECT_TRUE(op.extents.empty());
    // A progress cancelled beforehand stops the driver before it announces any work.
    EXPECT_EQ(p.total, 0);
  }
  {
    DataChannel dst(192, 64, kTypeU8);
    CancelAfter p(1);
    Recorder op(1);
    ChannelTarget t{&dst, regionOf({{0, 0, 192, 64}})};
    applyToChannels1(&op, t, {&in, 0, 0}, &p);
    // The step after tile 0 cancels, so tiles 1 and 2 are never run and column 70 stays 0.
    EXPECT_EQ(op.tiles, std::vector<int>{0});
    EXPECT_EQ(get<kTypeU8>(dst, 70, 0), 0);
  }
}

TEST(ChannelDrivers, ThreeInputsAtDifferentOffsets) {
  DataChannel a(200, 200, kTypeU8), b(200, 200, kTypeU8), c(200, 200, kTypeU8), dst(200, 200, kTypeU8);
  fillRandom<kTypeU8>(a, 1);
  fillRandom<kTypeU8>(b, 2);
  fillRandom<kTypeU8>(c, 3);
  Recorder op(3);
  ChannelTarget t{&dst, regionOf({{0, 0, 200, 200}})};
  applyToChannels3(&op, t, {&a, 3, 0}, {&b, 0, 7}, {&c, -5, -9});
  // These bounds are the overlap of all three inputs: a needs x >= 3, b needs y >= 7, and c needs
  // x + 5 < 200 and y + 9 < 200.
  for (int y = 7; y < 191; y += 3)
    for (int x = 3; x < 195; x += 5) {
      const unsigned want = get<kTypeU8>(a, x - 3, y) + get<kTypeU8>(b, x, y - 7) + get<kTypeU8>(c, x + 5, y + 9);
      // The recorder's sum wraps at 8 bits: 200 + 100 + 50 = 350 is stored as 94.
      ASSERT_EQ(get<kTypeU8>(dst, x, y), std::uint8_t(want)) << x << "," << y;
    }
  // Three offsets cut each tile at different columns and rows; no cut may yield a piece without
  // samples.
  for (const auto& e : op.extents) EXPECT_TRUE(e.first * e.second > 0);
}
