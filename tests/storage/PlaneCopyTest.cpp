/*
 * Checks copies and fills between planes, single channels, pyramids and regions. Sources come
 * mostly from pattern, whose values differ by channel and position, so that a wrong channel or a
 * wrong shift shows up. A copy of a whole plane to the same place may hand over the channels
 * themselves, which the tests see as equal pointers; other copies move pixels. Channels that the
 * destination lacks are skipped and never added.
 */
#include "storage/PlaneCopy.h"

#include "tests/storage/ChannelSamples.h"

#include <gtest/gtest.h>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;

using Tavro::Test::at8;
using Tavro::Test::put8;

namespace {

// Source plane whose channel id holds id * 10 + x + y at (x, y).
PixelPlane pattern(ChannelSet mask, int w, int h) {
  // Channel 3 holds 30 + 10 + 10 = 50 at (10, 10). The cast wraps above 255, as for channel 13 at
  // (63, 63): 130 + 126 = 256 becomes 0.
  PixelPlane p(mask, kTypeU8, w, h);
  for (int id = 1; id < 17; ++id) {
    if (!(mask & (1u << id))) continue;
    DataChannel* c = p.writableChannel(id);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put8(*c, x, y, uint8_t(id * 10 + x + y));
  }
  return p;
}

TEST(PlaneCopy, WholePlaneIsShared) {
  PixelPlane src = pattern(0x1C, 70, 70);
  PixelPlane dst(0x1C, kTypeU8, 70, 70);
  // Same size, same channels and no shift, so the destination takes over the source's channels.
  copy(dst, src, 0x1C, Rect(0, 0, 70, 70), Point(0, 0));
  for (int id : {2, 3, 4}) EXPECT_EQ(dst.channel(id), src.channel(id));
  PixelPlane moved(0x1C, kTypeU8, 70, 70);
  // A shift of one row rules sharing out; source row 0 lands in row 1, and row 0 keeps its zeros.
  copy(moved, src, 0x1C, Rect(0, 0, 70, 70), Point(0, 1));
  EXPECT_NE(moved.channel(2), src.channel(2));
  EXPECT_EQ(at8(*moved.channel(2), 3, 1), at8(*src.channel(2), 3, 0));
  EXPECT_EQ(at8(*moved.channel(2), 3, 0), 0);
}

TEST(PlaneCopy, ExtraDestinationChannelBlocksSharingAndStays) {
  PixelPlane src = pattern(0x1C, 64, 64);
  PixelPlane dst = pattern(0x201C, 64, 64);
  DataChannel* alpha = dst.channel(13);
  copy(dst, src, 0x1C, Rect(0, 0, 64, 64), Point(0, 0));
  EXPECT_EQ(dst.channel(13), alpha);
  EXPECT_EQ(at8(*dst.channel(13), 5, 5), 13 * 10 + 10);
  EXPECT_EQ(at8(*dst.channel(2), 5, 5), at8(*src.channel(2), 5, 5));
}

TEST(PlaneCopy, NegativePointAndMissingChannels) {
  PixelPlane src = pattern(0x201C, 40, 40);
  PixelPlane dst(0x1C, kTypeU8, 40, 40);
  // Source pixels 10 to 39 land on 0 to 29 in both directions, and those from 30 on stay zero.
  // Channel 13 is asked for but absent from the destination.
  copy(dst, src, 0x201C, Rect(0, 0, 40, 40), Point(-10, -10));
  EXPECT_EQ(at8(*dst.channel(3), 0, 0), at8(*src.channel(3), 10, 10));
  EXPECT_EQ(at8(*dst.channel(3), 29, 29), at8(*src.channel(3), 39, 39));
  EXPECT_EQ(at8(*dst.channel(3), 30, 30), 0);
  EXPECT_FALSE(dst.hasChannel(13));
}

TEST(PlaneCopy, RegionForms) {
  PixelPlane src = pattern(0x2, 20, 20);
  PixelPlane dst(0x2, kTypeU8, 20, 20);
  Region empty;
  copy(dst, src, 0x2, empty, Point(0, 0));
  Region r;
  r = Rect(2, 2, 6, 6);
  // A mask of 0 names no channel, so nothing is copied although the region is not empty.
  copy(dst, src, 0u, r, Point(0, 0));
  EXPECT_EQ(at8(*dst.channel(1), 3, 3), 0);
  // Destination coordinates, offset (5, 0): source columns -5..4 of which 0..4 exist.
  Region d;
  d = Rect(0, 0, 10, 10);
  // The region precedes the source here and is in destination coordinates: column 9 reads source
  // column 9 - 5 = 4.
  copy(dst, d, src, 0x2, Point(5, 0));
  EXPECT_EQ(at8(*dst.channel(1), 4, 0), 0);
  EXPECT_EQ(at8(*dst.channel(1), 5, 0), at8(*src.channel(1), 0, 0));
  EXPECT_EQ(at8(*dst.channel(1), 9, 3), at8(*src.channel(1), 4, 3));
  // Source coordinates.
  PixelPlane dst2(0x2, kTypeU8, 20, 20);
  // With the region after the source, it is in source coordinates and the point is added: (2, 2)
  // goes to (3, 3), while (2, 2) itself is not written.
  copy(dst2, src, 0x2, r, Point(1, 1));
  EXPECT_EQ(at8(*dst2.channel(1), 3, 3), at8(*src.channel(1), 2, 2));
  EXPECT_EQ(at8(*dst2.channel(1), 2, 2), 0);
  // One whole rectangle at offset 0 tries sharing first.
  Region whole;
  whole = Rect(0, 0, 20, 20);
  PixelPlane dst3(0x2, kTypeU8, 20, 20);
  copy(dst3, src, 0x2, whole, Point(0, 0));
  EXPECT_EQ(dst3.channel(1), src.channel(1));
}

TEST(PlaneCopy, PerChannelRegions) {
  PixelPlane src = pattern(0x201C, 20, 20);
  PixelPlane dst(0x201C, kTypeU8, 20, 20);
  ChannelRegions regions;
  regions.add(0x1C, Rect(0, 0, 5, 5));
  regions.add(0x2000, Rect(10, 10, 12, 12));
  // Each channel follows its own region: 2 to 4 change only in the 5 x 5 corner, 13 only in the
  // small square at (10, 10).
  copyRegion(dst, regions, src, Point(0, 0));
  EXPECT_EQ(at8(*dst.channel(2), 1, 1), at8(*src.channel(2), 1, 1));
  EXPECT_EQ(at8(*dst.channel(4), 4, 4), at8(*src.channel(4), 4, 4));
  EXPECT_EQ(at8(*dst.channel(13), 1, 1), 0);
  EXPECT_EQ(at8(*dst.channel(13), 11, 11), at8(*src.channel(13), 11, 11));
  EXPECT_EQ(at8(*dst.channel(2), 11, 11), 0);
}

TEST(PlaneCopy, ChannelForms) {
  DataChannel c(30, 30, kTypeU8);
  put8(c, 2, 2, 99);
  PixelPlane dst(0x2000, kTypeU8, 30, 30);
  copyChannel(dst, c, 13, Rect(0, 0, 30, 30), Point(1, 1));
  EXPECT_EQ(at8(*dst.channel(13), 3, 3), 99);
  copyChannel(dst, c, 5, Rect(0, 0, 30, 30), Point(0, 0));
  EXPECT_FALSE(dst.hasChannel(5));
  DataChannel out(30, 30, kTypeU8);
  Region r;
  r = Rect(0, 0, 30, 30);
  // The opposite shift brings the 99 from (3, 3) back to (2, 2).
  copyChannelRegion(out, r, dst, 13, Point(-1, -1));
  EXPECT_EQ(at8(out, 2, 2), 99);
}

TEST(PlaneCopy, FromPyramidLevelZero) {
  PixelPlane src = pattern(0x1C, 70, 70);
  DataPyramid pyr(src);
  PixelPlane whole(0x1C, kTypeU8, 70, 70);
  copy(whole, pyr, 0x1C, Rect(0, 0, 70, 70), Point(0, 0));
  EXPECT_EQ(whole.channel(2), src.channel(2));
  PixelPlane part(0x1C, kTypeU8, 70, 70);
  // For a rectangle the point is where its top left corner lands, not an offset: source (10, 10)
  // goes to (0, 0).
  copy(part, pyr, 0x1C, Rect(10, 10, 20, 20), Point(0, 0));
  EXPECT_EQ(at8(*part.channel(3), 0, 0), at8(*src.channel(3), 10, 10));
}

TEST(PlaneCopy, FillsConvertAndSkip) {
  PixelPlane p(0x201C, kTypeU8, 70, 70);
  const float rgb[3] = {1.0f, 0.5f, 0.0f};
  // Float values are scaled to 8 bits and rounded: 0.5 * 255 = 127.5 gives 128. Channel 13 is not
  // in the format and keeps its zeros.
  fill(p, Rect(0, 0, 70, 70), rgb, PixelFormat(0x1C, kTypeF32));
  EXPECT_EQ(at8(*p.channel(2), 3, 3), 255);
  EXPECT_EQ(at8(*p.channel(3), 3, 3), 128);
  EXPECT_EQ(at8(*p.channel(4), 3, 3), 0);
  EXPECT_EQ(at8(*p.channel(13), 3, 3), 0);
  // A null pixel fills with zero, here in the 10 x 10 corner alone.
  fill(p, Rect(0, 0, 10, 10), nullptr, PixelFormat(0x1C, kTypeF32));
  EXPECT_EQ(at8(*p.channel(2), 3, 3), 0);
  EXPECT_EQ(at8(*p.channel(2), 30, 30), 255);
  // Missing ChannelIds and placeholders are skipped.
  PixelFormat::Entry f[] = {{0, kTypeU8}, {5, kTypeU8}, {13, kTypeU8}, {-1, 0}};
  // Skipped entries still take up their byte: the placeholder has offset 0, the absent channel 5
  // offset 1, so channel 13 reads offset 2, the value 3.
  const uint8_t px[3] = {1, 2, 3};
  Region r;
  // The region runs to 100 in a plane of 70, so the fill has to stop at the plane's edge.
  r = Rect(60, 60, 100, 100);
  fillRegion(p, r, px, PixelFormat(f));
  EXPECT_EQ(at8(*p.channel(13), 65, 65), 3);
  EXPECT_FALSE(p.hasChannel(5));
  ChannelRegions regions;
  regions.add(0x2000, Rect(0, 0, 2, 2));
  fill(p, regions, px, PixelFormat(f));
  EXPECT_EQ(at8(*p.channel(13), 1, 1), 3);
  EXPECT_EQ(at8(*p.channel(13), 2, 2), 0);
}

}  // namespace
