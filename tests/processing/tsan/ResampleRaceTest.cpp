// The job-pool resamplers under the race checker: chunks write disjoint
// destination tiles of shared channels, take the destination channels from
// one plane, and step one progress object, while another thread cancels.

#include "processing/resample/AreaRescale.h"
#include "processing/resample/BoxReduction.h"
#include "processing/resample/CubicRescale.h"

#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

PixelPlane randomPlane(int w, int h) {
  PixelPlane p(0x201C, kTypeU8, w, h);
  std::mt19937 rng(1);
  std::vector<uint8_t> v(size_t(w) * h);
  for (int id : {2, 3, 4, 13}) {
    for (auto& x : v) x = uint8_t(rng());
    setData(*p.writableChannel(id), Tavro::Detail::RectT<int>(0, 0, w, h), v.data(), w);
  }
  return p;
}

TEST(ResampleRace, PoolStagesShareChannelsAndProgress) {
  // The shared zero tiles enter the uniform-tile cache here, before the pool
  // starts: the cache's lock lives in the uninstrumented Qt library, where
  // the race checker cannot see it order the first insertions.
  for (int type : {-1, -2, -3}) DataChannel warm(64, 64, type);
  const int32_t saved = Tavro::MT::workerCount;
  Tavro::MT::workerCount = 8;
  PixelPlane src = randomPlane(400, 300);
  PixelPlane shared(src);  // the destination channels start shared
  PixelPlane up(0x201C, kTypeU8, 530, 420), down(0x201C, kTypeU8, 133, 97);
  ProgressData progress;
  rescaleBSpline<uint8_t>(&src, &up, &progress, false);
  rescaleSumming<uint8_t>(src, down, &progress, false);
  DataChannel box(100, 75, kTypeU8);
  reduceBoxed<uint8_t>(src.channel(2), &box, 4, 4, &progress);

  ProgressData cancelled;
  std::thread canceller([&] { cancelled.cancel(); });
  PixelPlane again(0x201C, kTypeU8, 700, 500);
  rescaleBSpline<uint8_t>(&shared, &again, &cancelled, false);
  canceller.join();
  Tavro::MT::workerCount = saved;
  EXPECT_TRUE(cancelled.isCancelled());
}

}  // namespace
