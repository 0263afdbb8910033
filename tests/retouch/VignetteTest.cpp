// The vignette mask against its geometry computed independently in double
// precision, on the mirrored and the direct path, and the colour blend
// through a mask with and without alpha.
#include "retouch/kernels/Vignette.h"

#include "storage/ChannelTraits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Filters::BriselParams;
using Rect = Tavro::Detail::RectT<int>;
namespace F = Tavro::Document::Filters;

// Reads one pixel out of 64 by 64 tiles that are numbered row by row. In a channel 70 wide, two
// tiles across, pixel (65, 2) lies in tile 1 at offset 1 + 64 * 2 = 129. Nothing here checks
// bounds or type: x and y must lie inside the channel and T must match its stored type.
template <class T>
T at(const DataChannel& c, int x, int y) {
  DataChannel::TileReadOnly t(c, uint32_t((y / 64) * int(c.tilesAcross()) + x / 64));
  return t.as<T>()[(x % 64) + 64 * (y % 64)];
}

// Uses the same addressing as at(). Callers spell out T, because a plain literal such as 255 would
// deduce int instead of the channel's byte type.
template <class T>
void put(DataChannel& c, int x, int y, T v) {
  DataChannel::TileReadWrite t(c, uint32_t((y / 64) * int(c.tilesAcross()) + x / 64), 0);
  t.as<T>()[(x % 64) + 64 * (y % 64)] = v;
}

// The defaults of 50, 0 and 35 leave the half-axes at half the image size, keep a plain ellipse
// and give a band fraction of 0.36. The amount does not enter expectedMask at all; zero is tested
// separately, as it gives an empty mask.
BriselParams vignette(int amount, int distance = 50, int shape = 0, int smoothing = 35, int sx = 0, int sy = 0) {
  BriselParams p;
  p.vignetteAmount = amount;
  p.vignetteDistance = distance;
  p.vignetteShape = shape;
  p.vignetteSmoothing = smoothing;
  p.vignetteShiftX = sx;
  p.vignetteShiftY = sy;
  return p;
}

// The mask value of pixel (x, y) from the geometry rules, in double.
double expectedMask(const BriselParams& v, int W, int H, int x, int y) {
  // A shift is a percentage of half the image size. In a 300 by 200 image, shifts of 30 and -20
  // put the centre at (195, 120): y is subtracted, so a negative shift moves it down.
  double cx = W * 0.5 + v.vignetteShiftX / 100.0 * W * 0.5;
  double cy = H * 0.5 - v.vignetteShiftY / 100.0 * H * 0.5;
  double ax = W * 0.5, ay = H * 0.5;
  const double r = v.vignetteShape / 100.0;
  // A negative shape raises the exponent from 2 up to 10 at -100, which squares the ellipse off.
  const double p = r < 0 ? -8 * r + 2 : 2;
  // A positive shape draws the half-axes towards their mean. At 100 in a 240 by 140 image, d is 25
  // and both 120 and 70 become 95, a circle.
  if (r > 0) {
    const double d = (ax - ay) * 0.5 * r;
    ax -= d;
    ay += d;
  }
  const double m = v.vignetteDistance / 100.0;
  // Distance 50 is neutral, 0 scales both axes by 0.75 and 100 by 1.25.
  if (m != 0.5) ax *= (m - 0.5) * 0.5 + 1, ay *= (m - 0.5) * 0.5 + 1;
  const double f = (v.vignetteSmoothing * 60 / 100.0 + 15) / 100.0;
  // The soft band reaches at least one pixel to either side of the curve, so ox - ix and oy - iy
  // are never below 2 and the divisions further down cannot hit zero.
  const double ix = std::min(ax - 1, (1 - f) * ax), iy = std::min(ay - 1, (1 - f) * ay);
  const double ox = std::max(ax + 1, (1 + f) * ax), oy = std::max(ay + 1, (1 + f) * ay);
  const double X = std::pow(std::fabs(x + 0.5 - cx), p), Y = std::pow(std::fabs(y + 0.5 - cy), p);
  if (X / std::pow(ox, p) + Y / std::pow(oy, p) >= 1) return 255;
  if (X / std::pow(ix, p) + Y / std::pow(iy, p) <= 1) return 0;
  // K rescales y distances to the x axis, so the root of X + K * Y is the x half-axis of the
  // similar curve through this pixel; Y + X / K gives the y half-axis in the same way. While the
  // band is proportional on both axes, the two branches yield the same t.
  const double K = std::pow(ax / ay, p);
  double t;
  if (std::abs(x - std::floor(cx)) * ay >= std::abs(y - std::floor(cy)) * ax)
    t = (std::pow(X + K * Y, 1 / p) - ix) / (ox - ix);
  else
    t = (std::pow(Y + X / K, 1 / p) - iy) / (oy - iy);
  // Outside 0 to 1 the cubic below would turn back, so t is clamped first.
  t = std::min(1.0, std::max(0.0, t));
  // The ramp is flat at both ends: t = 0.25 gives about 39.8 and t = 0.5 gives 127.5. The caller
  // does the rounding.
  return (3 * t * t - 2 * t * t * t) * 255;
}

