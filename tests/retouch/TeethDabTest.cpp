// The teeth-whitening dab and the box sums it shares with the red-eye
// correction.
#include "retouch/brushes/BoxSum.h"
#include "retouch/brushes/TeethDab.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Rect = Tavro::Detail::RectT<int>;

// The window is cut off at the border, not padded: with radius 1 a corner sums 2x2 ones, an edge
// 2x3 and the centre 3x3, hence 4, 6 and 9.
TEST(boxSum, ClippedWindowSums) {
  const std::vector<uint32_t> ones(9, 1);
  std::vector<uint32_t> out(9);
  boxSum(3, 3, 1, ones.data(), out.data());
  EXPECT_EQ(out, (std::vector<uint32_t>{4, 6, 4, 6, 9, 6, 4, 6, 4}));
}

TEST(boxSum, MatchesDirectSums) {
  const int w = 23, h = 17;
  const auto in = Tavro::Test::randomValues<uint32_t>(size_t(w) * h, 9, 0, 5);
  // Radius 0 must give the input back, and 30 exceeds both sides, so there every sum is that of
  // the whole image.
  for (int r : {0, 1, 3, 7, 30}) {
    // The scratch buffer has one row and one column more than the image, 24 x 18 values here.
    std::vector<uint32_t> out(in.size()), scratch(size_t(w + 1) * (h + 1));
    boxSum(w, h, r, in.data(), out.data(), scratch.data());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t s = 0;
        for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j)
          for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) s += in[size_t(j) * w + i];
        ASSERT_EQ(out[size_t(y) * w + x], s) << r << " at " << x << "," << y;
      }
  }
}

// The context points at the fixture's own base and coverage, so a fixture must not be copied or
// moved. Output and effect are left unset, since these tests look only at the coverage and the
// regions.
struct TeethFixture {
  PixelPlane base;
  DataChannel coverage;
  StrokeContext ctx;
  template <class F>
  TeethFixture(int w, int h, F colour) : base(Tavro::Test::rgbPlane(w, h, colour)), coverage(w, h, -2) {
    ctx.base = &base;
    ctx.coverage = &coverage;
    ctx.imageRect = Rect(0, 0, w, h);
  }
  // Reads the whole channel for one pixel; loops over many pixels call readAll once instead.
  uint16_t at(int x, int y) const { return readAll<uint16_t>(coverage)[size_t(y) * coverage.width() + x]; }
};

TEST(paintTeethDab, RadiusBelowSevenPaintsNothing) {
  TeethFixture f(64, 64, [](int, int) { return 0xE0E0D0u; });
  paintTeethDab(f.ctx, 5, 50, 32.0f, 32.0f, 6.9f);
  EXPECT_EQ(f.at(32, 32), 0);
  EXPECT_TRUE(f.ctx.updateRegion.isEmpty());
  // The radius is large enough here, and the disc would reach into the image, but the centre lies
  // one pixel outside it, and that alone stops the dab.
  paintTeethDab(f.ctx, 5, 50, -1.0f, 32.0f, 20.0f);
  EXPECT_TRUE(f.ctx.updateRegion.isEmpty());
}

TEST(paintTeethDab, UniformWindowCoversTheWholeDisc) {
  TeethFixture f(100, 100, [](int, int) { return 0xE0E0D0u; });
  const float R = 20.0f;
  paintTeethDab(f.ctx, 5, 50, 50.0f, 50.0f, R);
  // round(2R) even: centre (49.5, 49.5) in image pixels.
  const auto v = readAll<uint16_t>(f.coverage);
  for (int y = 25; y < 75; ++y)
    for (int x = 25; x < 75; ++x) {
      // Pixel (49, 49) is about 0.71 from the centre, so g is about 0.965 and the expected
      // coverage is 63218, give or take 2.
      const double d = std::hypot(x - 49.5, y - 49.5);
      if (d >= R) {
        EXPECT_EQ(v[size_t(y) * 100 + x], 0) << x << "," << y;
      }
      // Deep inside, the 15x15 box is all label 1: f = 1, g = 1 - d / R.
      if (d + 7 * std::sqrt(2.0) < R - 1) {
        // The corner of a 15x15 box is 7 * sqrt(2), about 9.9, from its middle. Only pixels nearer
        // than about 9.1 to the centre are checked, as their whole box lies inside the disc;
        // further out the box sum mixes in the ring and f drops below 1.
        EXPECT_NEAR(v[size_t(y) * 100 + x], std::floor(65535 * (1 - d / R) + 0.5), 2.0) << x << "," << y;
      }
    }
  // Right and bottom are exclusive, as in the image rectangle, so the stroke spans 30 to 70, which
  // is 50 less and plus the radius.
  EXPECT_EQ(f.ctx.strokeRect, Rect(30, 30, 71, 71));
  // The update region is far larger than the stroke's rectangle, so whoever composites it has to
  // clip it.
  EXPECT_EQ(f.ctx.updateRegion.bounds(), Rect(0, 0, 100, 100));
  EXPECT_TRUE(f.ctx.strokeArea.isEmpty());
}

TEST(paintTeethDab, ToleranceDecidesWhetherAnEdgeStopsTheGrowth) {
  // Dark left half, white right half; the dab centre lies in the dark half.
  auto colour = [](int x, int) { return x < 52 ? 0x302020u : 0xF0F0F0u; };
  for (const int tolerance : {0, 100}) {
    TeethFixture f(100, 100, colour);
    paintTeethDab(f.ctx, 0, tolerance, 40.0f, 50.0f, 24.0f);
    // The light sample is 16 pixels from the centre, well inside the radius of 24, so only the
    // colour edge at x = 52 can keep it at zero.
    const uint16_t dark = f.at(40, 50), light = f.at(56, 50);
    EXPECT_GT(dark, 0);
    if (tolerance == 100)
      EXPECT_GT(light, 0) << "with tolerance 100 colours cost nothing";
    else
      EXPECT_EQ(light, 0) << "the white half belongs to the ring";
  }
}

TEST(paintTeethDab, CoverageNeverDecreases) {
  // The grey ramp wraps at 256, which puts sharp edges among its smooth slopes: (10, 10) gives
  // 100, the colour 0x646464.
  TeethFixture f(80, 80, [](int x, int y) { return uint32_t((x * 7 + y * 3) & 0xFF) * 0x010101u; });
  const uint16_t full = 65535;
  // The left half starts at full coverage and the dab is centred on its border, so the dab falls
  // on full and on empty pixels alike. Pixel (35, 40) is under the dab and must still be full.
  f.coverage.fill(Rect(0, 0, 40, 80), &full);
  const auto before = readAll<uint16_t>(f.coverage);
  paintTeethDab(f.ctx, 3, 50, 40.0f, 40.0f, 15.0f);
  const auto after = readAll<uint16_t>(f.coverage);
  for (size_t i = 0; i < after.size(); ++i) ASSERT_GE(after[i], before[i]);
  EXPECT_EQ(f.at(35, 40), 65535);
}

}  // namespace
