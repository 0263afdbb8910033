#include "core/ScratchMemory.h"

#include "tests/support/RaceSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavro::MT;

namespace {

// Workers take, fill, check and give back buffers of several sizes while
// another empties the cache: each buffer keeps what its owner wrote, and
// nothing is left in use afterwards.
TEST(ScratchMemoryRace, BuffersTakenAndGivenOnManyThreadsStayTheirOwners) {
  trimScratchMemory();
  const std::size_t sizes[] = {3 << 20, 2 << 20, 5 << 20, 1 << 20, 64 << 10};
  std::vector<int> bad(5, 0);
  Tavro::Test::runThreads(5, [&](int t) {
    for (int i = 0; i < 60; ++i) {
      if (t == 4) {
        trimScratchMemory();
        continue;
      }
      ScratchBuffer b(sizes[(t + i) % 5]);
      auto* p = b.as<unsigned char>();
      const unsigned char mark = static_cast<unsigned char>(t * 64 + i);
      // One byte a page is enough to see two owners of one page.
      for (std::size_t k = 0; k < b.size(); k += 4096) p[k] = mark;
      for (std::size_t k = 0; k < b.size(); k += 4096) bad[std::size_t(t)] += p[k] != mark;
    }
  });
  for (int n : bad) EXPECT_EQ(n, 0);
  EXPECT_EQ(scratchCounts().inUseBytes, 0u);
  trimScratchMemory();
}

}  // namespace
