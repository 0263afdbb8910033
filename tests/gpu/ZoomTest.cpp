// The zoom ladder: steps, limits and the slider mapping.
#include "gpu/Zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tavro::Zoom {
namespace {

// The ladder as written down, independent of the table in the code.
const double kFactors[] = {0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5,  0.66, 1.0,  1.25, 1.5,
                           1.75, 2.0,  3.0, 4.0,  5.0, 6.0,  8.0,  10.0, 12.0, 16.0, 32.0, 64.0};
constexpr int kFactorCount = 24;
constexpr double kSliderTolerance = 1e-12;

TEST(Zoom, Limits) {
  EXPECT_EQ(minimum(), 0.01);
  EXPECT_EQ(maximum(), 64.0);
}

TEST(Zoom, Steps) {
  struct Case {
    double zoom, next, previous;
  } cases[] = {
      {1.0, 1.25, 0.66},    {0.999, 1.25, 0.66},  // within the tolerance of 1.0 both ways
      {1.0005, 1.25, 0.66}, {0.33, 0.5, 0.25},   {0.005, 0.01, 0.01}, {0.01, 0.05, 0.01},
      {64.0, 64.0, 32.0},   {100.0, 64.0, 64.0}, {0.7, 1.0, 0.66},    {20.0, 32.0, 16.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next(c.zoom), c.next) << c.zoom;
    EXPECT_EQ(previous(c.zoom), c.previous) << c.zoom;
  }
}

TEST(Zoom, StepsWalkTheWholeLadder) {
  double z = minimum();
  for (int i = 1; i < kFactorCount; ++i) {
    z = next(z);
    EXPECT_EQ(z, kFactors[i]);
  }
  for (int i = kFactorCount - 2; i >= 0; --i) {
    z = previous(z);
    EXPECT_EQ(z, kFactors[i]);
  }
}

TEST(Zoom, ToSlider) {
  struct Case {
    double zoom, position;
  } cases[] = {
      {1.0, 0.5},
      {0.5, 7.0 / 18},
      {2.0, 0.5 + 4.0 / 28},
      {64.0, 1.0},
      {0.001, 0.0},
      {1000.0, 1.0},
      {0.225, (4 + 0.5) / 18},        // half way from 0.2 to 0.25
      {48.0, 0.5 + (13 + 0.5) / 28},  // half way from 32 to 64
      {1.125, 0.5 + 0.5 / 28},        // half way from 1.0 to 1.25
  };
  for (const Case& c : cases) EXPECT_NEAR(toSlider(c.zoom), c.position, kSliderTolerance) << c.zoom;
  EXPECT_EQ(toSlider(1.0), 0.5);
}

TEST(Zoom, LadderFactorsSitOnSegmentBoundaries) {
  for (int i = 0; i < kFactorCount; ++i) {
    const double expected = i <= 9 ? i / 18.0 : 0.5 + (i - 9) / 28.0;
    EXPECT_NEAR(toSlider(kFactors[i]), expected, kSliderTolerance) << kFactors[i];
    EXPECT_NEAR(fromSlider(expected), kFactors[i], 1e-9) << expected;
  }
}

TEST(Zoom, FromSlider) {
  struct Case {
    double position, zoom;
  } cases[] = {
      {0.5, 1.0},
      {0.0, 0.01},
      {1.0, 64.0},
      {0.25, 0.2 + (0.25 - 4.0 / 18) * 18 * 0.05},
      {-1.0, 0.01},
      {2.0, 64.0},
      {0.5 + 13.5 / 28, 48.0},
      {0.5 / 18, 0.03},
  };
  for (const Case& c : cases) EXPECT_NEAR(fromSlider(c.position), c.zoom, 1e-9) << c.position;
  EXPECT_EQ(fromSlider(0.5), 1.0);
  EXPECT_GT(fromSlider(0.25), 0.2);
  EXPECT_LT(fromSlider(0.25), 0.25);
}

TEST(Zoom, SliderRoundTripIsMonotone) {
  double previousZoom = 0.0;
  for (int step = 0; step <= 1000; ++step) {
    const double p = step / 1000.0;
    const double z = fromSlider(p);
    EXPECT_GE(z, minimum());
    EXPECT_LE(z, maximum());
    EXPECT_GE(z, previousZoom) << p;
    EXPECT_NEAR(toSlider(z), p, 1e-9) << p;
    previousZoom = z;
  }
}

TEST(Zoom, NotANumberStaysInsideTheTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(toSlider(nan)));
  EXPECT_TRUE(std::isnan(fromSlider(nan)));
}

// Scale factors a screen may have: whole, the usual fractions, and the one
// Qt finds for 144 dpi.
const double kRatios[] = {1.0, 1.25, 1.5, 1.75, 2.0, 1.4985, 3.0};

TEST(Zoom, AZoomSetAsAScaleReadsBackAsSet) {
  // Every ladder factor and a fit's six decimals, at every ratio: the view
  // keeps zoom / ratio and shows scale x ratio.
  for (double f : kRatios)
    for (double z : {0.01, 0.33, 0.66, 1.0, 1.25, 1.75, 64.0, 0.785, 0.523456}) {
      EXPECT_EQ(ofScale(z / f, f), z) << z << " at " << f;
      EXPECT_EQ(ofScale(settleScale(z / f, f, true), f), std::round(z * 1000) / 1000) << z << " at " << f;
      // A fit's zoom cut to six decimals stays, not a millionth less.
      EXPECT_EQ(ofScale(settleScale(z / f, f, false), f), z) << z << " at " << f;
    }
}

TEST(Zoom, SettledZoomKeepsTheLadderRangeInDevicePixels) {
  struct Case {
    double zoom;  // asked, image pixels per device pixel
    double tested, untested;
  } cases[] = {
      {100.0, 64.0, 100.0},
      {0.001, 0.01, 0.001},
      {0.66666666, 0.667, 0.666666},
      {1.0004, 1.0, 1.0004},
  };
  for (double f : kRatios)
    for (const Case& c : cases) {
      EXPECT_NEAR(ofScale(settleScale(c.zoom / f, f, true), f), c.tested, 1e-12) << c.zoom << " at " << f;
      EXPECT_NEAR(ofScale(settleScale(c.zoom / f, f, false), f), c.untested, 1e-12) << c.zoom << " at " << f;
    }
  // At a ratio of 2 the largest logical scale is 32: 64 image pixels per
  // device pixel.
  EXPECT_EQ(settleScale(64.0, 2.0, true), 32.0);
}

}  // namespace
}  // namespace Tavro::Zoom
