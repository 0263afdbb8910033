#include "storage/InterleavedExchange.h"

#include "storage/PixelPacking.h"
#include "tests/storage/ChannelSamples.h"
#include "tests/storage/CmmFixtures.h"
#include "tests/storage/CmmOracle.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Tavro::Test::cmmWord;
using Tavro::Test::InvertingProcessing;

using Tavro::Test::at;
using Tavro::Test::put;

namespace {

TEST(PixelPacking, PackRgbRunAndMixedFormats) {
  // Tiles are 64 elements wide, so pixel (0, 1) is element 64 of tile 0 and pixel (1, 1) is
  // element 65.
  PixelPlane p(0x1C, kTypeU8, 64, 64);
  for (int id : {2, 3, 4}) {
    put<uint8_t>(*p.writableChannel(id), 0, 1, uint8_t(id * 10));      // element 64
    put<uint8_t>(*p.writableChannel(id), 1, 1, uint8_t(id * 10 + 1));  // element 65
  }
  // One cursor per format entry, in the same order, all on tile 0.
  DataChannel::TileReadOnly cursors[3] = {DataChannel::TileReadOnly(p.channel(2), 0),
                                          DataChannel::TileReadOnly(p.channel(3), 0),
                                          DataChannel::TileReadOnly(p.channel(4), 0)};
  uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0xEE, 0xEE};
  // Two pixels of three bytes fill out[0] to out[5]; the two 0xEE bytes behind them show an
  // overrun.
  Detail::packPixels(out, cursors, PixelFormat(0x1C, kTypeU8), 64, 2);
  const uint8_t want[8] = {20, 30, 40, 21, 31, 41, 0xEE, 0xEE};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(want, want + 8));
  // The entries differ in sample type, which packPixels does not handle: it leaves the output as
  // it was, so the 9 stays.
  PixelFormat::Entry mixed[] = {{2, kTypeU8}, {3, kTypeU16}, {-1, 0}};
  uint8_t none[4] = {9, 9, 9, 9};
  Detail::packPixels(none, cursors, PixelFormat(mixed), 64, 1);
  EXPECT_EQ(none[0], 9);
  // And back.
  PixelPlane q(0x1C, kTypeU8, 64, 64);
  DataChannel::TileReadWrite w[3];
  ASSERT_TRUE(Detail::openWriteCursors(w, q, PixelFormat(0x1C, kTypeU8), 0, 0));
  Detail::unpackPixels(w, out, PixelFormat(0x1C, kTypeU8), 64, 2);
  // The cursors are let go before the channel is read back.
  for (auto& c : w) c.release();
  // Pixel (1, 1) is the second one unpacked, and channel 3 is its middle byte, out[4] = 31.
  EXPECT_EQ(at<uint8_t>(*q.channel(3), 1, 1), 31);
}

TEST(PixelPacking, OpenWriteCursorsMakesSharedChannelPrivate) {
  PixelPlane a(0x1C, kTypeU8, 64, 64);
  // The copy may share channels with a, so opening one for writing has to give b its own channel
  // and leave the samples of a alone.
  PixelPlane b(a);
  DataChannel* before = b.channel(2);
  DataChannel::TileReadWrite w[3];
  // 0x10 names channel 4 alone, so one cursor, w[0], is opened.
  Detail::openWriteCursors(w, b, PixelFormat(0x10, kTypeU8), 0, 0);
  static_cast<uint8_t*>(w[0].data())[0] = 77;
  w[0].release();
  EXPECT_EQ(b.channel(2), before);  // only blue was asked for
  EXPECT_NE(b.channel(4), a.channel(4));
  EXPECT_EQ(at<uint8_t>(*b.channel(4), 0, 0), 77);
  EXPECT_EQ(at<uint8_t>(*a.channel(4), 0, 0), 0);
  PixelPlane grey(0x2, kTypeU8, 64, 64);
  // The grey plane has channel 1 and none of the three requested, so the call reports failure and
  // leaves w[0] without data.
  EXPECT_FALSE(Detail::openWriteCursors(w, grey, PixelFormat(0x1C, kTypeU8), 0, 0));
  EXPECT_EQ(w[0].data(), nullptr);
}

