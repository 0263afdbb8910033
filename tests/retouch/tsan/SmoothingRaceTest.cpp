// The skin smoothing on several workers, in place as a run does it: the
// grain (its warp from one period of displacements when the image is wider
// than a period), the three blurs, and the recombination of each band of
// all channels in one group of jobs while the coarse blur moves on. Every
// run must give the same image, and the one the plain recombination over
// whole planes gives from the same blurs.
#include "core/JobsPool.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace SmoothingRace {

// Wider than the grain's warp period.
constexpr int kW = 1100, kH = 200;

uint32_t skinTone(int x, int y) {
  const uint32_t d = uint32_t(((x * 13) ^ (y * 7)) & 31);
  return 0xB08060u + d * 0x010101u + uint32_t((x / 37) & 7) * 0x010000u;
}

TEST(SmoothingRace, SameImageOnEveryRunAndAsOverWholePlanes) {
  ASSERT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
  const PixelPlane src = rgbPlane(kW, kH, skinTone);
  PixelPlane yuv(kHsiChannels, kTypeF32, kW, kH);
  ASSERT_TRUE(convertRGBtoYUV(src, yuv, Rect(0, 0, kW, kH), nullptr));
  DataChannel mask(kW, kH, kTypeU8);
  std::vector<uint8_t> m(size_t(kW) * kH);
  for (size_t k = 0; k < m.size(); ++k) m[k] = uint8_t((k * 7) % 256);
  writeAll(mask, m);
  BriselParams p;
  p.noiseAmount = 20;
  p.bigSpotBlur = 30;
  QString error;

  s_briselPrecalc cache;
  ASSERT_TRUE(makeGuidedCache(cache, src, *yuv.channel(kChannelY), kW, kH));
  PixelPlane planes(0x1Cu, kTypeU8, kW, kH);
  ASSERT_TRUE(BriselHighpass(Rect(0, 0, kW, kH), kW, kH, &cache, src, *yuv.channel(kChannelY), mask, p, planes, nullptr,
                             error));

  for (int run = 0; run < 2; ++run) {
    PixelPlane image(src);
    DataChannel guide(*yuv.channel(kChannelY));
    ASSERT_TRUE(
        BriselHighpass(Rect(0, 0, kW, kH), kW, kH, nullptr, image, guide, mask, p, image, nullptr, error, &guide));
    for (int id : {2, 3, 4})
      EXPECT_EQ(readAll<uint8_t>(*image.channel(id)), readAll<uint8_t>(*planes.channel(id)))
          << "run " << run << " channel " << id;
  }
}

}  // namespace SmoothingRace
