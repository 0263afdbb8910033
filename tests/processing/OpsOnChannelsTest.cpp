// The operations run by the channel drivers over real channels.
#include <gtest/gtest.h>

#include "OpsTestChannels.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/Multiply.h"

using namespace Tavro::DataStorage;
using namespace OpsTest;
using Rect = Tavro::Detail::RectT<int>;
using Region = Tavro::Detail::Region;

namespace {

Region regionOf(const Rect& r) {
  Region g;
  g.add(r);
  return g;
}

}  // namespace

TEST(OpsOnChannels, MultiplyByUniformZeroGivesUniformTiles) {
  DataChannel a(128, 64, -1), b(128, 64, -1), dst(128, 64, -2);
  fillRandom<-1>(a, 1);
  fillValue<-1>(b, 0);
  fillRandom<-2>(dst, 2);
  auto op = createMul(-2, -1, -1);
  ChannelTarget t{&dst, regionOf({0, 0, 100, 64})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  EXPECT_TRUE(dst.isTileUniform(0));
  EXPECT_EQ(get<-2>(dst, 10, 10), 0);
  EXPECT_FALSE(dst.isTileUniform(1));  // partial piece filled, the rest kept
  EXPECT_EQ(get<-2>(dst, 99, 63), 0);
  EXPECT_NE(get<-2>(dst, 100, 0) + get<-2>(dst, 101, 0) + get<-2>(dst, 127, 5), 0);
}

TEST(OpsOnChannels, MultiplyPerPixelThroughTheDriver) {
  DataChannel a(100, 70, -1), b(100, 70, -2), dst(100, 70, -1);
  fillRandom<-1>(a, 3);
  fillRandom<-2>(b, 4);
  auto op = createMul(-1, -1, -2);
  ChannelTarget t{&dst, regionOf({0, 0, 100, 70})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  for (int y = 0; y < 70; y += 3)
    for (int x = 0; x < 100; ++x) {
      const unsigned p = (unsigned(get<-1>(a, x, y)) * 257u * get<-2>(b, x, y) + 32767u) / 65535u;
      ASSERT_EQ(get<-1>(dst, x, y), (p + 127) / 257) << x << "," << y;
    }
}

TEST(OpsOnChannels, AlphaBlendUniformTilesStayUniform) {
  DataChannel a(128, 64, -1), b(128, 64, -1), dst(128, 64, -1);
  fillValue<-1>(a, 100);
  fillValue<-1>(b, 200);
  fillRandom<-1>(dst, 1);
  auto op = createAlphaBlend(-1, -1, -1);
  op->setOpacity(0.5f);
  ChannelTarget t{&dst, regionOf({0, 0, 128, 64})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  EXPECT_TRUE(dst.isTileUniform(0));
  EXPECT_TRUE(dst.isTileUniform(1));
  EXPECT_EQ(get<-1>(dst, 70, 9), 161);
  // Per-pixel input 1 at opacity 0: the destination shares input 1's tiles.
  DataChannel r(128, 64, -1);
  fillRandom<-1>(r, 2);
  op->setOpacity(0.0f);
  ChannelTarget t2{&dst, regionOf({0, 0, 128, 64})};
  applyToChannels2(op.get(), t2, {&r, 0, 0}, {&b, 0, 0});
  EXPECT_EQ(dst.tileIdentity(0), r.tileIdentity(0));
}