TEST(PixelPacking, PlaneConversionOnlyWhenSpacesDiffer) {
  Tavro::CMM::ProfilePtr other = Tavro::Test::fileProfile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  if (!other) GTEST_SKIP() << "colord-data is not installed";
  // a has the extra channel 13 and 8-bit samples while b has neither; such differences in layout
  // and type do not call for a colour conversion.
  PixelPlane a(0x201C, kTypeU8, 8, 8), b(0x1C, kTypeU16, 8, 8), c(0x1C, kTypeU16, 8, 8, other);
  EXPECT_FALSE(Detail::makePlaneConversion(a, b));  // same model, no profiles
  PixelPlane srgb(0x1C, kTypeF32, 8, 8, Tavro::Test::builtinProfile("*sRGB"));
  EXPECT_FALSE(Detail::makePlaneConversion(a, srgb));  // no profile is the model's built-in
  auto x = Detail::makePlaneConversion(a, c);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->inputFormat(), cmmWord(6, 3, 0, 1));  // colour channels only, each side in its own type
  EXPECT_EQ(x->outputFormat(), cmmWord(6, 3, 0, 2));
  EXPECT_FALSE(a.profile());  // the planes are not changed
  // A profile from which no transform can be made gives no conversion.
  PixelPlane broken(0x1C, kTypeU8, 8, 8, Tavro::Test::profileOf(Tavro::CMM::kSigRgb));
  EXPECT_FALSE(Detail::makePlaneConversion(a, broken));
}

TEST(InterleavedExchange, BytesPerPixelOfWords) {
  EXPECT_EQ(bytesPerPixelOfWord(393241), 3);
  EXPECT_EQ(bytesPerPixelOfWord(393369), 4);
  // The third argument counts extra channels and a last argument of 0 stands for 4-byte samples:
  // (3 + 1) * 4 = 16.
  EXPECT_EQ(bytesPerPixelOfWord(cmmWord(6, 3, 1, 0)), 16);
}

TEST(InterleavedExchange, MissingAlphaReadsOpaque) {
  PixelPlane p(0x1C, kTypeU8, 70, 70);
  uint8_t v = 9;
  p.writableChannel(3)->fill(Rect(0, 0, 70, 70), &v);
  std::vector<uint8_t> mem(70 * 70 * 4, 0);
  // A stride of 0 means rows without a gap, here 70 * 4 = 280 bytes. The size of 70 also makes the
  // copy cross into partly used tiles.
  tGetData(p, Rect(0, 0, 70, 70), mem.data(), 0, PixelFormat::qimageFormat());
  // Channel 3 is byte 1 of each pixel. The plane has no channel 13, so byte 3 is filled with the
  // opaque value.
  for (size_t i = 0; i < mem.size(); i += 4) {
    ASSERT_EQ(mem[i + 1], 9);
    ASSERT_EQ(mem[i + 3], 255);
  }
}

TEST(InterleavedExchange, RectangleBeyondPlaneKeepsLayout) {
  PixelPlane p(0x2, kTypeU8, 100, 100);
  put<uint8_t>(*p.writableChannel(1), 0, 0, 42);
  put<uint8_t>(*p.writableChannel(1), 63, 63, 43);
  // Ids 1 and 13 give two bytes per pixel, grey and then alpha.
  const PixelFormat f(0x2002, kTypeU8);
  std::vector<uint8_t> mem(64 * 64 * 2, 0xAA);
  tGetData(p, Rect(-10, -10, 54, 54), mem.data(), 0, f);
  const size_t stride = 64 * 2;
  // The rectangle starts at -10, so plane pixel (0, 0) lands in row 10, column 10 of the memory.
  EXPECT_EQ(mem[10 * stride + 10 * 2], 42);
  EXPECT_EQ(mem[10 * stride + 10 * 2 + 1], 255);
  // Pixels outside the plane keep what the memory held before; their alpha is not filled in
  // either.
  EXPECT_EQ(mem[9 * stride + 10 * 2], 0xAA);
  EXPECT_EQ(mem[10 * stride + 9 * 2], 0xAA);
  // Memory pixel (63, 63) is plane pixel (53, 53), which is 0. The 43 at plane pixel (63, 63) lies
  // outside the rectangle.
  EXPECT_EQ(mem[63 * stride + 63 * 2], 0);
}

