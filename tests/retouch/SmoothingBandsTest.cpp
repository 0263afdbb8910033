// The smoothing of a batch run makes its three blurs band by band, each
// behind the one it reads, and recombines each band as soon as all of them
// are final for it. Every pixel must be the one the blurs over whole planes
// give (one blur after the other, as the run made them before), for every
// sample type, for sizes that are not whole bands, for rectangles inside the
// image, and where an input holds one value (the bands then hand the work
// to the planes); and the blurs' rows must not all be held at once.
#include "retouch/kernels/ColorConversions.h"
#include "core/LaneWidth.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/RowSums.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "storage/TileMemory.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/storage/HeldTileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

// A fraction in [0, 1) per pixel and channel: ramps, a fine texture and a
// few edges, so every blur has work and nothing is one value.
float texture(int x, int y, int c) {
  const float ramp = float((x * (3 + c) + y * 2) % 97) / 97.0f;
  const float fine = float(((x * 7) ^ (y * 13) ^ (c * 5)) & 15) / 64.0f;
  const float edge = ((x / 23 + y / 31) & 1) ? 0.2f : 0.0f;
  return std::fmod(0.3f * ramp + fine + edge + 0.1f * float(c), 1.0f);
}

using Fill = std::function<float(int x, int y, int c)>;

// A plane of the type with channels ids (1 grey, 2..4 RGB) from f.
PixelPlane planeOf(uint32_t ids, int type, int w, int h, const Fill& f) {
  PixelPlane p(ids, type, w, h);
  for (int id = 1; id < 5; ++id) {
    if (!(ids & (1u << id))) continue;
    DataChannel& c = *p.writableChannel(id);
    const size_t n = size_t(w) * size_t(h);
    std::vector<uint8_t> u8(n);
    std::vector<uint16_t> u16(n);
    std::vector<float> f32(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float v = f(x, y, id);
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        u8[i] = uint8_t(std::lround(v * 255.0f));
        u16[i] = uint16_t(std::lround(v * 65535.0f));
        f32[i] = v;
      }
    if (type == kTypeU8) writeAll(c, u8);
    if (type == kTypeU16) writeAll(c, u16);
    if (type == kTypeF32) writeAll(c, f32);
  }
  return p;
}

std::vector<uint8_t> bytesOf(const DataChannel& c) {
  std::vector<uint8_t> v(size_t(c.width()) * size_t(c.height()) * c.elementSize());
  Tavro::DataStorage::getData(c, c.bounds(), v.data(), int(c.elementSize()) * c.width());
  return v;
}

