#include "storage/ColorManagedCopy.h"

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
using namespace Tavro::Test;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

namespace {

const char* const kColordSrgb = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kAdobe = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const char* const kColordAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
const char* const kGreyFile = "/usr/share/color/icc/Gray.icc";
const char* const kGsSrgb = "/usr/share/color/icc/ghostscript/srgb.icc";

PixelPlane rgbaPattern(int w, int h, const Tavro::CMM::ProfilePtr& profile = {}) {
  PixelPlane p(0x201C, kTypeU8, w, h, profile);
  for (int id : {2, 3, 4, 13}) {
    DataChannel* c = p.writableChannel(id);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put8(*c, x, y, uint8_t(id * 16 + x + 3 * y));
  }
  return p;
}

bool haveProfiles() {
  for (const char* f : {kColordSrgb, kAdobe, kColordAdobe, kGreyFile, kGsSrgb})
    if (!fileProfile(f)) return false;
  return bool(fileProfile(cmykBuiltinFile().c_str()));
}

// ---- the copy's plumbing, with a fake conversion handed in ----------------

TEST(ColorManagedCopy, UniformSourceTileConvertsOnePixel) {
  PixelPlane src(0x1C, kTypeU8, 64, 64);
  const uint8_t v = 200;
  for (int id : {2, 3, 4}) src.writableChannel(id)->fill(Rect(0, 0, 64, 64), &v);
  PixelPlane dst(0x1C, kTypeU8, 64, 64);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 0, 1));
  InvertingProcessing::calls = 0;
  InvertingProcessing::pixels = 0;
  Detail::copyConverted(dst, src, x, Rect(0, 0, 64, 64), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::pixels.load(), 1);
  DataChannel cached(64, 64, kTypeU8);
  const uint8_t inv = 55;
  cached.fill(cached.bounds(), &inv);
  for (int id : {2, 3, 4}) EXPECT_EQ(dst.channel(id)->tileIdentity(0), cached.tileIdentity(0)) << id;
}

TEST(ColorManagedCopy, AlignedTilesRunWholeTilesShiftedRunsRows) {
  PixelPlane src = rgbaPattern(128, 64);
  PixelPlane dst(0x1C, kTypeU8, 192, 64);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 0, 1));
  InvertingProcessing::calls = 0;
  InvertingProcessing::pixels = 0;
  Detail::copyConverted(dst, src, x, Rect(0, 0, 128, 64), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 2);
  EXPECT_EQ(InvertingProcessing::pixels.load(), 2 * 4096);
  InvertingProcessing::calls = 0;
  Detail::copyConverted(dst, src, x, Rect(0, 0, 128, 64), Point(10, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 4 * 64);  // two destination tiles per source tile, row by row
  EXPECT_EQ(at8(*dst.channel(3), 10, 5), 255 - at8(*src.channel(3), 0, 5));
  EXPECT_EQ(at8(*dst.channel(3), 137, 63), 255 - at8(*src.channel(3), 127, 63));
}

TEST(ColorManagedCopy, SourceRectangleClippedFirst) {
  PixelPlane src = rgbaPattern(50, 50);
  PixelPlane dst(0x1C, kTypeU8, 50, 50);
  InvertingProcessing x(cmmWord(6, 3, 0, 1), cmmWord(6, 3, 0, 1));
  Detail::copyConverted(dst, src, x, Rect(-5, -5, 20, 20), Point(0, 0));
  EXPECT_EQ(at8(*dst.channel(2), 5, 5), 255 - at8(*src.channel(2), 0, 0));
  EXPECT_EQ(at8(*dst.channel(2), 19, 19), 255 - at8(*src.channel(2), 14, 14));
  EXPECT_EQ(at8(*dst.channel(2), 4, 4), 0);
  EXPECT_EQ(at8(*dst.channel(2), 25, 25), 0);
}

TEST(ColorManagedCopy, FormatsWithoutEntriesCopyNoColour) {
  PixelPlane src = rgbaPattern(20, 20);
  PixelPlane dst(0x1C, kTypeU8, 20, 20);
  InvertingProcessing x(cmmWord(6, 3, 0, 1) | 0x2000, cmmWord(6, 3, 0, 1));  // the flavour bit: no layout
  InvertingProcessing::calls = 0;
  Detail::copyConverted(dst, src, x, Rect(0, 0, 20, 20), Point(0, 0));
  EXPECT_EQ(InvertingProcessing::calls.load(), 0);
  EXPECT_EQ(at8(*dst.channel(2), 3, 3), 0);
}

