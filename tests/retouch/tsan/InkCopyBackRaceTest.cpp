// An 8-bit CMYK image goes into its float working plane and back in tiles
// on several workers (the way in tile by tile, the way back in one pass a
// tile, in place as the batch writes it): every run must give the same
// inks, and the converters the workers share are only read.
#include "core/JobsPool.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/WorkingCopyBack.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::PixelPlane;

namespace InkCopyBackRace {

constexpr int kW = 300, kH = 330;  // tiles across and down, ragged at the edges

PixelPlane noisyInks() {
  PixelPlane p(Tavro::DataStorage::kCmykBits, kTypeU8, kW, kH);
  std::mt19937 gen(11);
  std::vector<uint8_t> v(size_t(kW) * kH);
  for (int id : {5, 6, 7, 8}) {
    for (uint8_t& x : v) x = uint8_t(gen() % 200);
    Tavro::DataStorage::setData(*p.writableChannel(id), Rect(0, 0, kW, kH), v.data(), kW);
  }
  return p;
}

std::vector<uint8_t> inksOf(const PixelPlane& p) {
  std::vector<uint8_t> all, v(size_t(kW) * kH);
  for (int id : {5, 6, 7, 8}) {
    Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, kW, kH), v.data(), kW);
    all.insert(all.end(), v.begin(), v.end());
  }
  return all;
}

TEST(InkCopyBackRace, TilesOnSeveralWorkersGiveTheSameInksEveryTime) {
  ASSERT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
  std::vector<uint8_t> first;
  for (int run = 0; run < 4; ++run) {
    PixelPlane image = noisyInks();
    PixelPlane working;
    Tavro::CMM::ProfilePtr holder;
    makeInnerRgb(image, working, holder);
    // The "stages" darken the left half.
    std::vector<float> v(size_t(kW) * kH);
    for (int id : {2, 3, 4}) {
      Tavro::DataStorage::getData(*working.channel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x) v[size_t(y) * kW + size_t(x)] *= 0.8f;
      Tavro::DataStorage::setData(*working.writableChannel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
    }
    copyBackChanged(image, working, nullptr, image, Rect(0, 0, kW, kH));
    const std::vector<uint8_t> inks = inksOf(image);
    if (run == 0)
      first = inks;
    else
      EXPECT_TRUE(inks == first) << "run " << run;
  }
  EXPECT_FALSE(first == inksOf(noisyInks())) << "the stages' change must reach the inks";
}

}  // namespace InkCopyBackRace
