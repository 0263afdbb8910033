// The Gaussian kernel: its length rule and its values against the normal
// density computed in double precision.

#include "processing/blur/GaussianKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tavro::DataStorage::gaussianKernel;

TEST(GaussianKernel, LengthFollowsSixSigmaCappedAndOdd) {
  struct Row {
    float sigma;
    int maxLength;
    std::size_t length;
  };
  const Row rows[] = {
      {0.4f, 255, 3},                     // 6 sigma rounds to 2: the minimum of 3
      {0.5f, 255, 5},                     // 3, plus one is 4, made odd
      {1.0f, 255, 7},   {10.0f, 30, 31},  // capped at 30 before the lowest bit is set
      {10.0f, 255, 61}, {0.0f, 255, 3},  {100.0f, 255, 255}, {2.0f, 4, 5},
  };
  for (const Row& r : rows) {
    std::vector<float> k(2, 9.0f);
    gaussianKernel(k, r.maxLength, r.sigma);
    EXPECT_EQ(k.size(), r.length) << "sigma " << r.sigma << ", max " << r.maxLength;
  }
}

TEST(GaussianKernel, SigmaZeroIsTheIdentity) {
  std::vector<float> k;
  gaussianKernel(k, 255, 0.0f);
  EXPECT_EQ(k, (std::vector<float>{0.0f, 1.0f, 0.0f}));
}

TEST(GaussianKernel, ValuesAreTheNormalisedDensity) {
  for (float sigma : {0.5f, 1.0f, 2.5f, 7.0f, 40.0f}) {
    for (int maxLength : {30, 255}) {
      std::vector<float> k;
      gaussianKernel(k, maxLength, sigma);
      const int c = static_cast<int>(k.size()) / 2;
      double sum = 0;
      for (int i = -c; i <= c; ++i) sum += std::exp(-double(i) * i / (2.0 * sigma * sigma));
      double total = 0;
      for (int i = -c; i <= c; ++i) {
        const double want = std::exp(-double(i) * i / (2.0 * sigma * sigma)) / sum;
        EXPECT_NEAR(k[c + i], want, 2e-7 + want * 1e-5) << sigma << " at " << i;
        EXPECT_EQ(k[c + i], k[c - i]) << "symmetric";
        total += k[c + i];
      }
      EXPECT_NEAR(total, 1.0, 1e-5) << sigma;
    }
  }
}

}  // namespace
