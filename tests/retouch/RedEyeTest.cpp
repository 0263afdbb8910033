// Red-eye correction on a small synthetic eye: a red pupil in the white of
// an eye on skin, and the ways the search gives up.
#include "retouch/brushes/RedEye.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavro::Test;
namespace F = Tavro::Document::Filters;
using Tavro::Detail::Region;

constexpr uint32_t kSkin = 0xE6B4A0;   // a light skin tone
constexpr uint32_t kWhite = 0xE0DCDC;  // the white of the eye
constexpr uint32_t kBlack = 0x000000;

// A red disc of radius pupil at (cx, cy) whose red fades a little toward the
// rim, inside a white ellipse, on a background.
PixelPlane eye(int w, int h, int cx, int cy, double pupil, uint32_t background, bool whiteOfEye = true) {
  return rgbPlane(w, h, [=](int x, int y) -> uint32_t {
    const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    if (d <= pupil) {
      const int red = 215 - int(2 * d), gb = 35 + int(d);
      return uint32_t(red << 16 | gb << 8 | gb);
    }
    if (whiteOfEye &&
        (dx / (2.8 * (pupil + 1))) * (dx / (2.8 * (pupil + 1))) + (dy / (pupil + 2)) * (dy / (pupil + 2)) <= 1)
      return kWhite;
    return background;
  });
}

uint32_t pixel(const PixelPlane& p, int x, int y) {
  uint32_t c = 0;
  for (int id = 2; id <= 4; ++id) {
    const std::vector<uint8_t> v = readAll<uint8_t>(*p.channel(id));
    c = c << 8 | v[size_t(y) * size_t(p.width()) + size_t(x)];
  }
  return c;
}

int brightness(uint32_t c) {
  return int(c >> 16 & 255) + int(c >> 8 & 255) + int(c & 255);
}

int redness(uint32_t c) {
  return int(c >> 16 & 255) - int(c >> 8 & 255);
}

TEST(RedEye, RepaintsASmallSyntheticEye) {
  PixelPlane image = eye(90, 70, 45, 35, 6.0, kSkin);
  const PixelPlane before(image);
  Region changed;
  QString failure;
  ASSERT_TRUE(F::correctRedEye(image, 50, changed, failure, 45.0f, 35.0f, 8.0f)) << failure.toStdString();
  // The square around the click, 2 x 8 on every side.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed.rects()[0], Rect(29, 19, 62, 52));
  // The centre loses its colour and darkens (as far as its weight u lets
  // the black target in), the pupil is no longer red.
  const uint32_t centre = pixel(image, 45, 35);
  EXPECT_LT(std::abs(redness(centre)), 15) << std::hex << centre;
  EXPECT_LT(brightness(centre), brightness(pixel(before, 45, 35))) << std::hex << centre;
  EXPECT_GT(redness(pixel(before, 43, 35)), 150);
  EXPECT_LT(redness(pixel(image, 43, 35)), 40);
  EXPECT_LT(redness(pixel(image, 49, 36)), 60);
  // Outside the pupil's rim, and outside the square, nothing changes.
  EXPECT_EQ(pixel(image, 45 + 14, 35), pixel(before, 45 + 14, 35));
  EXPECT_EQ(pixel(image, 5, 5), pixel(before, 5, 5));
}

TEST(RedEye, StrengthSetsTheBlackCore) {
  // A third of the way out: inside half the radius strength 100 aims at
  // black without chroma; strength 0 ramps from black toward the pupil's
  // lightness with the rim's chroma fading in.
  uint32_t at[2];
  for (int strength : {0, 100}) {
    PixelPlane image = eye(90, 70, 45, 35, 6.0, kSkin);
    Region changed;
    QString failure;
    ASSERT_TRUE(F::correctRedEye(image, strength, changed, failure, 45.0f, 35.0f, 8.0f)) << strength;
    at[strength / 100] = pixel(image, 47, 35);
  }
  EXPECT_LT(std::abs(redness(at[1])), 12) << std::hex << at[1];
  EXPECT_LT(brightness(at[1]), brightness(at[0])) << std::hex << at[0] << " " << at[1];
}

TEST(RedEye, APixelOnTheCentroidComesOutAsTheRampStart) {
  // Strength 0: the centroid pixel takes the sample path at distance 0;
  // it must come out as the ramp's start (black, no chroma), not as garbage.
  PixelPlane image = eye(90, 70, 45, 35, 6.0, kSkin);
  Region changed;
  QString failure;
  ASSERT_TRUE(F::correctRedEye(image, 0, changed, failure, 45.0f, 35.0f, 8.0f));
  const uint32_t centre = pixel(image, 45, 35);
  const uint32_t next = pixel(image, 46, 35);
  EXPECT_LT(std::abs(redness(centre)), 15) << std::hex << centre;
  EXPECT_LE(brightness(centre), brightness(next) + 6) << std::hex << centre << " " << next;
}

TEST(RedEye, FailureTexts) {
  struct Case {
    const char* what;
    PixelPlane image;
    float x, y, radius;
    const char* text;
  };
  const Case cases[] = {
      {"click beyond the last column", eye(90, 70, 45, 35, 6.0, kSkin), 90.0f, 35.0f, 8.0f,
       "The center of a brush outside of the image"},
      {"click above the image", eye(90, 70, 45, 35, 6.0, kSkin), 20.0f, -0.5f, 8.0f,
       "The center of a brush outside of the image"},
      {"nothing red under the brush", eye(90, 70, 45, 35, 6.0, kSkin), 10.0f, 10.0f, 8.0f,
       "Center of a brush outside of the mark"},
      {"fewer than five pixels in the brush", eye(90, 70, 45, 35, 6.0, kSkin), 45.0f, 35.0f, 1.0f,
       "Center of a brush outside of the mark"},
      {"a red blob in the dark has no border", eye(120, 120, 60, 60, 6.0, kBlack, false), 60.0f, 60.0f, 14.0f,
       "No find pupil border"},
      {"the rings run out of the square before a border shows", eye(60, 60, 2, 2, 6.0, kBlack, false), 2.0f, 2.0f, 4.0f,
       "No find red eye"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelPlane image = c.image;
    const PixelPlane before(image);
    Region changed;
    changed = Rect(0, 0, 3, 3);
    QString failure;
    EXPECT_FALSE(F::correctRedEye(image, 50, changed, failure, c.x, c.y, c.radius));
    EXPECT_EQ(failure.toStdString(), c.text);
    for (int id = 2; id <= 4; ++id)
      EXPECT_EQ(readAll<uint8_t>(*image.channel(id)), readAll<uint8_t>(*before.channel(id)));
  }
}

TEST(RedEye, LastColumnIsInsideAndTinyRedRegionsAreIgnored) {
  PixelPlane image = eye(90, 70, 45, 35, 1.2, kSkin, false);  // a red spot of a handful of pixels
  Region changed;
  changed = Rect(0, 0, 3, 3);
  QString failure;
  EXPECT_FALSE(F::correctRedEye(image, 50, changed, failure, 45.0f, 35.0f, 8.0f));
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_EQ(changed.size(), 0u);  // the search ran: the region is emptied

  failure.clear();
  EXPECT_FALSE(F::correctRedEye(image, 50, changed, failure, 89.0f, 69.0f, 4.0f));
  EXPECT_NE(failure.toStdString(), "The center of a brush outside of the image");
}

}  // namespace