struct MaskCase {
  const char* what;
  int W, H;
  BriselParams params;
};

TEST(VintageMask, MatchesTheGeometryOnEveryPath) {
  // The width of 257 leaves a last tile column one pixel wide, and odd sizes put the centre in the
  // middle of a pixel. The squarish case runs with exponent 10 and the circle case with equal
  // half-axes.
  const MaskCase cases[] = {
      {"mirrored, default shape", 300, 200, vignette(-100)},
      {"mirrored, odd sizes", 257, 131, vignette(60, 70, 30, 80)},
      {"direct, small", 120, 90, vignette(-50)},
      {"direct, shifted", 300, 200, vignette(40, 50, 0, 35, 30, -20)},
      {"squarish", 200, 160, vignette(-100, 30, -100, 10)},
      {"circle", 240, 140, vignette(-100, 50, 100, 50)},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The channel starts out empty, so the call has to give it both its size and its byte type.
    DataChannel mask;
    F::makeVintageMask(c.params, mask, QSize(c.W, c.H));
    ASSERT_EQ(mask.size(), QSize(c.W, c.H));
    int worst = 0;
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        const int got = at<uint8_t>(mask, x, y);
        const int want = int(expectedMask(c.params, c.W, c.H, x, y) + 0.5);
        worst = std::max(worst, std::abs(got - want));
        // One level of difference is allowed for rounding. A larger one ends the whole test at
        // that pixel.
        ASSERT_LE(std::abs(got - want), 1) << x << "," << y;
      }
  }
}

