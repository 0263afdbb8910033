#include "core/ScratchMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Tavro::MT;

namespace {

TEST(ScratchMemoryQuiet, TheCacheGoesBackOnceNothingIsTakenOrGivenForTheDelay) {
  trimScratchMemory();
  ScratchBuffer(8 << 20).reset();
  ASSERT_GT(scratchCounts().cachedBytes, 0u);
  // Still there well within the delay...
  std::this_thread::sleep_for(kScratchQuietDelay / 4);
  EXPECT_GT(scratchCounts().cachedBytes, 0u);
  // ...and gone soon after it (a loaded machine may wake the trimmer late).
  const auto deadline = std::chrono::steady_clock::now() + kScratchQuietDelay * 10;
  while (scratchCounts().cachedBytes > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(scratchCounts().cachedBytes, 0u);
  EXPECT_EQ(scratchCounts().inUseBytes, 0u);
}

}  // namespace