DataChannel maskOf(int w, int h) {
  DataChannel m(w, h, kTypeU8);
  std::vector<uint8_t> v(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[size_t(y) * size_t(w) + size_t(x)] = uint8_t(((x / 9) * 37 + y * 3) % 256);
  writeAll(m, v);
  return m;
}

BriselParams smoothingParams() {
  BriselParams p;
  p.noiseAmount = 20;
  p.bigSpotBlur = 30;
  p.baseBlur = 4;
  p.detailBlur = 60;
  return p;
}

// Every case leaves the blurs band by band, as the process starts.
class SmoothingBands : public ::testing::Test {
protected:
  void TearDown() override {
    Detail::setBlurChain(true);
    Tavro::DataStorage::Simd::allowWideLanes(true);
  }
};

struct Case {
  const char* name;
  uint32_t ids;
  int type;
  int w, h;
  Rect rect;  // empty: the whole image
  Fill fill;
};

// The batch run's smoothing: the plane smoothed in place, the guide given
// up; with or without the bands.
PixelPlane smoothed(const Case& k, bool bands) {
  Detail::setBlurChain(bands);
  PixelPlane image = planeOf(k.ids, k.type, k.w, k.h, k.fill);
  const bool grey = k.ids == (1u << kChannelGrey);
  // An integer guide for grey images (their own channel), a float one else.
  DataChannel guide = grey ? DataChannel(*image.channel(kChannelGrey))
                           : *planeOf(1u << kChannelGrey, -3, k.w, k.h, [&](int x, int y, int) {
                                return 0.299f * k.fill(x, y, 2) + 0.587f * k.fill(x, y, 3) + 0.114f * k.fill(x, y, 4);
                              }).channel(kChannelGrey);
  const DataChannel mask = maskOf(k.w, k.h);
  const Rect rect = k.rect.isEmpty() ? Rect(0, 0, k.w, k.h) : k.rect;
  QString error;
  EXPECT_TRUE(
      BriselHighpass(rect, k.w, k.h, nullptr, image, guide, mask, smoothingParams(), image, nullptr, error, &guide))
      << k.name;
  EXPECT_EQ(guide.width(), 0) << k.name;
  return image;
}

TEST_F(SmoothingBands, SameBitsAsTheBlursOverWholePlanes) {
  const Fill plain = texture;
  const Case cases[] = {
      {"8-bit RGB, 301 x 197", 0x1Cu, -1, 301, 197, Rect(), plain},
      {"16-bit RGB, 263 x 410, a rectangle inside", 0x1Cu, -2, 263, 410, Rect(37, 71, 250, 333), plain},
      {"float RGB, 190 x 230, a rectangle at the bottom right", 0x1Cu, -3, 190, 230, Rect(64, 100, 190, 230), plain},
      {"16-bit grey with its own integer guide, 150 x 333", 1u << kChannelGrey, -2, 150, 333, Rect(), plain},
      // Its rows are held until a varying row is seen far below.
      {"8-bit RGB, the top 180 rows one colour", 0x1Cu, -1, 170, 390, Rect(),
       [](int x, int y, int c) { return y < 180 ? 0.6f : texture(x, y, c); }},
      // A blur meets an input of one value: the planes make it.
      {"8-bit RGB, green one value", 0x1Cu, -1, 140, 260, Rect(),
       [](int x, int y, int c) { return c == 3 ? 0.5f : texture(x, y, c); }},
      {"16-bit RGB, one value everywhere", 0x1Cu, -2, 130, 150, Rect(), [](int, int, int) { return 0.25f; }},
      // Wide enough for the blurs' columns to go in strips.
      {"8-bit RGB, 700 x 150, in strips", 0x1Cu, -1, 700, 150, Rect(), plain},
      {"16-bit RGB, 650 x 390 in strips, the top 180 rows one colour", 0x1Cu, -2, 650, 390, Rect(),
       [](int x, int y, int c) { return y < 180 ? 0.6f : texture(x, y, c); }},
  };
  for (const Case& k : cases) {
    const PixelPlane banded = smoothed(k, true);
    const PixelPlane whole = smoothed(k, false);
    for (int id = 1; id < 5; ++id) {
      if (k.ids & (1u << id)) {
        EXPECT_EQ(bytesOf(*banded.channel(id)), bytesOf(*whole.channel(id))) << k.name << ", channel " << id;
      }
    }
  }
}

// The bands in every lane width the kernels take (eight rows of sums and
// wide column steps, four rows in SSE2) against the planes in the scalar
// forms: sizes no multiple of any lane, a rectangle off the lanes.
TEST_F(SmoothingBands, SameBitsInEveryLaneWidthAsTheScalarPlanes) {
  const Case cases[] = {
      {"8-bit RGB, 301 x 197", 0x1Cu, -1, 301, 197, Rect(), texture},
      {"16-bit RGB, 263 x 210, a rectangle inside", 0x1Cu, -2, 263, 210, Rect(37, 71, 250, 183), texture},
      {"float RGB, 190 x 230", 0x1Cu, -3, 190, 230, Rect(), texture},
  };
  for (const Case& k : cases) {
    Tavro::DataStorage::Simd::limitLaneBits(0);
    const PixelPlane whole = smoothed(k, false);
    for (int bits : {128, 256, 512}) {
      Tavro::DataStorage::Simd::limitLaneBits(bits);
      const PixelPlane banded = smoothed(k, true);
      for (int id : {2, 3, 4})
        EXPECT_EQ(bytesOf(*banded.channel(id)), bytesOf(*whole.channel(id)))
            << k.name << ", lanes " << bits << ", channel " << id;
    }
    Tavro::DataStorage::Simd::allowWideLanes(true);
  }
}

// The same image through the previews' order: the three blurs and the grain
// made whole first, then recombined.
TEST_F(SmoothingBands, SameBitsAsTheCachedBlurs) {
  const int w = 211, h = 275;
  const Case k{"8-bit RGB", 0x1Cu, -1, w, h, Rect(), texture};
  const PixelPlane banded = smoothed(k, true);
  const PixelPlane src = planeOf(0x1Cu, kTypeU8, w, h, texture);
  const DataChannel guide = *planeOf(1u << kChannelGrey, kTypeF32, w, h, [](int x, int y, int) {
                               return 0.299f * texture(x, y, 2) + 0.587f * texture(x, y, 3) + 0.114f * texture(x, y, 4);
                             }).channel(kChannelGrey);
  s_briselPrecalc cache;
  cache.blurFine = PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.blurMedium = PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.blurCoarse = PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.grain = DataChannel(w, h, kTypeF32);
  ASSERT_TRUE(MakeBlurViaGuided(Rect(0, 0, w, h), w, h, true, src, guide, cache.blurFine, cache.blurMedium,
                                cache.blurCoarse, cache.grain, nullptr));
  PixelPlane cached(0x1Cu, kTypeU8, w, h);
  QString error;
  ASSERT_TRUE(BriselHighpass(Rect(0, 0, w, h), w, h, &cache, src, guide, maskOf(w, h), smoothingParams(), cached,
                             nullptr, error));
  for (int id : {2, 3, 4}) EXPECT_EQ(bytesOf(*banded.channel(id)), bytesOf(*cached.channel(id))) << id;
}

// The most tile bytes held while the smoothing runs, beyond the image, its
// guide and mask: the grain (4 bytes a pixel) and the image's rows written
// (their old tiles stay with nothing else here, so at most one more copy),
// and of the blurs only a window of rows. Over whole planes the fine and
// medium blurs alone take 24 bytes a pixel.
TEST_F(SmoothingBands, HoldsOnlyAWindowOfTheBlurs) {
  const int w = 640, h = 2400;
  const GuidedRadii radii = guidedRadii(w, h);
  auto peakOf = [&](bool bands) {
    Detail::setBlurChain(bands);
    PixelPlane image = planeOf(0x1Cu, kTypeU8, w, h, texture);
    DataChannel guide = *planeOf(1u << kChannelGrey, kTypeF32, w, h, [](int x, int y, int) {
                           return texture(x, y, 3);
                         }).channel(kChannelGrey);
    const DataChannel mask = maskOf(w, h);
    const size_t before = Tavro::Test::heldTileBytes();
    Tavro::DataStorage::resetTileBytesPeak();
    QString error;
    EXPECT_TRUE(BriselHighpass(Rect(0, 0, w, h), w, h, nullptr, image, guide, mask, smoothingParams(), image, nullptr,
                               error, &guide));
    return Tavro::DataStorage::tileBytesPeak() - before;
  };
  // A, B, C (three channels) and L, each over the rows between the fine
  // blur's newest band and the oldest row still to be recombined: both
  // blurs' reaches twice each way and a few bands, in whole tile rows.
  const size_t pixels = size_t(w) * size_t(h);
  const size_t windowRows = size_t(4 * (radii.r + radii.s + radii.r + radii.M) + 6 * 64 + 2 * 64);
  const size_t bound = 4 * pixels + 3 * pixels + windowRows * size_t(w) * 4 * (3 + 3 + 3 + 1);
  const size_t banded = peakOf(true);
  EXPECT_LE(banded, bound) << "window rows " << windowRows;
  // The bound is one the blurs over whole planes cannot keep.
  EXPECT_GT(peakOf(false), bound);
}

// A wide image of one row is one band: its blurs go strip by strip, each
// strip's columns handed on, recombined and let go before the strips far to
// its right are made. Every plane there takes whole 64-row tiles, so a plane
// held whole would cost 64 times its pixels; the bound holds the grain and
// the image's rows written whole (their tiles, 4 and 3 bytes a sample), and
// of the blurs (A, B, C in three channels, L, the made guide) a few strips.
// The smoothing of one textured row of width w, its rows handed on as they
// are final: the tile bytes it held at its peak beyond those before, and
// the pixels it handed on.
size_t oneRowPeak(int w, size_t& handed) {
  PixelPlane image = planeOf(0x1Cu, kTypeU8, w, 1, texture);
  const DataChannel mask = maskOf(w, 1);
  const size_t before = Tavro::Test::heldTileBytes();
  Tavro::DataStorage::resetTileBytesPeak();
  QString error;
  handed = 0;
  EXPECT_TRUE(BriselHighpass(Rect(0, 0, w, 1), w, 1, nullptr, image, DataChannel(), mask, smoothingParams(), image,
                             nullptr, error, nullptr, [&](const Rect& rows) {
                               handed += size_t(rows.width()) * size_t(rows.height());
                               return true;
                             }));
  return Tavro::DataStorage::tileBytesPeak() - before;
}

TEST_F(SmoothingBands, OneRowHoldsOnlyAFewStrips) {
  const int w = 40000;
  size_t handed = 0;
  const size_t peak = oneRowPeak(w, handed);
  EXPECT_EQ(handed, size_t(w));
  const size_t tileRow = 64, strip = 1536, strips = 6;
  const size_t bound = size_t(w) * tileRow * (4 + 3) + strips * strip * tileRow * 4 * (3 + 3 + 3 + 1 + 1);
  EXPECT_LE(peak, bound);
}

// Across a wide image of one row nothing need be held whole but the image's
// own channels: the grain comes in pieces of columns as the recombination
// asks for them and goes behind it, and the blurs' strips are narrow, so a
// few of them hold the blurs' columns in flight, not kilopixels of every
// plane.
TEST_F(SmoothingBands, OneRowHoldsTheImageAndAFewNarrowStrips) {
  size_t handed = 0;
  const size_t peak = oneRowPeak(60000, handed);
  // Float tiles of a few strips of 256 columns in A, B, C of three
  // channels, L, the made guide and the grain; far less than the grain held
  // whole (w x 64 floats) or a few strips of 1,536 columns.
  const size_t tileRow = 64, strip = 256, strips = 8, planes = 12;
  EXPECT_LE(peak, strips * strip * tileRow * 4 * planes);
}

}  // namespace

