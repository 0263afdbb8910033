// Glow against the hard-light formula over its blurred copy, for an opaque
// image and for one with varying alpha, and what it leaves alone.
#include "retouch/kernels/Glow.h"

#include "retouch/kernels/PlaneBlur.h"
#include "storage/PlaneCopy.h"
#include "tests/processing/HardLightReference.h"
#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::kTypeF32;
using namespace Tavro::Test;
namespace F = Tavro::Document::Filters;
using Tavro::DataStorage::ProgressData;
using Tavro::Document::Filters::BriselParams;

// Sets the intensity and leaves every other parameter, the glow radius among them, at its default.
// The amount is in percent: glow(60) is checked against a mix factor k of 0.6.
BriselParams glow(int amount) {
  BriselParams p;
  p.glowIntensity = amount;
  return p;
}

// The reference for the glow's source: the kernel's own channel blur, run in float over the full
// plane. The tests built on it therefore check the weighting and the mixing, not the blur. The two
// 15.0f have to agree with the blur MakeGlow derives from the default glowRadius, or the expected
// values drift.
std::vector<float> blurred(const std::vector<float>& values, int w, int h) {
  DataChannel c(QSize(w, h), kTypeF32);
  writeAll(c, values);
  DataChannel out(QSize(w, h), kTypeF32);
  F::blurChannel(c, out, 15.0f, 15.0f, Rect(0, 0, w, h), Rect(0, 0, w, h), nullptr, true);
  return readAll<float>(out);
}

// Comparing tile identities with those of a copy is stricter than comparing pixels: rewriting a
// tile with equal values would not do. The progress must also come back with no segment open and
// its full width.
TEST(MakeGlow, NoIntensityLeavesThePlaneAndTheProgress) {
  PixelPlane image = rgbPlane(70, 70, [](int x, int y) { return uint32_t(x * 3 + y); });
  PixelPlane before(image);
  ProgressData progress;
  EXPECT_TRUE(F::MakeGlow(Rect(0, 0, 70, 70), glow(0), image, &progress));
  for (int id = 2; id <= 4; ++id) EXPECT_EQ(image.channel(id)->tileIdentity(0), before.channel(id)->tileIdentity(0));
  EXPECT_EQ(progress.depth(), 0u);
  EXPECT_EQ(progress.segmentWidth(), 1.0);
}