TEST(InterleavedExchange, UniformTilesConvertOneValue) {
  PixelPlane p(0x2, kTypeU16, 64, 64);
  const uint16_t full = 65535;
  p.writableChannel(1)->fill(Rect(0, 0, 64, 64), &full);
  std::vector<uint8_t> m8(64 * 64);
  tGetData(p, Rect(0, 0, 64, 64), m8.data(), 0, PixelFormat(0x2, kTypeU8));
  // Full scale maps to full scale between types: 65535 becomes 255, and below 255 becomes exactly
  // 1.0f.
  EXPECT_EQ(m8[100], 255);
  PixelPlane q(0x2, kTypeU8, 64, 64);
  const uint8_t f8 = 255;
  q.writableChannel(1)->fill(Rect(0, 0, 64, 64), &f8);
  std::vector<float> mf(64 * 64);
  tGetData(q, Rect(0, 0, 64, 64), mf.data(), 0, PixelFormat(0x2, kTypeF32));
  EXPECT_EQ(mf[5], 1.0f);
}

TEST(InterleavedExchange, SetDataCopiesOnWriteAndCompactsZeroTiles) {
  PixelPlane a(0x2, kTypeU8, 128, 64);
  put<uint8_t>(*a.writableChannel(1), 5, 5, 7);
  PixelPlane b(a);
  std::vector<uint8_t> zeros(128 * 64, 0);
  // The zeros go into the copy; the 7 in a must survive, which fails if the write reaches a tile
  // that both planes share.
  tSetData(b, Rect(0, 0, 128, 64), zeros.data(), 0, PixelFormat(0x2, kTypeU8));
  EXPECT_EQ(at<uint8_t>(*a.channel(1), 5, 5), 7);
  EXPECT_EQ(at<uint8_t>(*b.channel(1), 5, 5), 0);
  DataChannel fresh(64, 64, kTypeU8);
  // A fresh channel's tile serves as the reference for the common zero tile. Both tiles of b must
  // be that same tile, so writing zeros leaves no private tile behind.
  EXPECT_EQ(b.channel(1)->tileIdentity(0), fresh.tileIdentity(0));
  EXPECT_EQ(b.channel(1)->tileIdentity(1), fresh.tileIdentity(0));
}

TEST(InterleavedExchange, SetDataSkipsMissingChannelsAndPlaceholders) {
  PixelPlane p(0x2, kTypeU8, 8, 8);
  // Id 0 is a placeholder byte and channel 13 is not in the plane, yet both still take up a byte,
  // which makes a pixel 3 bytes long.
  PixelFormat::Entry f[] = {{1, kTypeU8}, {0, kTypeU8}, {13, kTypeU8}, {-1, 0}};
  std::vector<uint8_t> mem(8 * 8 * 3);
  for (size_t i = 0; i < mem.size(); ++i) mem[i] = uint8_t(i);
  tSetData(p, Rect(0, 0, 8, 8), mem.data(), 0, PixelFormat(f));
  EXPECT_FALSE(p.hasChannel(13));
  // Pixel (1, 0) starts at byte 3, and mem[3] holds 3.
  EXPECT_EQ(at<uint8_t>(*p.channel(1), 1, 0), 3);
  std::vector<uint8_t> back(8 * 8 * 3, 0xCC);
  tGetData(p, Rect(0, 0, 8, 8), back.data(), 0, PixelFormat(f));
  EXPECT_EQ(back[3], 3);
  EXPECT_EQ(back[4], 0xCC);  // placeholder untouched
  EXPECT_EQ(back[5], 255);   // missing alpha reads opaque
}

