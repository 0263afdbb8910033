// The scratch cache gives its memory back once nothing has been taken or
// given back for the quiet delay, told by the trimmer's clock, which these
// cases stop and move.

#include "core/QuietClock.h"
#include "core/ScratchMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Tavro::MT;

namespace {

// The trimmer's clock, stopped while it lives.
struct StoppedQuietClock {
  StoppedQuietClock() { QuietClock::stop(true); }
  ~StoppedQuietClock() { QuietClock::stop(false); }
};

// Until the cache is empty; the limit only keeps a trimmer that never acts
// from hanging the test.
bool cacheEmptied() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (scratchCounts().cachedBytes > 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return scratchCounts().cachedBytes == 0;
}

TEST(ScratchMemoryQuiet, TheCacheGoesBackOnceNothingIsTakenOrGivenForTheDelay) {
  trimScratchMemory();
  const StoppedQuietClock clock;
  ScratchBuffer(8 << 20).reset();
  ASSERT_GT(scratchCounts().cachedBytes, 0u);
  // A moment short of the delay it is still there (the trimmer is given
  // some real time to do what it would), however long this took to get here...
  QuietClock::advance(kScratchQuietDelay - std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(scratchCounts().cachedBytes, 0u);
  // ...and at the delay it goes back.
  QuietClock::advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(cacheEmptied());
  EXPECT_EQ(scratchCounts().inUseBytes, 0u);
}

// A buffer taken meanwhile starts the quiet time again.
TEST(ScratchMemoryQuiet, ATakeDuringTheDelayStartsItAgain) {
  trimScratchMemory();
  const StoppedQuietClock clock;
  ScratchBuffer(8 << 20).reset();
  QuietClock::advance(kScratchQuietDelay / 2);
  ScratchBuffer(4 << 20).reset();
  QuietClock::advance(kScratchQuietDelay - kScratchQuietDelay / 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(scratchCounts().cachedBytes, 0u);
  QuietClock::advance(kScratchQuietDelay / 4);
  EXPECT_TRUE(cacheEmptied());
}

}  // namespace