TEST(VintageMask, DefaultGeometryIsZeroInsideAndFullOutside) {
  // kVMi 50, kVRn 0, kVFe 35: f = 0.36.
  const int W = 300, H = 200;
  DataChannel mask;
  F::makeVintageMask(vignette(-100), mask, QSize(W, H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double dx = x + 0.5 - W / 2.0, dy = y + 0.5 - H / 2.0;
      const double inner = std::pow(dx / (0.64 * W / 2), 2) + std::pow(dy / (0.64 * H / 2), 2);
      const double outer = std::pow(dx / (1.36 * W / 2), 2) + std::pow(dy / (1.36 * H / 2), 2);
      // The margins around 1 skip pixels lying almost on a curve, where rounding could decide
      // either way. The band between the two curves is not checked here.
      if (inner < 0.999) {
        ASSERT_EQ(at<uint8_t>(mask, x, y), 0) << x << "," << y;
      }
      // The outer half-axes are 204 and 136, beyond the image's 150 and 100, so only pixels
      // towards the corners get here.
      if (outer > 1.001) {
        ASSERT_EQ(at<uint8_t>(mask, x, y), 255) << x << "," << y;
      }
    }
}

TEST(VintageMask, CentredLargeMaskIsMirrorSymmetric) {
  const int W = 301, H = 203;
  DataChannel mask;
  F::makeVintageMask(vignette(30, 60, 40, 50), mask, QSize(W, H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Mirrored pixels must agree exactly, with no tolerance. With odd sizes and no shift, column
      // 150 and row 101 are their own mirror images.
      ASSERT_EQ(at<uint8_t>(mask, x, y), at<uint8_t>(mask, W - 1 - x, y));
      ASSERT_EQ(at<uint8_t>(mask, x, y), at<uint8_t>(mask, x, H - 1 - y));
    }
}

TEST(VintageMask, NoAmountGivesZerosAndOtherTypesScale) {
  DataChannel mask(QSize(10, 10), Tavro::DataStorage::kTypeU8);
  F::makeVintageMask(vignette(0), mask, QSize(150, 140));
  ASSERT_EQ(mask.size(), QSize(150, 140));
  // Starting from 1 shows that the zero was written by isUniform.
  uint8_t v = 1;
  EXPECT_TRUE(mask.isUniform(&v));
  EXPECT_EQ(v, 0);

  // The channel's type is kept: a float mask holds 0 to 1 where a byte mask holds 0 to 255. The
  // tolerance of 0.51 covers half a level of byte rounding and a little float error.
  DataChannel f(QSize(150, 140), Tavro::DataStorage::kTypeF32);
  DataChannel b(QSize(150, 140), Tavro::DataStorage::kTypeU8);
  F::makeVintageMask(vignette(50), f, QSize(150, 140));
  F::makeVintageMask(vignette(50), b, QSize(150, 140));
  for (int y = 0; y < 140; y += 7)
    for (int x = 0; x < 150; x += 3) EXPECT_NEAR(at<float>(f, x, y) * 255.0f, at<uint8_t>(b, x, y), 0.51f);

  DataChannel empty;
  // A size with no width yields an empty channel rather than a mask, even though the amount is not
  // zero.
  F::makeVintageMask(vignette(50), empty, QSize(0, 10));
  EXPECT_EQ(empty.width(), 0);
  EXPECT_FALSE(F::VintageMask_PP(vignette(50), empty, Rect(0, 0, 1, 1)));
}

TEST(VintagePyramid, HoldsTheSameMaskAndAnnouncesIt) {
  // The pyramid starts with other channels, another type and another size, so the checks on level
  // 0 show that the call replaces all three.
  Tavro::DataStorage::DataPyramid pyramid(Tavro::DataStorage::ChannelSet(0x1C), Tavro::DataStorage::kTypeU16,
                                          QSize(20, 20), {});
  int updates = 0;
  QObject::connect(&pyramid, &Tavro::DataStorage::DataPyramid::Updated, [&](int) { ++updates; });
  const BriselParams p = vignette(-60, 40, 20, 50);
  F::makeVintagePyramid(p, pyramid, QSize(200, 150));
  ASSERT_GE(pyramid.levelCount(), 1);
  EXPECT_EQ(pyramid.level(0).size(), QSize(200, 150));
  EXPECT_EQ(pyramid.level(0).channelMask(0x7FFFFFFF), 1u << 14);
  EXPECT_EQ(pyramid.level(0).channelType(14), Tavro::DataStorage::kTypeU8);
  DataChannel expected;
  F::makeVintageMask(p, expected, QSize(200, 150));
  const DataChannel& got = *pyramid.channel(14);
  for (int y = 0; y < 150; y += 5)
    for (int x = 0; x < 200; x += 3) ASSERT_EQ(at<uint8_t>(got, x, y), at<uint8_t>(expected, x, y)) << x << "," << y;

  F::makeVintagePyramid(vignette(0), pyramid, QSize(100, 50));
  EXPECT_EQ(pyramid.level(0).size(), QSize(100, 50));
  uint8_t v = 1;
  EXPECT_TRUE(pyramid.channel(14)->isUniform(&v));
  EXPECT_EQ(v, 0);
  EXPECT_GE(updates, 1);
}

TEST(BlendColorThroughMask, OpaqueImageMixesTowardTheColour) {
  // The set 0x1C is channels 2 to 4, with no alpha channel. A width of 70 needs a second tile,
  // which pixel (65, 2) reaches.
  PixelPlane image(0x1C, Tavro::DataStorage::kTypeU8, 70, 3);
  const uint8_t v = 200;
  for (int id = 2; id <= 4; ++id) image.writableChannel(id)->fill(Rect(0, 0, 70, 3), &v);
  DataChannel mask(QSize(70, 3), Tavro::DataStorage::kTypeU8);
  put<uint8_t>(mask, 0, 0, 255);
  put<uint8_t>(mask, 1, 0, 128);
  put<uint8_t>(mask, 65, 2, 255);
  QColor black(0, 0, 0);
  black.setAlphaF(0.4);
  F::blendColorThroughMask(image, mask, black);
  for (int id = 2; id <= 4; ++id) {
    EXPECT_EQ(at<uint8_t>(*image.channel(id), 0, 0), 120);
    EXPECT_EQ(at<uint8_t>(*image.channel(id), 65, 2), 120);
    // Mask and colour alpha multiply: 128 / 255 * 0.4 is about 0.2, so 200 drops to 159.84 and
    // rounds to 160.
    EXPECT_EQ(at<uint8_t>(*image.channel(id), 1, 0), int(200 - 200 * (128 / 255.0) * 0.4 + 0.5));
    EXPECT_EQ(at<uint8_t>(*image.channel(id), 5, 1), 200);  // mask 0
  }
}

TEST(BlendColorThroughMask, TransparentPixelTakesTheColourAndAlphaKM) {
  PixelPlane image((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13), Tavro::DataStorage::kTypeF32, 8, 8);
  const float grey = 0.5f, opaque = 1.0f;
  for (int id = 2; id <= 4; ++id) image.writableChannel(id)->fill(Rect(0, 0, 8, 8), &grey);
  image.writableChannel(13)->fill(Rect(0, 0, 8, 8), &opaque);
  // Only this pixel is transparent; the others keep alpha 1 and serve as the opaque case.
  put<float>(*image.writableChannel(13), 0, 0, 0.0f);
  DataChannel mask(QSize(8, 8), Tavro::DataStorage::kTypeU8);
  const uint8_t full = 255;
  mask.fill(Rect(0, 0, 8, 8), &full);
  QColor black(0, 0, 0);
  black.setAlphaF(0.4);
  F::blendColorThroughMask(image, mask, black);
  // Plain mixing would leave 0.3 here, as at the opaque pixel, so 0 shows that the grey under zero
  // alpha does not count.
  EXPECT_NEAR(at<float>(*image.channel(2), 0, 0), 0.0f, 1e-6f);         // transparent: the colour itself
  EXPECT_NEAR(at<float>(*image.channel(13), 0, 0), 0.4f, 1e-6f);        // k·m
  EXPECT_NEAR(at<float>(*image.channel(2), 3, 3), 0.5f * 0.6f, 1e-6f);  // opaque: mixed
  EXPECT_NEAR(at<float>(*image.channel(13), 3, 3), 1.0f, 1e-6f);        // a + k m - k a m
}

}  // namespace