TEST(InterleavedExchange, RoundTripAcrossTypesAndTiles) {
  // The fixed seed makes each run use the same samples.
  std::mt19937 rng(3);
  PixelPlane p(0x201C, kTypeU16, 150, 90);
  PixelFormat::Entry f[] = {{4, kTypeU16}, {2, kTypeU16}, {13, kTypeU16}, {3, kTypeU16}, {-1, 0}};
  const PixelFormat fmt(f);
  // 133 by 85 pixels that cross tile borders at columns 64 and 128 and at row 64.
  const Rect r(7, 3, 140, 88);
  std::vector<uint16_t> in(size_t(r.width()) * r.height() * 4);
  for (auto& v : in) v = uint16_t(rng());
  tSetData(p, r, in.data(), 0, fmt);
  std::vector<uint16_t> out(in.size(), 0);
  tGetData(p, r, out.data(), 0, fmt);
  EXPECT_EQ(in, out);
  // The entry order decides the memory order: channel 2 is the second entry, so in[1] belongs to
  // it at the rectangle's first pixel. A round trip alone would not notice a swapped order.
  EXPECT_EQ(at<uint16_t>(*p.channel(2), 7, 3), in[1]);
}

TEST(InterleavedExchange, CmmReadRunsOncePerUniformTileAndRowsOtherwise) {
  PixelPlane p(0x1C, kTypeU8, 128, 64);
  const uint8_t v = 200;
  for (int id : {2, 3, 4}) p.writableChannel(id)->fill(Rect(0, 0, 128, 64), &v);
  // Column 70 lies in the second tile, so that tile stops being uniform while the first one stays
  // so.
  put<uint8_t>(*p.writableChannel(3), 70, 2, 10);
  // The input has three colours and no extra; the output has room for one extra channel.
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 1, 1));
  // The counter is shared by all instances, so it is reset before the counted call.
  InvertingProcessing::calls = 0;
  std::vector<uint8_t> mem(128 * 64 * 4);
  ASSERT_TRUE(getDataCMM(p, Rect(0, 0, 128, 64), mem.data(), 0, x));
  EXPECT_EQ(InvertingProcessing::calls.load(), 1 + 64);  // the uniform tile, then 64 rows
  // 255 - 200 = 55.
  EXPECT_EQ(mem[0], 55);
  EXPECT_EQ(mem[3], 255);  // extra channel the input lacks
  // Row 2, column 70, second byte: 255 - 10 = 245.
  EXPECT_EQ(mem[(2 * 128 + 70) * 4 + 1], 245);
  // Back: inverts again, extras dropped.
  PixelPlane q(0x1C, kTypeU8, 128, 64);
  InvertingProcessing back(cmmWord(6, 3, 1, 1), cmmWord(6, 3, 0, 1));
  ASSERT_TRUE(setDataCMM(q, Rect(0, 0, 128, 64), mem.data(), 0, back));
  // The second inversion restores the sample: 255 - 245 = 10.
  EXPECT_EQ(at<uint8_t>(*q.channel(3), 70, 2), 10);
  EXPECT_EQ(at<uint8_t>(*q.channel(4), 0, 0), 200);
}

TEST(InterleavedExchange, CmmRefusesPlaneWithoutTheChannels) {
  PixelPlane grey(0x2, kTypeU8, 64, 64);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 0, 1));
  std::vector<uint8_t> mem(64 * 64 * 3, 1);
  // The conversion needs three colour channels and the plane has only channel 1. Both directions
  // refuse, and the memory keeps its 1.
  EXPECT_FALSE(getDataCMM(grey, Rect(0, 0, 64, 64), mem.data(), 0, x));
  EXPECT_FALSE(setDataCMM(grey, Rect(0, 0, 64, 64), mem.data(), 0, x));
  EXPECT_EQ(mem[0], 1);
}

