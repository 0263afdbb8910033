#include "retouch/NoiseField.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

// A bare generator: the same recurrence, seeded without building tables.
class DrawsOnly : public PerlinNoiseGen {
public:
  DrawsOnly() : PerlinNoiseGen(11) { setSeed(11); }
};

TEST(PerlinNoiseGen, FirstDrawsOfSeed11) {
  DrawsOnly g;
  EXPECT_EQ(g.random(), 74);
  EXPECT_EQ(g.state(), 4885154u);
  EXPECT_EQ(g.random(), 27648);
  EXPECT_EQ(g.random(), 21136);
}

TEST(PerlinNoiseGen, TablesFromSeed11) {
  const PerlinNoiseGen g(11);
  // 74 % 513 - 256, 27648 % 513 - 256, 21136 % 513 - 256 = (-182, 203, -153).
  const double len = std::sqrt(182.0 * 182 + 203.0 * 203 + 153.0 * 153);
  EXPECT_FLOAT_EQ(g.gradient(0)[0], float(-182 / len));
  EXPECT_FLOAT_EQ(g.gradient(0)[1], float(203 / len));
  EXPECT_FLOAT_EQ(g.gradient(0)[2], float(-153 / len));
  EXPECT_NEAR(g.gradient(0)[0], -0.58214, 1e-5);
  EXPECT_NEAR(g.gradient(0)[1], 0.64931, 1e-5);
  EXPECT_NEAR(g.gradient(0)[2], -0.48939, 1e-5);
  // The permutation is a shuffle of 0..255, repeated.
  std::vector<int> seen(256, 0);
  for (int i = 0; i < 256; ++i) {
    ++seen[size_t(g.permutation(i))];
    EXPECT_EQ(g.permutation(i), g.permutation(256 + i));
  }
  for (int c : seen) EXPECT_EQ(c, 1);
  // 768 + 256 draws advanced the state: a fresh generator has the same tables.
  const PerlinNoiseGen h(11);
  EXPECT_EQ(h.state(), g.state());
}

TEST(PerlinNoiseGen, ZeroOnLatticeAndSmoothBetween) {
  PerlinNoiseGen g(11);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 3; ++z) EXPECT_EQ(g.noise3(float(x), float(y), float(z)), 0.0f);
  float maxAbs = 0;
  for (int k = 0; k < 1000; ++k) {
    const float v = g.noise(k * 0.037f, k * 0.011f, 0.5f);
    maxAbs = std::max(maxAbs, std::fabs(v));
    EXPECT_LT(std::fabs(v), 1.5f);
  }
  EXPECT_GT(maxAbs, 0.05f);
  // One octave: noise is noise3.
  EXPECT_EQ(g.noise(1.3f, 2.7f, 0.5f), g.noise3(1.3f, 2.7f, 0.5f));
}

TEST(NoiseScale, FromTheSmallerSide) {
  EXPECT_FLOAT_EQ(noiseScale(500, 800), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(noiseScale(1000, 4000), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(noiseScale(3000, 2000), 1.0f / 6.0f);
}

TEST(MakeNoiseData, RepeatsAndStaysInsideItsRectangle) {
  DataChannel a(200, 150, -3), b(200, 150, -3);
  const Rect r(10, 20, 190, 140);
  ASSERT_TRUE(MakeNoiseData(r, 200, 150, a, nullptr));
  ASSERT_TRUE(MakeNoiseData(r, 200, 150, b, nullptr));
  const auto va = readAll<float>(a), vb = readAll<float>(b);
  EXPECT_EQ(va, vb);
  float maxAbs = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const float v = va[size_t(y) * 200 + x];
      const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (!inside) EXPECT_EQ(v, 0.0f);
      else maxAbs = std::max(maxAbs, std::fabs(v));
    }
  EXPECT_GT(maxAbs, 0.01f);
  EXPECT_LT(maxAbs, 1.0f);
}

TEST(MakeNoiseData, CancelledReportsFalse) {
  DataChannel a(100, 100, -3);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(MakeNoiseData(Rect(0, 0, 100, 100), 100, 100, a, &progress));
}

TEST(TileSampler, ReadsAcrossTiles) {
  DataChannel c(300, 200, -3);
  std::vector<float> v(300 * 200);
  for (size_t i = 0; i < v.size(); ++i) v[i] = float(i);
  writeAll(c, v);
  Detail::TileSampler s(c);
  for (int k = 0; k < 2000; ++k) {
    const int x = (k * 37) % 300, y = (k * 53) % 200;
    EXPECT_EQ(*s.at(x, y), float(y * 300 + x));
  }
}

}  // namespace
