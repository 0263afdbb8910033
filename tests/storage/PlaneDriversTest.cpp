/*
 * Checks the drivers that run an operation over a target region tile by tile, with inputs that may
 * be shifted against it. Recorder stands in for the operation and notes the size of each piece it
 * is handed, so the tests can see how tiles are split, joined into one run or skipped. Before
 * processing, the driver may ask classify for a shortcut. Type checks, the fill of uncovered
 * parts, progress and cancelling are covered as well.
 */
#include "storage/PlaneDrivers.h"

#include "core/ProgressData.h"

#include "tests/storage/ChannelSamples.h"

#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;

using Tavro::Test::at8;

namespace {

// An operation that records what the driver hands it; process writes the
// sum of the first two inputs (8-bit), classify answers a fixed result.
class Recorder : public BaseDataProcessing {
public:
  explicit Recorder(int type = kTypeU8, int answer = 0, bool trivial = false)
      : m_type(type), m_answer(answer), m_trivial(trivial) {}
  // The cast turns a negative index into a large number, so one comparison limits the range to 0
  // to 5; others report type 0.
  int argType(int i) const override { return unsigned(i) <= 5u ? m_type : 0; }
  bool isTrivial() const override { return m_trivial; }
  int classify(const void* a, const void* b, const void* c, const void* d) override {
    ++classified;
    return m_answer;
  }
  int classify(const void* a, const void* b, const void* c, const void* d, const void* e) override {
    ++classified;
    return m_answer;
  }
  // Rows lie 64 elements apart, as in a tile. A whole tile may also come as one row of 4096, where
  // y stays 0 and the row distance plays no part. Elements are taken as bytes whatever type the
  // operation reports.
  void process(void* dst, const void* a, const void* b, const void*, const void*, const int32_t* ext,
               int32_t) override {
    extents.emplace_back(ext[0], ext[1]);
    auto* d = static_cast<uint8_t*>(dst);
    auto* pa = static_cast<const uint8_t*>(a);
    auto* pb = static_cast<const uint8_t*>(b);
    for (int y = 0; y < ext[1]; ++y)
      for (int x = 0; x < ext[0]; ++x) d[x + 64 * y] = uint8_t(pa[x + 64 * y] + pb[x + 64 * y]);
  }
  void process(void* dst, const void* a, const void* b, const void* c, const void* d, const void*, const int32_t* ext,
               int32_t tile) override {
    // Hands on to the form with four inputs and leaves the recording to it, so that a piece is
    // noted once.
    process(dst, a, b, c, d, ext, tile);
  }
  std::vector<std::pair<int, int>> extents;
  int classified = 0;

private:
  int m_type, m_answer;
  bool m_trivial;
};

DataChannel randomChannel(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  DataChannel c(w, h, kTypeU8);
  for (uint32_t t = 0; t < c.tileCount(); ++t) {
    DataChannel::TileReadWrite wc(c, t, 0);
    // Fills all 64 * 64 elements of the tile. The seed is fixed, so a channel has the same
    // contents on every run.
    for (int i = 0; i < 4096; ++i) wc.as<uint8_t>()[i] = uint8_t(rng());
  }
  return c;
}

Region regionOf(const Rect& r) {
  Region g;
  g = r;
  return g;
}

TEST(PlaneDrivers, AlignedInputsRunWholeTilesAsOneRun) {
  DataChannel a = randomChannel(128, 128, 1), b = randomChannel(128, 128, 2), c = randomChannel(128, 128, 3);
  DataChannel dst(128, 128, kTypeU8);
  ProcessTarget t{dst, regionOf(Rect(0, 0, 128, 128))};
  Recorder op;
  applyToPlanes4(op, t, {a, {0, 0}}, {b, {0, 0}}, {c, {0, 0}}, {c, {0, 0}});
  ASSERT_EQ(op.extents.size(), 4u);
  // Nothing is shifted, so each of the four tiles comes as a single row of 64 * 64 = 4096
  // elements.
  for (auto e : op.extents) EXPECT_EQ(e, std::make_pair(4096, 1));
  EXPECT_EQ(at8(dst, 100, 77), uint8_t(at8(a, 100, 77) + at8(b, 100, 77)));
}

TEST(PlaneDrivers, ShiftedInputSplitsPieces) {
  DataChannel a = randomChannel(256, 64, 1), b = randomChannel(256, 64, 2);
  DataChannel dst(128, 64, kTypeU8);
  ProcessTarget t{dst, regionOf(Rect(0, 0, 128, 64))};
  Recorder op;
  applyToPlanes4(op, t, {a, {10, 0}}, {b, {0, 0}}, {b, {0, 0}}, {b, {0, 0}});
  // Input a starts at column 10, so the first tile has 64 - 10 = 54 covered columns. Its own tile
  // border at 64 falls on target column 74 and cuts the second tile into 10 and 54.
  const std::vector<std::pair<int, int>> want = {{54, 64}, {10, 64}, {54, 64}};
  EXPECT_EQ(op.extents, want);
  // Columns 70 and 80 lie on either side of the cut at 74 and read from different tiles of a, at
  // columns 60 and 70.
  EXPECT_EQ(at8(dst, 70, 5), uint8_t(at8(a, 60, 5) + at8(b, 70, 5)));
  EXPECT_EQ(at8(dst, 80, 5), uint8_t(at8(a, 70, 5) + at8(b, 80, 5)));
}

TEST(PlaneDrivers, SplitterOrder) {
  Rect pieces[64];
  int count = 0;
  const Rect bounds(10, 0, 128, 64);
  const Rect inputs[2] = {Rect(0, 0, 118, 64), Rect(10, 0, 128, 64)};
  // A delta leads from target to input coordinates: target column 74 is input column 74 - 10 = 64,
  // the start of a tile, so the piece is cut there. The second input is not shifted and adds no
  // cut.
  const Point deltas[2] = {Point(-10, 0), Point(0, 0)};
  Detail::splitByInputTiles(Rect(64, 0, 128, 64), pieces, count, bounds, inputs, deltas, 2);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pieces[0], Rect(64, 0, 74, 64));
  EXPECT_EQ(pieces[1], Rect(74, 0, 128, 64));
}