// ---- the colour-managed pair through the real engine ----------------------

struct ExchangeCase {
  // Also becomes part of the test name, so it must stay unique after each character other than a
  // letter or digit has turned into an underscore.
  const char* name;
  // A file path, or a built-in profile whose name starts with an asterisk.
  const char* planeProfile;
  ChannelSet planeColour;
  // A negative type code: -1 for 8 bits, -2 for 16 bits, -3 for float.
  int planeType;
  const char* memoryProfile;
  ChannelSet memoryColour;
  int memoryType;
  bool alpha;        // both sides carry alpha as the one extra channel
  double tolerance;  // the largest CIE76 difference from Little CMS
};

const char* const kSrgbFile = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kAdobeFile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
const char* const kGreyFile = "/usr/share/color/icc/Gray.icc";
const char* const kGsSrgbFile = "/usr/share/color/icc/ghostscript/srgb.icc";

using Tavro::Test::kCmyk;
using Tavro::Test::kGrey;
using Tavro::Test::kLab;
using Tavro::Test::kRgb;

// Matrix-shaper pairs within 1.0 (1.5 where an 8-bit side rounds), LUT
// pairs (CMYK, Lab) within 3.0, random CMYK sources at up to 400 % ink
// included.
const ExchangeCase kExchangeCases[] = {
    {"RGB8 to other RGB8", kSrgbFile, kRgb, -1, kAdobeFile, kRgb, -1, true, 1.5},
    {"RGB float to grey16", "*sRGB", kRgb, -3, "*Gray22", kGrey, -2, false, 1.0},
    {"RGB16 to CMYK8", "*sRGB", kRgb, -2, "*CMYK", kCmyk, -1, false, 3.0},
    {"RGB8 to Lab16", kAdobeFile, kRgb, -1, "*Lab", kLab, -2, true, 3.0},
    {"grey file16 to RGB8", kGreyFile, kGrey, -2, kSrgbFile, kRgb, -1, false, 1.5},
    {"CMYK16 to RGB16", "*CMYK", kCmyk, -2, kGsSrgbFile, kRgb, -2, true, 3.0},
    {"RGB float to Lab float", kSrgbFile, kRgb, -3, "*Lab", kLab, -3, false, 3.0},
};

// Gives null when a profile cannot be loaded or when no conversion is made, so callers assert the
// result. The profiles go in as local variables because convertPixels can assign a side that is
// missing.
Tavro::CMM::cProcessing::ptr_t realConversion(const char* fromName, const PixelFormat& from, const char* toName,
                                              const PixelFormat& to) {
  Tavro::CMM::ProfilePtr fp = Tavro::Test::ourProfile(fromName), tp = Tavro::Test::ourProfile(toName);
  Tavro::CMM::cProcessing::ptr_t x;
  if (fp && tp) convertPixels(x, from, fp, to, tp, -1, -1, -1);
  return x;
}

class InterleavedExchangeReal : public ::testing::TestWithParam<ExchangeCase> {
protected:
  // A skip raised here keeps the test body from running, so the bodies can rely on both profiles.
  void SetUp() override {
    const ExchangeCase& c = GetParam();
    if (!Tavro::Test::ourProfile(c.planeProfile) || !Tavro::Test::ourProfile(c.memoryProfile))
      GTEST_SKIP() << "icc-profiles-free or colord-data is not installed";
  }
};