namespace {

// Without a guide given, the smoothing makes the luminance of the image as
// its blurs come to read it, and hands on each part of rows as soon as it
// is final: the parts cover the rectangle once, each already holds the
// bits the blurs over whole planes give (with the luminance made whole
// beforehand) when it comes, and the image ends the same. Tiny images,
// one strip, several strips, a rectangle inside.
TEST_F(SmoothingBands, MadeGuideAndHandedPartsKeepTheBitsOfTheWholePlanes) {
  const Case cases[] = {
      {"8-bit RGB, 65 x 2", 0x1Cu, -1, 65, 2, Rect(), texture},
      {"8-bit RGB, 301 x 197", 0x1Cu, -1, 301, 197, Rect(), texture},
      {"16-bit RGB, 700 x 150, in strips", 0x1Cu, -2, 700, 150, Rect(), texture},
      {"8-bit RGB, 2100 x 130, in seven strips", 0x1Cu, -1, 2100, 130, Rect(), texture},
      // One band: the strips' parts are handed on before the last strip ran.
      {"8-bit RGB, 9000 x 1, a strip at a time", 0x1Cu, -1, 9000, 1, Rect(), texture},
      // The strips on the left see one value: the parts wait for a strip
      // that sees the inputs vary, or go to the planes when none does.
      {"8-bit RGB, 9000 x 1, the left 5000 columns one colour", 0x1Cu, -1, 9000, 1, Rect(),
       [](int x, int y, int c) { return x < 5000 ? 0.6f : texture(x, y, c); }},
      {"8-bit RGB, 9000 x 1, one value", 0x1Cu, -1, 9000, 1, Rect(), [](int, int, int) { return 0.4f; }},
      {"16-bit RGB, 7000 x 3, a rectangle inside", 0x1Cu, -2, 7000, 3, Rect(100, 1, 6500, 3), texture},
      // Two bands over six strips: strips three apart share their buffers.
      {"8-bit RGB, 9000 x 100", 0x1Cu, -1, 9000, 100, Rect(), texture},
      {"float RGB, 650 x 300, a rectangle inside", 0x1Cu, -3, 650, 300, Rect(37, 71, 600, 283), texture},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const DataChannel mask = maskOf(k.w, k.h);
    const Rect rect = k.rect.isEmpty() ? Rect(0, 0, k.w, k.h) : k.rect;
    // The reference: the luminance of the image made whole first.
    Detail::setBlurChain(false);
    PixelPlane whole = planeOf(k.ids, k.type, k.w, k.h, k.fill);
    PixelPlane yuv(1u << kChannelY, kTypeF32, k.w, k.h);
    ASSERT_TRUE(convertRGBtoYUV(whole, yuv, Rect(0, 0, k.w, k.h), nullptr));
    QString error;
    ASSERT_TRUE(BriselHighpass(rect, k.w, k.h, nullptr, whole, *yuv.channel(kChannelY), mask, smoothingParams(), whole,
                               nullptr, error));
    Detail::setBlurChain(true);
    PixelPlane image = planeOf(k.ids, k.type, k.w, k.h, k.fill);
    std::vector<uint8_t> handed(size_t(k.w) * size_t(k.h), 0);
    size_t wrongWhenHanded = 0;
    const auto handOn = [&](const Rect& rows) {
      EXPECT_TRUE(rect.contains(rows));
      for (int id : {2, 3, 4}) {
        const auto got = bytesOf(*image.channel(id)), want = bytesOf(*whole.channel(id));
        const size_t e = image.channel(id)->elementSize();
        for (int y = rows.top; y < rows.bottom; ++y)
          for (int x = rows.left; x < rows.right; ++x) {
            const size_t i = (size_t(y) * size_t(k.w) + size_t(x)) * e;
            wrongWhenHanded += std::memcmp(&got[i], &want[i], e) != 0;
          }
      }
      for (int y = rows.top; y < rows.bottom; ++y)
        for (int x = rows.left; x < rows.right; ++x) ++handed[size_t(y) * size_t(k.w) + size_t(x)];
      return true;
    };
    ASSERT_TRUE(BriselHighpass(rect, k.w, k.h, nullptr, image, DataChannel(), mask, smoothingParams(), image, nullptr,
                               error, nullptr, handOn));
    EXPECT_EQ(wrongWhenHanded, 0u);
    size_t once = 0, outside = 0;
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x) {
        const bool inside = rect.contains(Rect(x, y, x + 1, y + 1));
        const uint8_t n = handed[size_t(y) * size_t(k.w) + size_t(x)];
        once += inside && n == 1;
        outside += !inside && n != 0;
      }
    EXPECT_EQ(once, size_t(rect.width()) * size_t(rect.height()));
    EXPECT_EQ(outside, 0u);
    for (int id : {2, 3, 4}) EXPECT_EQ(bytesOf(*image.channel(id)), bytesOf(*whole.channel(id))) << id;
  }
}

}  // namespace
