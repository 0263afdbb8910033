// Extended-box parameters: worked values, and for any sigma the two rules
// they exist for, weights summing to 1 and n passes of variance sigma^2,
// checked in double precision.

#include "processing/blur/ExtBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavro::DataStorage;
using Detail::sExtBoxAxis;

// Only the x axis is returned; the y sigma is fixed at 0.
sExtBoxAxis paramsFor(float sigma, int passes = 3) {
  sExtBoxAxis axes[2];
  extBoxParams(axes, passes, sigma, 0.0f);
  return axes[0];
}

TEST(ExtBoxParams, WorkedValuesForThreePasses) {
  struct Row {
    float sigma;
    int radius;
    double a, e;
    int bandsPerPass, bandsAllPasses;
    bool negligible;
  };
  // A negative a marks a row whose weights are not compared. For sigma 1 the inner weight is 1/2 +
  // 1/6 = 2/3 and each outer one 1/6, which sum to 1. For sigma 50 three passes reach 150
  // positions, hence 3 bands of 64 against 1 for a single pass.
  const Row rows[] = {
      {0.0f, 1, 1.0, 0.0, 1, 1, true},                                           // a copy
      {1.0f, 1, 0.5, 1.0 / 6, 1, 1, false}, {1.2f, 1, 0.28, 0.24, 1, 1, false},  // the kernel 0.24, 0.52, 0.24
      {2.0f, 2, 1.0 / 6, 0.1, 1, 1, false}, {4.0f, 4, 1.0 / 14, 1.0 / 18, 1, 1, false},
      {50.0f, 50, -1, -1, 1, 3, false},
  };
  for (const Row& r : rows) {
    const sExtBoxAxis p = paramsFor(r.sigma);
    SCOPED_TRACE(r.sigma);
    EXPECT_EQ(p.radius, r.radius);
    EXPECT_EQ(p.passes, 3);
    if (r.a >= 0) {
      EXPECT_NEAR(p.innerExtra, r.a, 1e-7);
      EXPECT_NEAR(p.outer, r.e, 1e-7);
    }
    // Exact equality is intended: inner is the float sum of the other two, with no tolerance.
    EXPECT_EQ(p.inner, p.outer + p.innerExtra);
    EXPECT_EQ(p.bandsPerPass, r.bandsPerPass);
    EXPECT_EQ(p.bandsAllPasses, r.bandsAllPasses);
    EXPECT_EQ(p.negligible, r.negligible);
  }
  EXPECT_NEAR(paramsFor(4.0f).inner, 8.0 / 63, 1e-7);
}

TEST(ExtBoxParams, AxesInOrderXThenY) {
  sExtBoxAxis axes[2];
  extBoxParams(axes, 3, 4.0f, 50.0f);
  EXPECT_EQ(axes[0].radius, 4);
  EXPECT_EQ(axes[1].radius, 50);
  // Tiny and negative sigmas both count as negligible, and the pass count is still stored.
  extBoxParams(axes, 2, 1e-7f, -1e-6f);
  EXPECT_TRUE(axes[0].negligible);
  EXPECT_TRUE(axes[1].negligible);
  EXPECT_EQ(axes[1].passes, 2);
}

TEST(ExtBoxParams, WeightsSumToOneAndPassesGiveTheVariance) {
  for (int n : {1, 2, 3, 4}) {
    for (float sigma : {0.3f, 0.6f, 1.2f, 2.0f, 3.3f, 4.0f, 7.5f, 15.0f, 50.0f, 64.0f, 200.0f}) {
      const sExtBoxAxis p = paramsFor(sigma, n);
      SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", passes " << n);
      const int r = p.radius;
      const double e = p.outer, inner = p.inner;
      EXPECT_GE(p.innerExtra, 0.0f);
      EXPECT_GE(p.outer, 0.0f);
      // The window has 2r - 1 inner positions and one outer position at each end.
      EXPECT_NEAR((2 * r - 1) * inner + 2 * e, 1.0, 1e-5);
      // The weights are symmetric about 0, so the variance is the sum of weight times squared
      // distance, and the centre adds nothing. Variances of repeated passes add, hence the factor
      // n below.
      double variance = 2 * e * double(r) * r;
      for (int j = 1; j < r; ++j) variance += 2 * inner * j * j;
      EXPECT_NEAR(variance * n, double(sigma) * sigma, 1e-5 * sigma * sigma + 1e-6);
      EXPECT_EQ(p.bandsPerPass, (r + 63) / 64);
      EXPECT_EQ(p.bandsAllPasses, (r * n + 63) / 64);
    }
  }
}

}  // namespace