// ---- through the real engine ----------------------------------------------

class ColorManagedCopyReal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveProfiles()) GTEST_SKIP() << "icc-profiles-free or colord-data is not installed";
  }
};

TEST_F(ColorManagedCopyReal, SameProfileIsThePlainCopy) {
  // Same model and the same profile object, where a missing profile is the
  // model's built-in: no conversion, the plain copy. The whole plane is
  // shared only when both hold the same profile object (or none); otherwise
  // channel by channel, sharing whole aligned tiles.
  const Tavro::CMM::ProfilePtr adobe = fileProfile(kAdobe);
  struct Row {
    Tavro::CMM::ProfilePtr s, d;
    int type;
    bool wholePlane;
  } rows[] = {{adobe, adobe, -1, true},
              {adobe, adobe, -3, true},
              {{}, builtinProfile("*sRGB"), -2, false},
              {builtinProfile("*sRGB"), {}, -1, false},
              {{}, {}, -1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(&row - rows);
    PixelPlane src = randomPlane(0x201C, row.type, 100, 70, row.s, 7);
    PixelPlane whole(0x201C, row.type, 100, 70, row.d);
    ASSERT_FALSE(Detail::makePlaneConversion(src, whole));
    copy(whole, src, Rect(0, 0, 100, 70), Point(0, 0));
    for (int id : {2, 3, 4, 13}) {
      EXPECT_EQ(whole.channel(id) == src.channel(id), row.wholePlane) << id;
      EXPECT_EQ(whole.channel(id)->tileIdentity(0), src.channel(id)->tileIdentity(0)) << id;
    }
    EXPECT_EQ(readPlane(whole, Rect(0, 0, 100, 70), 0x201C, row.type),
              readPlane(src, Rect(0, 0, 100, 70), 0x201C, row.type));
    PixelPlane part(0x201C, row.type, 100, 70, row.d);
    copy(part, src, Rect(3, 2, 90, 60), Point(5, 4));
    EXPECT_EQ(readPlane(part, Rect(5, 4, 92, 62), 0x201C, row.type),
              readPlane(src, Rect(3, 2, 90, 60), 0x201C, row.type));
    EXPECT_EQ(readPlane(part, Rect(0, 0, 5, 4), 0x201C, row.type),
              std::vector<uint8_t>(5 * 4 * 4 * size_t(elementSize(row.type)), 0));
  }
}

TEST_F(ColorManagedCopyReal, SameFileTwiceConvertsToTheSameSamples) {
  // Two objects of one profile: a real transform that must give back what
  // it was given, to the rounding of the 16-bit pipeline.
  PixelPlane src = randomPlane(0x1C, kTypeU8, 80, 80, fileProfile(kColordSrgb), 3);
  PixelPlane dst(0x1C, kTypeU8, 80, 80, fileProfile(kColordSrgb));
  ASSERT_TRUE(Detail::makePlaneConversion(src, dst));
  copy(dst, src, Rect(0, 0, 80, 80), Point(0, 0));
  const std::vector<uint8_t> a = readPlane(src, Rect(0, 0, 80, 80), 0x1C, -1),
                             b = readPlane(dst, Rect(0, 0, 80, 80), 0x1C, -1);
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  EXPECT_LE(worst, 1);
}

struct Leg {
  const char* profile;
  ChannelSet colour;
  int type;
};

struct Chain {
  const char* name;
  bool alpha;
  std::vector<Leg> legs;  // the first is the source; each later one is copied from the one before
  double tolerance;       // the largest CIE76 difference from Little CMS
};

// Matrix-shaper pairs agree within 1.0 at 16 bits; the 8-bit result's own
// rounding adds up to half a step. LUT pairs (CMYK, Lab) within 3.0 (the
// mean stays below 1 everywhere).
const Chain kChains[] = {
    {"RGB8 to grey8", true, {{kColordSrgb, kRgb, -1}, {"*Gray22", kGrey, -1}}, 1.5},
    {"RGB16 to grey file 16", false, {{"*sRGB", kRgb, -2}, {kGreyFile, kGrey, -2}}, 1.0},
    {"RGB float to grey float", true, {{kAdobe, kRgb, -3}, {"*Gray22", kGrey, -3}}, 1.0},
    {"RGB8 to CMYK8 to RGB8", true, {{kGsSrgb, kRgb, -1}, {"*CMYK", kCmyk, -1}, {kGsSrgb, kRgb, -1}}, 3.0},
    {"RGB16 to CMYK16 to RGB16", false, {{"*sRGB", kRgb, -2}, {"*CMYK", kCmyk, -2}, {"*sRGB", kRgb, -2}}, 3.0},
    {"RGB float to Lab float", true, {{kAdobe, kRgb, -3}, {"*Lab", kLab, -3}}, 3.0},
    {"RGB16 to Lab16", false, {{kColordSrgb, kRgb, -2}, {"*Lab", kLab, -2}}, 3.0},
    {"RGB8 to Lab8", true, {{"*sRGB", kRgb, -1}, {"*Lab", kLab, -1}}, 3.0},
    {"RGB8 to other RGB16", true, {{kColordSrgb, kRgb, -1}, {kColordAdobe, kRgb, -2}}, 1.0},
    {"RGB8 to other RGB8", true, {{kColordSrgb, kRgb, -1}, {kAdobe, kRgb, -1}}, 1.5},
};

TEST_F(ColorManagedCopyReal, ColoursAgreeWithLittleCmsAlphaPassesUnchanged) {
  const int w = 150, h = 90;
  const Point at(5, 2);  // off the tile grid: two destination tiles per source tile
  for (const Chain& c : kChains) {
    SCOPED_TRACE(c.name);
    const ChannelSet extra = c.alpha ? kAlpha : 0;
    const Leg& first = c.legs[0];
    PixelPlane src = randomPlane(first.colour | extra, first.type, w, h, ourProfile(first.profile), 11);
    ASSERT_TRUE(src.profile() || first.profile[0] == '*');
    Rect from(0, 0, w, h);
    for (size_t k = 1; k < c.legs.size(); ++k) {
      const Leg& in = c.legs[k - 1];
      const Leg& out = c.legs[k];
      SCOPED_TRACE(std::string(in.profile) + " -> " + out.profile);
      const Tavro::CMM::ProfilePtr outProfile = ourProfile(out.profile);
      ASSERT_TRUE(outProfile);
      PixelPlane dst(out.colour | extra, out.type, from.right + at.x, from.bottom + at.y, outProfile);
      ASSERT_TRUE(Detail::makePlaneConversion(src, dst));
      copy(dst, src, from, Point(from.left + at.x, from.top + at.y));
      const Rect to = from.translated(at.x, at.y);
      const std::vector<uint8_t> s = readPlane(src, from, in.colour, in.type),
                                 d = readPlane(dst, to, out.colour, out.type);
      const DeltaE e = compareWithOracle(in.profile, in.colour, in.type, s.data(), out.profile, out.colour, out.type,
                                         d.data(), size_t(w) * h);
      std::printf("%-28s %-52s -> %-10s dE76 mean %.3f max %.3f\n", c.name, in.profile, out.profile, e.mean, e.max);
      EXPECT_LE(e.max, c.tolerance);
      EXPECT_LE(e.mean, 1.0);
      if (c.alpha) {
        // Alpha is copied sample by sample (same type on both sides here).
        const PixelFormat af(kAlpha, in.type);
        std::vector<uint8_t> sa(size_t(w) * h * af.pixelSize), da(sa.size());
        tGetData(src, from, sa.data(), 0, af);
        tGetData(dst, to, da.data(), 0, af);
        if (in.type == out.type) {
          EXPECT_EQ(sa, da);
        }
      }
      // Nothing outside the destination rectangle is written.
      EXPECT_EQ(readPlane(dst, Rect(0, 0, at.x, at.y), out.colour, out.type),
                std::vector<uint8_t>(size_t(at.x) * at.y * PixelFormat(out.colour, out.type).pixelSize, 0));
      src = dst;
      from = to;
    }
  }
}

// The plane copies take the default, perceptual intent. Between the CMYK
// built-in (version 2, LUT tags) and a version-4 matrix-shaper RGB profile
// that intent compensates black in XYZ and so reads both profiles'
// illuminants; a misplaced illuminant in the built-in once turned CMYK
// 43876 37862 43604 15675 into 0 47369 26996 in colord's sRGB (Little CMS:
// 34826 34619 31970 with the built-in of that time). The two engines find
// the press profile's black point in different ways, which moves the
// darkest colours by up to about 8.
TEST_F(ColorManagedCopyReal, PerceptualBetweenCmykBuiltinAndVersion4Rgb) {
  for (const auto& [from, to] : {std::pair<Leg, Leg>{{kColordSrgb, kRgb, -2}, {"*CMYK", kCmyk, -2}},
                                 std::pair<Leg, Leg>{{"*CMYK", kCmyk, -2}, {kColordSrgb, kRgb, -2}}}) {
    const Rect r(0, 0, 100, 70);
    PixelPlane src = randomPlane(from.colour, from.type, r.right, r.bottom, ourProfile(from.profile), 2);
    PixelPlane dst(to.colour, to.type, r.right, r.bottom, ourProfile(to.profile));
    copy(dst, src, r, Point(0, 0));
    const std::vector<uint8_t> s = readPlane(src, r, from.colour, from.type);
    const std::vector<uint8_t> d = readPlane(dst, r, to.colour, to.type);
    const DeltaE e = compareWithOracle(from.profile, from.colour, from.type, s.data(), to.profile, to.colour, to.type,
                                       d.data(), size_t(r.width()) * r.height());
    EXPECT_LE(e.max, 9.0) << from.profile << " -> " << to.profile;
  }
}

TEST_F(ColorManagedCopyReal, UniformTileAndGeneralPathGiveTheSamePixels) {
  // A single-colour source converts one pixel and fills; the same colour
  // among others goes through the runs. Both give the same samples.
  PixelPlane src(0x1C, kTypeU16, 128, 64, fileProfile(kColordSrgb));
  const uint16_t v[3] = {40000, 12345, 60000};
  for (int i = 0; i < 3; ++i) src.writableChannel(2 + i)->fill(Rect(0, 0, 128, 64), &v[i]);
  DataChannel* g = src.writableChannel(3);
  const uint16_t other = 7;
  g->fill(Rect(100, 10, 101, 11), &other);  // the second tile is no longer uniform
  PixelPlane dst(0x1E0, kTypeU16, 128, 64, builtinProfile("*CMYK"));
  copy(dst, src, Rect(0, 0, 128, 64), Point(0, 0));
  const std::vector<uint8_t> px = readPlane(dst, Rect(0, 0, 128, 64), kCmyk, -2);
  const size_t pix = 8;
  EXPECT_EQ(std::vector<uint8_t>(px.begin() + 3 * pix, px.begin() + 4 * pix),
            std::vector<uint8_t>(px.begin() + 70 * pix, px.begin() + 71 * pix));
  DataChannel uniform(64, 64, kTypeU16);
  uint16_t c0;
  std::memcpy(&c0, px.data(), 2);
  uniform.fill(uniform.bounds(), &c0);
  EXPECT_EQ(dst.channel(5)->tileIdentity(0), uniform.tileIdentity(0));
}

TEST_F(ColorManagedCopyReal, RegionFormMatchesTheRectangleForm) {
  PixelPlane src = randomPlane(0x201C, kTypeU8, 130, 100, fileProfile(kColordSrgb), 5);
  Tavro::Detail::Region region;
  region = Rect(10, 10, 70, 40);
  region.add(Rect(60, 50, 120, 95));
  const Point o(3, -4);
  PixelPlane viaRegion(0x2002, kTypeU8, 130, 100, builtinProfile("*Gray22"));
  copy(viaRegion, src, region, o);
  PixelPlane viaRects(0x2002, kTypeU8, 130, 100, builtinProfile("*Gray22"));
  for (const Rect& r : region) copy(viaRects, src, r, Point(r.left + o.x, r.top + o.y));
  EXPECT_EQ(readPlane(viaRegion, Rect(0, 0, 130, 100), 0x2002, -1),
            readPlane(viaRects, Rect(0, 0, 130, 100), 0x2002, -1));
  EXPECT_EQ(at8(*viaRegion.channel(13), 13, 6), at8(*src.channel(13), 10, 10));
  EXPECT_EQ(at8(*viaRegion.channel(1), 12, 6), 0);  // outside the region
  EXPECT_NE(at8(*viaRegion.channel(1), 20, 20), 0);
}

}  // namespace