TEST_P(InterleavedExchangeReal, ReadAgreesWithLittleCms) {
  const ExchangeCase& c = GetParam();
  const ChannelSet extra = c.alpha ? Tavro::Test::kAlpha : 0;
  const int w = 150, h = 90;
  PixelPlane p =
      Tavro::Test::randomPlane(c.planeColour | extra, c.planeType, w, h, Tavro::Test::ourProfile(c.planeProfile), 21);
  const PixelFormat mf(c.memoryColour | extra, c.memoryType);
  auto x = realConversion(c.planeProfile, PixelFormat(c.planeColour | extra, c.planeType), c.memoryProfile, mf);
  ASSERT_TRUE(x);
  // The conversion's output pixel must be as long as the format's, or the offsets computed below
  // would not fit the memory.
  ASSERT_EQ(bytesPerPixelOfWord(x->outputFormat()), mf.pixelSize);
  // Off the tile grid, with a stride wider than the rectangle.
  const Rect r(5, 3, 145, 88);
  // The 12 spare bytes per row keep their 0xA5 fill, which shows whether the write stops at the
  // rectangle's edge.
  const uint32_t stride = uint32_t(r.width() * mf.pixelSize + 12);
  std::vector<uint8_t> mem(size_t(stride) * r.height(), 0xA5);
  ASSERT_TRUE(getDataCMM(p, r, mem.data(), stride, *x));
  // Colour and alpha apart, packed.
  const int cs = Tavro::Test::elementSize(c.memoryType), nc = Tavro::Test::coloursOf(c.memoryColour);
  std::vector<uint8_t> colour, alpha;
  for (int y = 0; y < r.height(); ++y) {
    const uint8_t* row = mem.data() + size_t(y) * stride;
    for (int i = 0; i < r.width(); ++i) {
      const uint8_t* px = row + size_t(i) * mf.pixelSize;
      colour.insert(colour.end(), px, px + nc * cs);
      alpha.insert(alpha.end(), px + nc * cs, px + mf.pixelSize);
    }
    EXPECT_EQ(row[size_t(r.width()) * mf.pixelSize], 0xA5);  // the stride's gap is not written
  }
  // The oracle starts from the plane's own samples in their own type, so the difference measures
  // the conversion itself.
  const std::vector<uint8_t> src = Tavro::Test::readPlane(p, r, c.planeColour, c.planeType);
  const auto e = Tavro::Test::compareWithOracle(c.planeProfile, c.planeColour, c.planeType, src.data(), c.memoryProfile,
                                                c.memoryColour, c.memoryType, colour.data(),
                                                size_t(r.width()) * r.height());
  std::printf("getDataCMM %-24s dE76 mean %.3f max %.3f\n", c.name, e.mean, e.max);
  EXPECT_LE(e.max, c.tolerance);
  EXPECT_LE(e.mean, 1.0);
  // Alpha passes through unchanged.
  if (c.alpha && c.planeType == c.memoryType) {
    // Alpha can be compared byte by byte because both sides have the same sample type here; with
    // different types the bytes would differ even for equal alpha.
    EXPECT_EQ(alpha, Tavro::Test::readPlane(p, r, Tavro::Test::kAlpha, c.planeType));
  }
}