TEST(MakeGlow, OpaqueImageFollowsTheClosedFormula) {
  const int w = 150, h = 110;
  PixelPlane image = rgbPlane(
      w, h, [](int x, int y) { return uint32_t(((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255)); });
  const PixelPlane original(image);
  const double k = 0.6;
  ASSERT_TRUE(F::MakeGlow(Rect(0, 0, w, h), glow(60), image, nullptr));
  // An image without an alpha channel must not gain one from the glow.
  EXPECT_FALSE(image.hasChannel(13));
  for (int id = 2; id <= 4; ++id) {
    const std::vector<uint8_t> cb = readAll<uint8_t>(*original.channel(id));
    std::vector<float> asFloat(cb.size());
    // The blur runs on values scaled to 0..1, the range in which the hard-light formula switches
    // branch at 0.5.
    for (size_t i = 0; i < cb.size(); ++i) asFloat[i] = float(cb[i]) * (1.0f / 255.0f);
    const std::vector<float> cs = blurred(asFloat, w, h);
    const std::vector<uint8_t> out = readAll<uint8_t>(*image.channel(id));
    for (size_t i = 0; i < cb.size(); ++i) {
      const double c = cb[i] / 255.0;
      // Opaque: cb (1 - k) + k HardLight(cb, cs).
      const double hl = cs[i] <= 0.5 ? 2 * c * cs[i] : 1 - 2 * (1 - c) * (1 - cs[i]);
      // With cb = 51, c is 0.2; for cs = 0.4, hl = 0.16 and want = (0.2 * 0.4 + 0.6 * 0.16) * 255
      // = 44.88. The tolerance of one level accepts 44 or 45, so the rounding is not pinned.
      const double want = (c * (1 - k) + k * hl) * 255;
      ASSERT_NEAR(out[i], want, 1.0) << "channel " << id << " element " << i;
    }
  }
}

TEST(MakeGlow, VaryingAlphaBlursWeightedAndBlendsTheAlpha) {
  const int w = 100, h = 90;
  // Each bit of the mask stands for the channel id of that number, here colours 2 to 4 and alpha
  // 13.
  PixelPlane image((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13), kTypeF32, w, h);
  const std::vector<float> alpha = randomValues<float>(size_t(w) * h, 11, 0.0, 1.0);
  writeAll(*image.writableChannel(13), alpha);
  // Indexed by channel id, so entries 0 and 1 stay empty.
  std::vector<std::vector<float>> colour(5);
  for (int id = 2; id <= 4; ++id) {
    colour[size_t(id)] = randomValues<float>(size_t(w) * h, uint32_t(id), 0.0, 1.0);
    writeAll(*image.writableChannel(id), colour[size_t(id)]);
  }
  const double k = 0.35;
  ASSERT_TRUE(F::MakeGlow(Rect(0, 0, w, h), glow(35), image, nullptr));

  const std::vector<float> b = blurred(alpha, w, h);
  // The alpha follows a + k b - k a b: for a = 0.5 and b = 0.4 with k = 0.35 that is 0.5 + 0.14 -
  // 0.07 = 0.57.
  const std::vector<float> outAlpha = readAll<float>(*image.channel(13));
  for (size_t i = 0; i < alpha.size(); ++i)
    ASSERT_NEAR(outAlpha[i], alpha[i] + k * b[i] - k * alpha[i] * b[i], 1e-5) << i;

  for (int id = 2; id <= 4; ++id) {
    // Colour is multiplied by alpha before the blur, so that a transparent pixel lends no colour
    // to its neighbours.
    std::vector<float> weighted(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) weighted[i] = colour[size_t(id)][i] * alpha[i];
    const std::vector<float> num = blurred(weighted, w, h);
    const std::vector<float> out = readAll<float>(*image.channel(id));
    for (size_t i = 0; i < alpha.size(); ++i) {
      // Dividing by the blurred alpha undoes the weighting; where that alpha is nearly zero the
      // quotient would be meaningless, and the blurred product is used as it is.
      const double cs = std::fabs(b[i]) > 1e-6 ? num[i] / b[i] : num[i];
      const double want = hardLight(colour[size_t(id)][i], alpha[i], cs, b[i], k);
      ASSERT_NEAR(out[i], want, 1e-4) << "channel " << id << " element " << i;
    }
  }
}

// Blurring a constant alpha returns the same constant, so b equals a and the result is 0.5 + 0.2 -
// 0.1 = 0.6 everywhere, borders included.
TEST(MakeGlow, UniformAlphaIsBlendedWithItself) {
  PixelPlane image((1u << 1) | (1u << 13), kTypeF32, 80, 80);
  const float grey = 0.3f, a = 0.5f;
  image.writableChannel(1)->fill(Rect(0, 0, 80, 80), &grey);
  image.writableChannel(13)->fill(Rect(0, 0, 80, 80), &a);
  ASSERT_TRUE(F::MakeGlow(Rect(0, 0, 80, 80), glow(40), image, nullptr));
  const std::vector<float> out = readAll<float>(*image.channel(13));
  for (float v : out) ASSERT_NEAR(v, 0.5f + 0.4f * 0.5f - 0.4f * 0.25f, 1e-6f);
}

TEST(MakeGlow, OnlyTheAreaChangesAndCancelStops) {
  // The area crosses several tile rows with ragged top and bottom, as the
  // bands the mix runs in do.
  const int w = 140, h = 230;
  PixelPlane image = rgbPlane(w, h, [](int x, int y) { return uint32_t((x * 9 + y * 3) & 0xFFFFFF); });
  const PixelPlane original(image);
  const Rect area(20, 20, 60, 210);
  ASSERT_TRUE(F::MakeGlow(area, glow(80), image, nullptr));
  // Changed bytes per row, summed over the three colour channels.
  std::vector<int> changedInRow(size_t(h), 0);
  for (int id = 2; id <= 4; ++id) {
    const std::vector<uint8_t> before = readAll<uint8_t>(*original.channel(id));
    const std::vector<uint8_t> after = readAll<uint8_t>(*image.channel(id));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        if (!inside)
          ASSERT_EQ(after[i], before[i]) << id << ": " << x << "," << y;
        else
          changedInRow[size_t(y)] += after[i] != before[i];
      }
  }
  // The first and last rows of the area and the rows around multiples of 64: a band left out or
  // cut short would leave one of them at zero.
  for (const int y : {area.top, 63, 64, 128, 191, 192, area.bottom - 1}) EXPECT_GT(changedInRow[size_t(y)], 0) << y;

  PixelPlane other(original);
  ProgressData progress;
  // Cancelled before the call, so the outcome does not depend on timing. The depth of 0 afterwards
  // shows that stopping early leaves no segment open.
  progress.cancel();
  EXPECT_FALSE(F::MakeGlow(Rect(0, 0, w, h), glow(80), other, &progress));
  EXPECT_EQ(progress.depth(), 0u);
}

