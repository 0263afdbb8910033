// The clone transfer: the clone map with offset, flips and scale, the
// plain and warped paths, and the per-tile done map.
#include "retouch/brushes/CloneTransfer.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

namespace {
using Tavro::DataStorage::kTypeF32;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Tavro::Test::writeAll;

constexpr int kW = 400, kH = 300;

// A float plane whose channel 2 holds x and channel 3 holds y (scaled to 0..1).
PixelPlane coordinatePlane() {
  PixelPlane p(0x0Cu, kTypeF32, kW, kH);
  std::vector<float> xs(size_t(kW) * kH), ys(xs.size());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      xs[size_t(y) * kW + x] = float(x) / 1000.0f;
      ys[size_t(y) * kW + x] = float(y) / 1000.0f;
    }
  writeAll(*p.writableChannel(2), xs);
  writeAll(*p.writableChannel(3), ys);
  return p;
}

struct CloneFixture {
  PixelPlane base = coordinatePlane();
  PixelPlane effect = PixelPlane(0x0Cu, kTypeF32, kW, kH);
  StrokeContext ctx;
  CloneFixture(double scale, int flips, int tool = kToolClone, bool restore = false) {
    StrokeParams p;
    p[kKeyTool] = tool;
    p[kKeyCloneScale] = scale;
    p[kKeyCloneRestore] = restore;
    p[kKeyCloneFlip] = flips;
    p[kKeyCloneSource] = QPoint(100, 100);
    p[kKeyCloneAnchor] = QPoint(300, 200);
    ctx.params[7] = p;
    beginCloneStroke(ctx, kW, kH);
  }
  void transfer(int l, int t, int r, int b) { CloneSourceTransfer(ctx, 7, QPoint(l, t), QPoint(r, b), base, effect); }
  // Source position seen at (x, y), in pixels.
  std::pair<double, double> at(int x, int y) const {
    return {readAll<float>(*effect.channel(2))[size_t(y) * kW + x] * 1000.0,
            readAll<float>(*effect.channel(3))[size_t(y) * kW + x] * 1000.0};
  }
};

struct MapCase {
  double scale;
  int flips;
  double sx, sy;
  double tolerance;
};

TEST(CloneSourceTransfer, MapsStrokePixelsToTheSource) {
  const MapCase cases[] = {
      {1.0, 0, 110.0, 105.0, 1e-3},               // plain copy
      {1.0, kFlipHorizontal, 90.0, 105.0, 1e-3},  // warped: S + F (p - A)
      {1.0, kFlipVertical, 110.0, 95.0, 1e-3},
      {2.0, 0, 105.0, 102.5, 1e-3},  // resampled between pixels
  };
  for (const auto& c : cases) {
    CloneFixture f(c.scale, c.flips);
    f.transfer(305, 200, 320, 210);
    const auto [x, y] = f.at(310, 205);
    EXPECT_NEAR(x, c.sx, c.tolerance) << "scale " << c.scale << " flips " << c.flips;
    EXPECT_NEAR(y, c.sy, c.tolerance) << "scale " << c.scale << " flips " << c.flips;
  }
}

TEST(CloneSourceTransfer, PlainCopyTouchesOnlyTheRectangleAndWarpGrowsToTiles) {
  CloneFixture plain(1.0, 0);
  plain.transfer(305, 200, 320, 210);
  EXPECT_EQ(plain.at(330, 205).first, 0.0);
  CloneFixture warped(1.0, kFlipHorizontal);
  warped.transfer(305, 200, 320, 210);
  EXPECT_NEAR(warped.at(290, 205).first, 100.0 + 10.0, 1e-3);  // same tile, warped with it
  EXPECT_TRUE(warped.ctx.clonePrepared);
}

TEST(CloneSourceTransfer, DoneTilesAreNotWarpedAgain) {
  CloneFixture f(2.0, 0);
  f.transfer(305, 200, 320, 210);
  // Mark a pixel of a done tile; a later event over the same tile keeps it.
  std::vector<float> c2 = readAll<float>(*f.effect.channel(2));
  c2[size_t(205) * kW + 310] = 0.5f;
  writeAll(*f.effect.writableChannel(2), c2);
  f.transfer(300, 195, 318, 215);
  EXPECT_EQ(readAll<float>(*f.effect.channel(2))[size_t(205) * kW + 310], 0.5f);
  // A new tile is warped on first contact.
  f.transfer(250, 205, 260, 210);
  EXPECT_NEAR(f.at(256, 207).first, 100.0 + (256.0 - 300.0) / 2.0, 1e-3);
}

TEST(CloneSourceTransfer, RestoreModeAndOtherToolsTransferNothing) {
  for (const auto& [tool, restore] : {std::pair{kToolClone, true}, std::pair{kToolHistory, false}}) {
    CloneFixture f(1.0, 0, tool, restore);
    f.transfer(305, 200, 320, 210);
    EXPECT_EQ(f.at(310, 205).first, 0.0) << tool;
  }
  CloneFixture unknown(1.0, 0);
  CloneSourceTransfer(unknown.ctx, 99, QPoint(305, 200), QPoint(320, 210), unknown.base, unknown.effect);
  EXPECT_EQ(unknown.at(310, 205).first, 0.0);
}

}  // namespace