TEST(PlaneDrivers, UncoveredPartFilledConverted) {
  DataChannel a(64, 64, kTypeF32), dst(128, 64, kTypeF32);
  Recorder op(-3, -2);
  // The inputs are 64 wide and the target 128, so the right half is uncovered. The fill value 255
  // arrives there as 1.0 in a float channel.
  ProcessTarget t{dst, regionOf(Rect(0, 0, 128, 64)), true, 255};
  applyToPlanes4(op, t, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}});
  float v = 0;
  EXPECT_TRUE(dst.isUniform(Rect(64, 0, 128, 64), &v));
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(dst.isUniform(Rect(0, 0, 64, 64), &v));
  EXPECT_EQ(v, 0.0f);
  // Nothing covered at all: the whole region is outside and filled.
  DataChannel far(10, 10, kTypeF32);
  ProcessTarget t2{dst, regionOf(Rect(0, 0, 128, 64)), true, 0};
  // The first input begins at column 500, past the region. One input without overlap is enough to
  // leave nothing covered, so the 1.0 from before is overwritten too.
  applyToPlanes4(op, t2, {far, {500, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}});
  EXPECT_TRUE(dst.isUniform(Rect(0, 0, 128, 64), &v));
  EXPECT_EQ(v, 0.0f);
}

TEST(PlaneDrivers, ClassifyShortcuts) {
  DataChannel a = randomChannel(64, 64, 5), u(64, 64, kTypeU8), dst(64, 64, kTypeU8);
  ProcessTarget t{dst, regionOf(Rect(0, 0, 64, 64))};
  // The answer 1 makes the target take over the first input's tile, and process is not called.
  Recorder same(-1, 1, true);  // trivial: classified without uniform inputs
  applyToPlanes4(same, t, {a, {0, 0}}, {u, {0, 0}}, {u, {0, 0}}, {u, {0, 0}});
  EXPECT_EQ(same.classified, 1);
  EXPECT_TRUE(same.extents.empty());
  EXPECT_EQ(dst.tileIdentity(0), a.tileIdentity(0));  // shares input 1's tile
  // With the answer -1 and uniform inputs, one element is worked out for the whole tile, hence the
  // extent of 1 x 1.
  Recorder one(-1, -1);
  ProcessTarget t2{dst, regionOf(Rect(0, 0, 64, 64))};
  applyToPlanes4(one, t2, {u, {0, 0}}, {u, {0, 0}}, {u, {0, 0}}, {u, {0, 0}});
  EXPECT_EQ(one.extents, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(dst.tileIdentity(0), u.tileIdentity(0));  // the cached zero tile
  Recorder general(-1, 0);
  ProcessTarget t3{dst, regionOf(Rect(0, 0, 64, 64))};
  applyToPlanes4(general, t3, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}});
  EXPECT_EQ(general.classified, 0);  // no uniform input, not trivial
}

TEST(PlaneDriversDeathTest, TypeMismatchIsFatal) {
  DataChannel a(64, 64, kTypeU8), dst(64, 64, kTypeU16);
  Recorder op(-1);
  ProcessTarget t{dst, regionOf(Rect(0, 0, 64, 64))};
  // argument0 is the target, with type -2 where the operation expects -1. The parentheses are
  // escaped because the message is matched as a regular expression.
  EXPECT_DEATH(applyToPlanes4(op, t, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}),
               "Different type of argument0 \\( DataChannel: -2, Function: -1 \\)");
}

TEST(PlaneDrivers, ProgressCountsTilesAndStopsOnCancel) {
  DataChannel a = randomChannel(256, 128, 9), dst(256, 128, kTypeU8);
  class Cancelling : public ProgressData {
  public:
    void step() override {
      // The base class counts first, so the check sees the tile just finished; the second one
      // cancels the run.
      ProgressData::step();
      if (done.load() == 2) cancel();
    }
  } progress;
  Recorder op;
  ProcessTarget t{dst, regionOf(Rect(0, 0, 256, 128))};
  applyToPlanes5(op, t, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, &progress);
  // 256 x 128 makes 4 * 2 = 8 tiles. The total counts them all, though only two are processed
  // before the cancel takes hold.
  EXPECT_EQ(progress.total, 8);
  EXPECT_EQ(op.extents.size(), 2u);
  ProgressData cancelled;
  // Cancelled before the start, so not even one tile may be processed.
  cancelled.cancel();
  Recorder none;
  applyToPlanes5(none, t, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, {a, {0, 0}}, &cancelled);
  EXPECT_TRUE(none.extents.empty());
}

}  // namespace
