/*
 * Checks PixelPlane as a set of channels of one size that copies share until one of them writes.
 * The cases follow the shared state through copying, writing, resetting, resizing and swapping,
 * and compare channel pointers to tell sharing from a private copy. Others cover the common type
 * kept for the whole plane, the fit with a colour profile, and planes built from a channel or from
 * level zero of a pyramid.
 */
#include "storage/PixelPlane.h"

#include "storage/ChannelCopy.h"

#include "tests/storage/ChannelSamples.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Tavro::CMM::cProfile;
using Tavro::CMM::ProfilePtr;

using Tavro::Test::at8;
using Tavro::Test::put8;

namespace {

TEST(PixelPlane, MaskConstructorAndFormat) {
  PixelPlane p(0x201C, kTypeU8, 100, 70);
  EXPECT_EQ(p.channelCount(), 4);
  EXPECT_EQ(p.channelType(0), -1);
  // Sizes round up to whole 64 x 64 tiles: 100 columns and 70 rows both need two.
  EXPECT_EQ(p.tilesX(), 2);
  EXPECT_EQ(p.tilesY(), 2);
  for (int id : {2, 3, 4, 13}) {
    ASSERT_NE(p.channel(id), nullptr) << id;
    EXPECT_EQ(p.channel(id)->width(), 100);
    EXPECT_EQ(p.channel(id)->tileIdentity(0), p.channel(2)->tileIdentity(3));  // one cached zero tile
  }
  EXPECT_EQ(p.channel(1), nullptr);
  PixelFormat f = p.pixelFormat(0xFFFFFFFFu);
  EXPECT_EQ(f, PixelFormat(0x201C, kTypeU8));
  EXPECT_EQ(f.offsets[3], 3u);
  PixelPlane empty(0, kTypeU16, 10, 10);
  EXPECT_EQ(empty.channelCount(), 0);
  // With no channels to ask, the type given to the constructor is still reported.
  EXPECT_EQ(empty.channelType(0), -2);
}

TEST(PixelPlane, CommonTypeFollowsChannelTypes) {
  PixelPlane p(0x201C, kTypeU8, 100, 70);
  p.setChannelType(13, -2);
  EXPECT_EQ(p.channel(13)->type(), kTypeU16);
  EXPECT_EQ(p.channelType(0), 0);
  EXPECT_EQ(p.colorChannelType(), -1);
  p.setChannelType(13, -1);
  EXPECT_EQ(p.channelType(0), 0);  // stays mixed
  // Colour channels alone decide the colour channel type when mixed.
  PixelPlane q(0x1C, kTypeU8, 10, 10);
  // The plane has no channel 13 yet; setting its type adds it, and the 16-bit channel makes the
  // plane mixed.
  q.setChannelType(13, -2);
  EXPECT_EQ(q.channelType(0), 0);
  EXPECT_EQ(q.colorChannelType(), -1);
  q.removeChannel(13);
  // Removing a channel works the common type out anew, unlike setting a type back, which left it
  // at 0 above.
  EXPECT_EQ(q.channelType(0), -1);
  q.removeChannel(2);
  q.removeChannel(3);
  q.removeChannel(4);
  EXPECT_EQ(q.channelType(0), 0);
  EXPECT_EQ(q.channelCount(), 0);
  // The plane is empty by now, and 0 is no type a channel can be given.
  EXPECT_THROW(q.setChannelType(5, 0), std::runtime_error);
}

TEST(PixelPlane, ColorChannelTypeWithMixedAlpha) {
  PixelPlane p(0x201C, kTypeU8, 16, 16);
  p.setChannelType(13, -2);
  EXPECT_EQ(p.colorChannelType(), -1);
}

TEST(PixelPlane, CopyOnWriteAtChannelLevel) {
  PixelPlane a(0x201C, kTypeU8, 100, 70);
  PixelPlane b(a);
  EXPECT_EQ(a.channel(3), b.channel(3));
  // Asking for write access is what parts the two planes, and for this channel alone; the pointer
  // from channel() may still be shared.
  DataChannel* w = b.writableChannel(2);
  EXPECT_NE(w, a.channel(2));
  EXPECT_EQ(a.channel(3), b.channel(3));
  EXPECT_EQ(a.channel(13), b.channel(13));
  put8(*w, 5, 5, 200);
  EXPECT_EQ(at8(*a.channel(2), 5, 5), 0);
  EXPECT_EQ(at8(*b.channel(2), 5, 5), 200);
  // Asking again keeps the now private channel.
  EXPECT_EQ(b.writableChannel(2), w);
}

TEST(PixelPlane, ResetChannelGivesZeroOnlyWhenShared) {
  PixelPlane a(0x2, kTypeU8, 10, 10);
  put8(*a.writableChannel(1), 1, 1, 9);
  EXPECT_EQ(at8(*a.resetChannel(1), 1, 1), 9);  // held alone: contents kept
  PixelPlane b(a);
  DataChannel* z = b.resetChannel(1);
  // Plane a still holds the old channel, so b gets a new one of zeros and the 9 stays with a.
  EXPECT_EQ(at8(*z, 1, 1), 0);
  EXPECT_EQ(at8(*a.channel(1), 1, 1), 9);
}

TEST(PixelPlane, SetChannelIntoEmptyPlaneTakesItsGeometry) {
  PixelPlane p;
  DataChannel c(130, 20, kTypeF32);
  p.setChannel(5, c);
  // A default plane has no size, so it takes 130 x 20 from the channel; 130 columns need three
  // tiles.
  EXPECT_EQ(p.width(), 130);
  EXPECT_EQ(p.height(), 20);
  EXPECT_EQ(p.tilesX(), 3);
  EXPECT_EQ(p.channelType(0), -3);
  EXPECT_NE(p.channel(5), &c);  // a tile-sharing copy
  PixelPlane q(c, 13);
  EXPECT_EQ(q.channelMask(), 0x2000u);
}

TEST(PixelPlane, ResizeKeepsOrDrops) {
  PixelPlane a(0x2, kTypeU8, 100, 70);
  put8(*a.writableChannel(1), 3, 4, 77);
  PixelPlane other(a);
  a.resize(128, 128, true);
  EXPECT_EQ(a.width(), 128);
  EXPECT_EQ(a.channel(1)->height(), 128);
  EXPECT_EQ(at8(*a.channel(1), 3, 4), 77);
  EXPECT_EQ(other.channel(1)->width(), 100);  // the other holder keeps its size
  // A resize to the size it already has, with contents kept, must not replace the channel.
  DataChannel* before = a.channel(1);
  a.resize(128, 128, true);
  EXPECT_EQ(a.channel(1), before);
  // Position (3, 4) would still fit into 64 x 64; its value goes because contents are not kept.
  a.resize(64, 64, false);
  EXPECT_EQ(at8(*a.channel(1), 3, 4), 0);
}

TEST(PixelPlane, ProfileCompatibility) {
  ProfilePtr grey = Tavro::Test::profileOf(Tavro::CMM::kSigGray);
  ProfilePtr rgb = Tavro::Test::profileOf(Tavro::CMM::kSigRgb);
  EXPECT_FALSE(PixelPlane(0x201C, kTypeU8, 8, 8).isProfileCompatible(grey));
  EXPECT_TRUE(PixelPlane(0x201C, kTypeU8, 8, 8).isProfileCompatible(rgb));
  // A plane with channel 12 alone fits the RGB profile, and so does one without pixels; channels 1
  // and 2 together do not.
  EXPECT_TRUE(PixelPlane(0x1000, kTypeU8, 8, 8).isProfileCompatible(rgb));
  EXPECT_TRUE(PixelPlane(0x2, kTypeU8, 0, 0).isProfileCompatible(rgb));
  EXPECT_TRUE(PixelPlane(0x2, kTypeU8, 8, 8).isProfileCompatible(ProfilePtr()));
  EXPECT_FALSE(PixelPlane(0x6, kTypeU8, 8, 8).isProfileCompatible(rgb));
}

TEST(PixelPlane, PlaneFromEmptyPyramidIsEmpty) {
  DataPyramid empty;
  PixelPlane p(empty);
  EXPECT_EQ(p.width(), 0);
  EXPECT_EQ(p.channelCount(), 0);
}

TEST(PixelPlane, PlaneFromPyramidSharesLevelZero) {
  PixelPlane src(0x1C, kTypeU16, 100, 70);
  DataPyramid pyr(src);
  PixelPlane p(pyr);
  // Same pointer, so building the pyramid and then the plane copied no pixels of level zero.
  EXPECT_EQ(p.channel(2), src.channel(2));
  EXPECT_EQ(p.channelType(0), -2);
  EXPECT_EQ(p.channelCount(), 3);
}

}  // namespace

namespace {

TEST(PixelPlane, SwapChannelsLeavesCounts) {
  PixelPlane a(0x2, kTypeU8, 8, 8), b(0x4, kTypeU16, 8, 8);
  DataChannel* grey = a.channel(1);
  // b has no channel 1, so a receives a null pointer in exchange for its own.
  a.swapChannels(1, b, 1);
  EXPECT_EQ(b.channel(1), grey);
  EXPECT_EQ(a.channel(1), nullptr);
  EXPECT_EQ(a.channelCount(), 1);  // the caller keeps counts right
  // Swapping an absent channel with itself must leave it absent.
  a.swapChannels(2, a, 2);
  EXPECT_EQ(a.channel(2), nullptr);
}

}  // namespace
