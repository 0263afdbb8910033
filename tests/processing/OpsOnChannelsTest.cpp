// The operations run by the channel drivers over real channels.
#include <gtest/gtest.h>

#include "OpsTestChannels.h"
#include "processing/ops/ChannelDrivers.h"
#include "storage/PlaneDrivers.h"
#include "processing/blend/NormalBlend.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/AlphaDissolve.h"
#include "processing/ops/CopyNotZero.h"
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
  // 128 by 64 elements make two tiles of 64 by 64 side by side.
  DataChannel a(128, 64, kTypeU8), b(128, 64, kTypeU8), dst(128, 64, kTypeU16);
  fillRandom<kTypeU8>(a, 1);
  fillValue<kTypeU8>(b, 0);
  fillRandom<kTypeU16>(dst, 2);
  auto op = createMul(kTypeU16, kTypeU8, kTypeU8);
  // The region covers tile 0 completely but stops at column 100, inside tile 1. The first can
  // become a uniform tile, while the second has to stay per pixel to keep its columns 100 to 127.
  ChannelTarget t{&dst, regionOf({0, 0, 100, 64})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  EXPECT_TRUE(dst.isTileUniform(0));
  EXPECT_EQ(get<kTypeU16>(dst, 10, 10), 0);
  EXPECT_FALSE(dst.isTileUniform(1));  // partial piece filled, the rest kept
  EXPECT_EQ(get<kTypeU16>(dst, 99, 63), 0);
  // These three elements lie outside the region and still hold the random fill. Their sum is
  // tested because a single random element could be zero by itself.
  EXPECT_NE(get<kTypeU16>(dst, 100, 0) + get<kTypeU16>(dst, 101, 0) + get<kTypeU16>(dst, 127, 5), 0);
}