// A glow over a part of the image, from a plane that holds the image only
// over the part grown by glowReach, gives the part the bytes of the glow
// over the whole image: for glow sizes inside one block, one tile and
// past it, parts off the tile grid, at the corners and inside, and an alpha
// that is uniform over some parts but not over the image.
TEST(MakeGlow, APartIsTheWholeImagesGlowThere) {
  const int w = 620, h = 450;
  PixelPlane image((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13), Tavro::DataStorage::kTypeU8, w, h);
  for (int id = 2; id <= 4; ++id)
    writeAll(*image.writableChannel(id), randomValues<uint8_t>(size_t(w) * h, uint32_t(id), 0, 255));
  std::vector<uint8_t> alpha(size_t(w) * h, 255);
  // Alpha is 255 above row 300 and varies below, so a part high up can see uniform alpha while the
  // whole image does not.
  for (int y = 300; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + size_t(x)] = uint8_t((x * 5 + y) % 256);
  writeAll(*image.writableChannel(13), alpha);
  // Flat blocks of colour, so tiles are settled beside computed ones.
  const uint8_t flat = 90;
  // Has to follow the random fill, which would otherwise overwrite it.
  for (int id = 2; id <= 4; ++id) image.writableChannel(id)->fill(Rect(64, 0, 448, 256), &flat);
  const struct {
    int size;
    Rect part;
  } cases[] = {{6, Rect(0, 0, 300, 200)},      {6, Rect(321, 77, 599, 291)},  {15, Rect(450, 250, 620, 450)},
               {15, Rect(200, 130, 201, 131)}, {40, Rect(130, 70, 390, 240)}, {90, Rect(300, 200, 420, 330)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", part " << c.part.left << "," << c.part.top);
    BriselParams p = glow(45);
    p.glowRadius = c.size;
    // A fresh copy for each case: image stays unglowed as the source for the part and for later
    // cases.
    PixelPlane whole(image);
    ASSERT_TRUE(F::MakeGlow(Rect(0, 0, w, h), p, whole, nullptr));
    // Outside the part grown by the reach the plane holds something else.
    const F::BlurReach reach = F::glowReach(p);
    // Clipped because a part at the border, such as the one starting at 0,0, would reach to
    // negative coordinates.
    const Rect held = Rect(c.part.left - reach.before, c.part.top - reach.before, c.part.right + reach.after,
                           c.part.bottom + reach.after)
                          .intersected(Rect(0, 0, w, h));
    PixelPlane part(image.channelMask(), Tavro::DataStorage::kTypeU8, w, h);
    for (int id : {2, 3, 4, 13}) {
      // A different filler for each channel, 34 for channel 2 up to 221 for alpha, so that a read
      // beyond the held area can show up as a difference.
      const uint8_t other = uint8_t(17 * id);
      part.writableChannel(id)->fill(Rect(0, 0, w, h), &other);
    }
    // Copied to its own top left, so the pixels keep their coordinates in the image.
    Tavro::DataStorage::copy(part, image, image.channelMask(), held, held.topLeft());
    ASSERT_TRUE(F::MakeGlow(c.part, p, part, nullptr));
    for (int id : {2, 3, 4, 13}) {
      const std::vector<uint8_t> a = readAll<uint8_t>(*whole.channel(id)), b = readAll<uint8_t>(*part.channel(id));
      int differ = 0;
      // Only the part is compared, as the planes differ outside it by construction. Counting gives
      // one failure per channel instead of one per pixel.
      for (int y = c.part.top; y < c.part.bottom; ++y)
        for (int x = c.part.left; x < c.part.right; ++x)
          differ += a[size_t(y) * w + size_t(x)] != b[size_t(y) * w + size_t(x)];
      EXPECT_EQ(differ, 0) << "channel " << id;
    }
  }
}

}  // namespace
