#include "storage/ColorManagedCopy.h"

#include "tests/storage/CMMTestDouble.h"

#include <gtest/gtest.h>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Tavro::Test::InvertingProcessing;

namespace {

uint8_t at8(const DataChannel& c, int x, int y) {
  DataChannel::TileReadOnly r(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  return r.as<uint8_t>()[(x & 63) + 64 * (y & 63)];
}

void put8(DataChannel& c, int x, int y, uint8_t v) {
  DataChannel::TileReadWrite w(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  w.as<uint8_t>()[(x & 63) + 64 * (y & 63)] = v;
}

PixelPlane rgbaPattern(int w, int h, const Tavro::CMM::ProfilePtr& profile = {}) {
  PixelPlane p(0x201C, -1, w, h, profile);
  for (int id : {2, 3, 4, 13}) {
    DataChannel* c = p.writableChannel(id);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put8(*c, x, y, uint8_t(id * 16 + x + 3 * y));
  }
  return p;
}

TEST(ColorManagedCopy, SameSpaceIsThePlainCopy) {
  PixelPlane src = rgbaPattern(64, 64);
  PixelPlane dst(0x201C, -1, 64, 64);
  InvertingProcessing::calls = 0;
  copy(dst, src, Rect(0, 0, 64, 64), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 0);
  for (int id : {2, 3, 4, 13}) EXPECT_EQ(dst.channel(id), src.channel(id));  // whole-plane sharing
}

TEST(ColorManagedCopy, ColourConvertedAlphaCopied) {
  PixelPlane src = rgbaPattern(100, 70);
  PixelPlane dst(0x201C, -1, 100, 70, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  copy(dst, src, Rect(0, 0, 100, 70), Point(0, 0));
  for (int y : {0, 35, 69})
    for (int x : {0, 63, 64, 99}) {
      for (int id : {2, 3, 4}) ASSERT_EQ(at8(*dst.channel(id), x, y), 255 - at8(*src.channel(id), x, y));
      ASSERT_EQ(at8(*dst.channel(13), x, y), at8(*src.channel(13), x, y));
    }
}

TEST(ColorManagedCopy, UniformSourceTileConvertsOnePixel) {
  PixelPlane src(0x1C, -1, 64, 64);
  const uint8_t v = 200;
  for (int id : {2, 3, 4}) src.writableChannel(id)->fill(Rect(0, 0, 64, 64), &v);
  PixelPlane dst(0x1C, -1, 64, 64, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  InvertingProcessing::calls = 0;
  InvertingProcessing::pixels = 0;
  copy(dst, src, Rect(0, 0, 64, 64), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::pixels.load(), 1);
  DataChannel cached(64, 64, -1);
  const uint8_t inv = 55;
  cached.fill(cached.bounds(), &inv);
  EXPECT_EQ(dst.channel(2)->tileIdentity(0), cached.tileIdentity(0));
}

TEST(ColorManagedCopy, AlignedTilesRunWholeTilesShiftedRunsRows) {
  PixelPlane src = rgbaPattern(128, 64);
  PixelPlane dst(0x1C, -1, 192, 64, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  InvertingProcessing::calls = 0;
  InvertingProcessing::pixels = 0;
  copy(dst, src, Rect(0, 0, 128, 64), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 2);
  EXPECT_EQ(InvertingProcessing::pixels.load(), 2 * 4096);
  InvertingProcessing::calls = 0;
  copy(dst, src, Rect(0, 0, 128, 64), Point(10, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 4 * 64);  // two destination tiles per source tile, row by row
  EXPECT_EQ(at8(*dst.channel(3), 10, 5), 255 - at8(*src.channel(3), 0, 5));
  EXPECT_EQ(at8(*dst.channel(3), 137, 63), 255 - at8(*src.channel(3), 127, 63));
}

TEST(ColorManagedCopy, SourceRectangleClippedFirst) {
  PixelPlane src = rgbaPattern(50, 50);
  PixelPlane dst(0x201C, -1, 50, 50, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  copy(dst, src, Rect(-5, -5, 20, 20), Point(0, 0));
  EXPECT_EQ(at8(*dst.channel(2), 5, 5), 255 - at8(*src.channel(2), 0, 0));
  EXPECT_EQ(at8(*dst.channel(2), 4, 4), 0);
  EXPECT_EQ(at8(*dst.channel(13), 5, 5), at8(*src.channel(13), 0, 0));
  // The region form.
  PixelPlane dst2(0x201C, -1, 50, 50, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  Tavro::Detail::Region region;
  region = Rect(10, 10, 20, 20);
  copy(dst2, src, region, Point(3, 0));
  EXPECT_EQ(at8(*dst2.channel(4), 13, 10), 255 - at8(*src.channel(4), 10, 10));
  EXPECT_EQ(at8(*dst2.channel(13), 13, 10), at8(*src.channel(13), 10, 10));
  EXPECT_EQ(at8(*dst2.channel(4), 12, 10), 0);
}

}  // namespace
