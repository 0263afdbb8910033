// The glow's hard-light mix and alpha blend run in bands of tile rows on
// several workers, in place over the plane they read: every run must give
// the same plane.
#include "core/JobsPool.h"
#include "retouch/kernels/Glow.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

namespace GlowRace {

constexpr int kW = 300, kH = 650;  // eleven tile rows

PixelPlane noisyPlane() {
  const uint32_t ids = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);
  PixelPlane p(ids, kTypeF32, kW, kH);
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  std::vector<float> v(size_t(kW) * kH);
  for (int id : {2, 3, 4, 13}) {
    for (float& x : v) x = d(gen);
    Tavro::DataStorage::setData(*p.writableChannel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
  }
  return p;
}

std::vector<float> samples(const PixelPlane& p) {
  std::vector<float> all;
  std::vector<float> v(size_t(kW) * kH);
  for (int id : {2, 3, 4, 13}) {
    Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
    all.insert(all.end(), v.begin(), v.end());
  }
  return all;
}

TEST(GlowRace, BandsGiveTheSamePlaneEveryTime) {
  ASSERT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
  const PixelPlane source = noisyPlane();
  BriselParams params;
  params.glowIntensity = 45;
  params.glowRadius = 6;
  const Rect area(5, 17, kW - 3, kH - 9);
  PixelPlane first(source);
  ASSERT_TRUE(MakeGlow(area, params, first, nullptr));
  const std::vector<float> want = samples(first);
  for (int k = 0; k < 3; ++k) {
    PixelPlane again(source);
    ASSERT_TRUE(MakeGlow(area, params, again, nullptr));
    ASSERT_EQ(samples(again), want) << "run " << k;
  }
}

}  // namespace GlowRace