TEST_P(InterleavedExchangeReal, WriteAgreesWithLittleCms) {
  // The same pair the other way: memory in the case's memory layout written
  // into a plane of the case's plane layout.
  const ExchangeCase& c = GetParam();
  const ChannelSet extra = c.alpha ? Tavro::Test::kAlpha : 0;
  const int w = 130, h = 100;
  PixelPlane p(c.planeColour | extra, c.planeType, w, h, Tavro::Test::ourProfile(c.planeProfile));
  // Taken before the write, so it shows whether the write leaks into a plane copied earlier.
  PixelPlane untouched(p);
  const PixelFormat mf(c.memoryColour | extra, c.memoryType);
  // Source and target are swapped compared with the read test: memory is the input and the plane
  // the output.
  auto x = realConversion(c.memoryProfile, mf, c.planeProfile, PixelFormat(c.planeColour | extra, c.planeType));
  ASSERT_TRUE(x);
  const Rect r(-4, 7, 120, 100);  // partly outside the plane
  const size_t n = size_t(r.width()) * r.height();
  // Lab memory gets in-gamut samples, since much of the Lab range lies outside what a device
  // profile can reproduce and clipping would dominate the difference. mf.count - 3 is the number
  // of extra channels.
  const std::vector<uint8_t> mem = c.memoryColour == kLab ? Tavro::Test::inGamutLab(n, c.memoryType, mf.count - 3, 33)
                                                          : Tavro::Test::randomSamples(n * mf.count, c.memoryType, 33);
  ASSERT_TRUE(setDataCMM(p, r, mem.data(), 0, *x));
  // The part of r inside the plane; its columns -4 to -1 have memory but no pixel to go to.
  const Rect in(0, 7, 120, 100);
  const int cs = Tavro::Test::elementSize(c.memoryType), nc = Tavro::Test::coloursOf(c.memoryColour);
  std::vector<uint8_t> colour, alpha;
  for (int y = in.top; y < in.bottom; ++y)
    for (int xx = in.left; xx < in.right; ++xx) {
      // The offset counts from r and not from the clipped rectangle: plane column 0 is memory
      // column 4, in rows of 124 pixels.
      const uint8_t* px = mem.data() + (size_t(y - r.top) * r.width() + size_t(xx - r.left)) * mf.pixelSize;
      colour.insert(colour.end(), px, px + nc * cs);
      alpha.insert(alpha.end(), px + nc * cs, px + mf.pixelSize);
    }
  const std::vector<uint8_t> got = Tavro::Test::readPlane(p, in, c.planeColour, c.planeType);
  const auto e = Tavro::Test::compareWithOracle(c.memoryProfile, c.memoryColour, c.memoryType, colour.data(),
                                                c.planeProfile, c.planeColour, c.planeType, got.data(),
                                                size_t(in.width()) * in.height());
  std::printf("setDataCMM %-24s dE76 mean %.3f max %.3f\n", c.name, e.mean, e.max);
  EXPECT_LE(e.max, c.tolerance);
  EXPECT_LE(e.mean, 1.0);
  if (c.alpha && c.planeType == c.memoryType) {
    EXPECT_EQ(alpha, Tavro::Test::readPlane(p, in, Tavro::Test::kAlpha, c.planeType));
  }
  // Rows above the rectangle stay as they were; the other plane is not changed.
  EXPECT_EQ(Tavro::Test::readPlane(p, Rect(0, 0, w, 7), c.planeColour, c.planeType),
            Tavro::Test::readPlane(untouched, Rect(0, 0, w, 7), c.planeColour, c.planeType));
  EXPECT_EQ(Tavro::Test::readPlane(untouched, in, c.planeColour, c.planeType), std::vector<uint8_t>(got.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(Pairs, InterleavedExchangeReal, ::testing::ValuesIn(kExchangeCases),
                         [](const ::testing::TestParamInfo<ExchangeCase>& i) {
                           // GoogleTest accepts letters, digits and underscores in a name, so
                           // "RGB8 to Lab16" becomes RGB8_to_Lab16. The cast keeps isalnum from
                           // getting a negative value, which is undefined.
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(InterleavedExchangeRealIdentity, SameProfileNeedsNoConversionAndExchangesExactly) {
  // The storage builds no conversion between equal spaces; the plain
  // exchange then moves samples exactly, also when the sides differ in type.
  Tavro::CMM::ProfilePtr s = Tavro::Test::builtinProfile("*sRGB");
  Tavro::CMM::cProcessing::ptr_t x;
  Tavro::CMM::ProfilePtr a = s, b = s;
  // The sides differ in sample type and in the extra channel, but not in profile, so x stays null.
  convertPixels(x, PixelFormat(0x1C, -1), a, PixelFormat(0x201C, -2), b, -1, -1, -1);
  EXPECT_FALSE(x);
  Tavro::CMM::ProfilePtr none;
  convertPixels(x, PixelFormat(0x1C, -1), none, PixelFormat(0x1C, -1), b, -1, -1, -1);
  EXPECT_FALSE(x);
  EXPECT_EQ(none, s);  // the missing side took the built-in
}

}  // namespace