TEST(OpsOnChannels, MultiplyPerPixelThroughTheDriver) {
  // Neither side is a multiple of 64, so the right and bottom tiles are covered in part.
  DataChannel a(100, 70, kTypeU8), b(100, 70, kTypeU16), dst(100, 70, kTypeU8);
  fillRandom<kTypeU8>(a, 3);
  fillRandom<kTypeU16>(b, 4);
  auto op = createMul(kTypeU8, kTypeU8, kTypeU16);
  ChannelTarget t{&dst, regionOf({0, 0, 100, 70})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  for (int y = 0; y < 70; y += 3)
    for (int x = 0; x < 100; ++x) {
      // The 8-bit operand is widened by 257, multiplied in 16 bits with rounding, then narrowed.
      // For 128 and 32768: 32896 * 32768 / 65535 rounds to 16448, and (16448 + 127) / 257 gives
      // 64. The largest product plus 32767 is 4294868992, which still fits a 32-bit unsigned.
      const unsigned p = (unsigned(get<kTypeU8>(a, x, y)) * 257u * get<kTypeU16>(b, x, y) + 32767u) / 65535u;
      ASSERT_EQ(get<kTypeU8>(dst, x, y), (p + 127) / 257) << x << "," << y;
    }
}

TEST(OpsOnChannels, AlphaBlendUniformTilesStayUniform) {
  DataChannel a(128, 64, kTypeU8), b(128, 64, kTypeU8), dst(128, 64, kTypeU8);
  fillValue<kTypeU8>(a, 100);
  fillValue<kTypeU8>(b, 200);
  fillRandom<kTypeU8>(dst, 1);
  auto op = createAlphaBlend(kTypeU8, kTypeU8, kTypeU8);
  op->setOpacity(0.5f);
  ChannelTarget t{&dst, regionOf({0, 0, 128, 64})};
  applyToChannels2(op.get(), t, {&a, 0, 0}, {&b, 0, 0});
  EXPECT_TRUE(dst.isTileUniform(0));
  EXPECT_TRUE(dst.isTileUniform(1));
  // The opacity scales input 2, and the two then combine as a union of alphas: 100 + 100 - 100 *
  // 100 / 255 = 160.8, rounded to 161.
  EXPECT_EQ(get<kTypeU8>(dst, 70, 9), 161);
  // Per-pixel input 1 at opacity 0: the destination shares input 1's tiles.
  DataChannel r(128, 64, kTypeU8);
  fillRandom<kTypeU8>(r, 2);
  op->setOpacity(0.0f);
  ChannelTarget t2{&dst, regionOf({0, 0, 128, 64})};
  applyToChannels2(op.get(), t2, {&r, 0, 0}, {&b, 0, 0});
  // Equal identities prove sharing, which equal element values alone would not. Both channels are
  // 8-bit, so no conversion stands in the way.
  EXPECT_EQ(dst.tileIdentity(0), r.tileIdentity(0));
}

TEST(OpsOnChannels, CopyNotZeroThroughAMask) {
  DataChannel src(128, 64, kTypeU16), mask(128, 64, kTypeU8), dst(128, 64, kTypeU8);
  fillRandom<kTypeU16>(src, 1);
  fillValue<kTypeU8>(dst, 9);
  // Mask values are just 0 and 1, so the test also shows that a mask of 1 lets the source through
  // in full instead of weighting it by 1/255.
  fillWith<kTypeU8>(mask, [](int x, int y) { return std::uint8_t(x < 64 ? 0 : (x + y) % 2); });
  const std::uint8_t zero = 0;
  mask.fillTile(0, &zero);  // a uniform zero mask leaves the tile alone
  auto op = createCopyNotZero(kTypeU8, kTypeU16, kTypeU8);
  ChannelTarget t{&dst, regionOf({0, 0, 128, 64})};
  applyToChannels2(op.get(), t, {&src, 0, 0}, {&mask, 0, 0});
  EXPECT_EQ(get<kTypeU8>(dst, 5, 5), 9);
  for (int x = 64; x < 128; ++x) {
    const unsigned s = get<kTypeU16>(src, x, 3);
    // Even sums x + 3 have a zero mask and keep the 9 from the fill. Odd ones take the source
    // narrowed to 8 bits, where 129 becomes 0 and 130 becomes 1.
    ASSERT_EQ(get<kTypeU8>(dst, x, 3), (x + 3) % 2 ? (s + 127) / 257 : 9u) << x;
  }
}

TEST(OpsOnChannels, DissolveUsesTheDestinationTileNumber) {
  DataChannel src(128, 128, kTypeU8), dst(128, 128, kTypeU16);
  fillValue<kTypeU8>(src, 200);
  auto op = createAlphaDissolve(kTypeU16, kTypeU8, 0);
  op->setOpacity(1.0f);
  ChannelTarget t{&dst, regionOf({0, 0, 128, 128})};
  applyToChannels1(op.get(), t, {&src, 0, 0});
  // Tiles 0 and 3 differ, each one run of 4096 (R = 1, x = 64 y + column).
  int differ = 0;
  // Element (x, y) of tile 0 is compared with the same position in tile 3. Source value and
  // opacity are equal for both, so a pattern that ignored the tile number would give no
  // differences at all.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) differ += get<kTypeU16>(dst, x, y) != get<kTypeU16>(dst, 64 + x, 64 + y);
  EXPECT_GT(differ, 0);
  // A uniform full source at full opacity is copied, converted.
  fillValue<kTypeU8>(src, 255);
  applyToChannels1(op.get(), t, {&src, 0, 0});
  EXPECT_TRUE(dst.isTileUniform(3));
  EXPECT_EQ(get<kTypeU16>(dst, 100, 100), 65535);
}

TEST(OpsOnChannels, NormalBlendThroughThePlaneDriver) {
  // Backdrop opaque in tile 0, transparent in tile 1, per pixel in tile 2;
  // the mask uniform 128 everywhere.
  DataChannel x1(192, 64, kTypeU8), a1(192, 64, kTypeU8), x2(192, 64, kTypeU8), a2(192, 64, kTypeU8),
      dst(192, 64, kTypeU8);
  fillValue<kTypeU8>(x1, 200);
  fillValue<kTypeU8>(x2, 50);
  fillValue<kTypeU8>(a2, 128);
  fillWith<kTypeU8>(a1, [](int x, int y) { return std::uint8_t(x < 64 ? 255 : x < 128 ? 0 : (x + y) % 256); });
  const std::uint8_t full = 255, zero = 0;
  // The pattern already wrote these values one by one; fillTile stores them again as one value for
  // the tile, which the uniform cases below depend on.
  a1.fillTile(0, &full);
  a1.fillTile(1, &zero);
  auto op = createBlend(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  ProcessTarget t{dst, regionOf({0, 0, 192, 64})};
  applyToPlanes4(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}});
  // Tile 0: mode 4, one value (200 -> 50 by 128): q255(127 * 200 + 128 * 50) = 125.
  EXPECT_TRUE(dst.isTileUniform(0));
  EXPECT_EQ(get<kTypeU8>(dst, 10, 10), 125);
  // Tile 1: transparent backdrop, a copy of x2 (shared uniform value).
  EXPECT_TRUE(dst.isTileUniform(1));
  EXPECT_EQ(get<kTypeU8>(dst, 100, 10), 50);
  // Tile 2: mode 1 per pixel, one element against the formula.
  const float a = float((140 + 3) % 256) * 0.003921569f, k = 128 * 0.003921569f;
  const float ar = (a + k) - a * k;
  // At (140, 3) the backdrop alpha is 143, so ar is 0.7813 and v about 0.4064, or 103.6 in 8 bits.
  // The weighted source and the weighted backdrop are summed before the division by ar.
  const float v = (50 * 0.003921569f * k + (a * (200 * 0.003921569f)) * (1 - k)) / ar;
  // Half a unit for rounding to an integer, plus a little for single-precision error.
  EXPECT_NEAR(get<kTypeU8>(dst, 140, 3), v * 255.0f, 0.51f);
}
