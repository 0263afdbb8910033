// The start-up cache's thread against the threads that start, wait for,
// clear and restart it: a grey image, an empty one, a clear right after the
// start, and a cancelled waiter that returns while the thread goes on.
#include "retouch/pipeline/StartupCache.h"

#include "retouch/pipeline/BriselRunState.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

namespace {

PixelPlane image(uint32_t channels, int w, int h) {
  PixelPlane p(channels, kTypeU8, w, h);
  std::vector<uint8_t> v(size_t(w) * h);
  for (int id = 1; id <= 4; ++id) {
    if (!(channels & (1u << id))) continue;
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(120 + 30 * id + (i * 13 + i / size_t(w) * 7) % 41);
    Tavro::DataStorage::setData(*p.writableChannel(id), Rect(0, 0, w, h), v.data(), w);
  }
  return p;
}

// Reads what an interface thread reads while the start-up runs: the
// published position and the thread's state.
class Watcher {
public:
  explicit Watcher(const s_briselCache& cache)
      : m_thread([this, &cache] {
          while (m_on.load()) {
            const double p = cache.thread.progress.position();
            EXPECT_GE(p, 0.0);
            EXPECT_LE(p, 1.0 + 1e-9);
            (void)cache.thread.progress.isCancelled();
          }
        }) {}
  ~Watcher() {
    m_on.store(false);
    m_thread.join();
  }

private:
  std::atomic<bool> m_on{true};
  std::thread m_thread;
};

TEST(startCacheRace, GreyImageWaitedForFromAnotherThread) {
  BriselRunState F;
  bindImage(F, image(kGreyOnly, 300, 200));
  Watcher watcher(F.cache);
  bool valid = false;
  std::thread waiter([&] { valid = startCache(F.cache, true, nullptr); });
  waiter.join();
  EXPECT_TRUE(valid);
  EXPECT_TRUE(F.cache.isReady);
  EXPECT_EQ(F.cache.result.channelMask(), kGreyOnly);
}

TEST(startCacheRace, AnEmptyImageNeverStarts) {
  BriselRunState F;
  bindImage(F, PixelPlane());
  std::thread waiter([&] { EXPECT_FALSE(startCache(F.cache, true, nullptr)); });
  waiter.join();
  EXPECT_FALSE(F.cache.thread.isRunning());
  EXPECT_FALSE(RunCore(F, Rect(0, 0, 0, 0), nullptr));
}

TEST(startCacheRace, AClearRightAfterTheStartThenARestart) {
  const PixelPlane input = image(kRgbOnly, 500, 400);
  BriselRunState F;
  for (int round = 0; round < 4; ++round) {
    bindImage(F, input);
    Watcher watcher(F.cache);
    startCache(F.cache, false, nullptr);
    if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
    clearCache(F.cache);
    EXPECT_FALSE(F.cache.isReady) << round;
    EXPECT_FALSE(isCacheValid(F.cache)) << round;
  }
  bindImage(F, input);
  EXPECT_TRUE(startCache(F.cache, true, nullptr));
}

TEST(startCacheRace, ACancelledWaiterReturnsWhileTheThreadRuns) {
  BriselRunState F;
  bindImage(F, image(kRgbOnly, 900, 700));
  Watcher watcher(F.cache);
  ProgressData progress;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    progress.cancel();
  });
  const bool first = startCache(F.cache, true, &progress);
  canceller.join();
  // The waiter may have seen the whole start-up; if not, the thread went on.
  if (!first) {
    EXPECT_FALSE(F.cache.thread.progress.isCancelled());
  }
  std::thread waiter([&] { EXPECT_TRUE(startCache(F.cache, true, nullptr)); });
  waiter.join();
  EXPECT_TRUE(isCacheValid(F.cache));
}

}  // namespace
