// The narrowest-image form of the plane-to-image conversion: which format
// each kind of plane gets, and that the samples arrive unchanged.
#include "storage/DataPalette.h"
#include "storage/DataPyramid.h"
#include "storage/QImageConversion.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Builds an 8-bit plane in which channel id holds base + 10 * id + x + 3 * y at (x, y), so a
// sample taken from the wrong channel or place shows up as a wrong number. With base 20, channel 2
// at (2, 1) holds 20 + 20 + 2 + 3 = 45.
PixelPlane filled(ChannelSet ids, int w, int h, uint8_t base, bool varyAlpha) {
  PixelPlane p(ids, kTypeU8, w, h);
  for (int id = 1; id < kPlaneIdEnd; ++id) {
    if (!(ids & (1u << id))) continue;
    DataChannel* c = p.writableChannel(id);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Channel 13 is the alpha here. A constant 255 makes it uniform, which is what separates
        // the grey case that stays indexed from the one that needs ARGB.
        const uint8_t v = (id == 13 && !varyAlpha) ? 255 : uint8_t(base + id * 10 + x + 3 * y);
        c->fill(Rect(x, y, x + 1, y + 1), &v);
      }
  }
  return p;
}

TEST(toQImage, FormatFollowsThePlane) {
  const struct {
    const char* name;
    ChannelSet ids;
    bool varyAlpha;
    bool forceRgb;
    QImage::Format format;
  } cases[] = {
      {"rgb", 0x1C, false, false, QImage::Format_RGB32},
      {"rgb with alpha", 0x1C | 0x2000, true, false, QImage::Format_ARGB32},
      {"grey", 0x2, false, false, QImage::Format_Indexed8},
      {"grey with uniform alpha", 0x2 | 0x2000, false, false, QImage::Format_Indexed8},
      {"grey with varying alpha", 0x2 | 0x2000, true, false, QImage::Format_ARGB32},
      {"grey forced", 0x2, false, true, QImage::Format_RGB32},
      {"one extra channel", 1u << 14, false, false, QImage::Format_Indexed8},
      {"one extra channel forced", 1u << 14, false, true, QImage::Format_RGB32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelPlane plane = filled(c.ids, 5, 3, 20, c.varyAlpha);
    const QImage image = toQImage(plane, c.forceRgb);
    ASSERT_EQ(image.format(), c.format);
    EXPECT_EQ(image.size(), QSize(5, 3));
    if (c.format == QImage::Format_Indexed8) {
      // The indexed cases hold their samples in channel 1 or in channel 14, and the id is part of
      // the expected value.
      const int id = (c.ids & 0x2) ? 1 : 14;
      ASSERT_EQ(image.colorCount(), 256);
      EXPECT_EQ(image.color(77), qRgb(77, 77, 77));
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image.pixelIndex(x, y), 20 + id * 10 + x + 3 * y);
    } else if (c.ids == (0x1Cu | 0x2000u)) {
      // At (2, 1) the term x + 3 * y is 5. Channels 2, 3 and 4 must arrive as red, green and blue,
      // and channel 13 as alpha.
      EXPECT_EQ(image.pixel(2, 1), qRgba(20 + 20 + 5, 20 + 30 + 5, 20 + 40 + 5, 20 + 130 + 5));
    }
  }
}

TEST(toQImage, IndexPlaneUsesItsPalette) {
  const uint32_t colours[3] = {0xFF102030u, 0xFF405060u, 0xFF708090u};
  DataPyramid indexed(DataPalette::ptr_t(new DataPalette(colours, 3)), QSize(3, 1), {});
  PixelPlane plane(indexed.level(0));
  ASSERT_TRUE(plane.hasChannel(12));
  for (int x = 0; x < 3; ++x) {
    // The indices run 2, 1, 0 against x, so pixel 0 must show the last colour. An image that
    // ignored the samples and counted upwards would fail.
    const uint8_t v = uint8_t(2 - x);
    plane.writableChannel(12)->fill(Rect(x, 0, x + 1, 1), &v);
  }
  const QImage image = toQImage(plane, false);
  ASSERT_EQ(image.format(), QImage::Format_Indexed8);
  ASSERT_EQ(image.colorCount(), 3);
  EXPECT_EQ(image.pixel(0, 0), 0xFF708090u);
  EXPECT_EQ(image.pixel(2, 0), 0xFF102030u);
}

// Covers a plane without channels and one that has channels but no width, once with each value of
// the flag.
TEST(toQImage, AnEmptyPlaneGivesANullImage) {
  EXPECT_TRUE(toQImage(PixelPlane(), false).isNull());
  EXPECT_TRUE(toQImage(PixelPlane(0x1C, kTypeU8, 0, 4), true).isNull());
}

}  // namespace
