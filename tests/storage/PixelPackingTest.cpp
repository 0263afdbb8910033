/*
 * Checks that each of the two scratch buffers is kept per thread and reused between calls, that it
 * grows on demand, and that it is cleared only when asked.
 */
#include "storage/PixelPacking.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <thread>

using namespace Tavro::DataStorage::Detail;

namespace {

TEST(PixelPacking, ScratchBufferGrowsZeroesAndIsReused) {
  uint8_t* a = nullptr;
  uint8_t* b = nullptr;
  uint8_t* c = nullptr;
  bool allZero = false;
  // A fresh thread, so the buffers start at their initial size.
  std::thread t([&] {
    uint8_t* small = scratchBuffer1(100, false);
    // Leaves non-zero bytes behind, so that a buffer grown in place would show them if it were not
    // cleared.
    std::fill(small, small + 100, 0xAB);
    a = scratchBuffer1(100000, true);
    allZero = std::all_of(a, a + 100000, [](uint8_t v) { return v == 0; });
    a[5] = 7;
    b = scratchBuffer1(1000, false);
    c = scratchBuffer2(1000, false);
    EXPECT_EQ(b[5], 7);  // not cleared without the flag
  });
  // The results are read only after the join; from here the pointers are just compared.
  t.join();
  EXPECT_TRUE(allZero);
  EXPECT_EQ(a, b);
  EXPECT_NE(b, c);
}

TEST(PixelPacking, ScratchBuffersArePerThread) {
  uint8_t* mine = scratchBuffer2(64, false);
  uint8_t* other = nullptr;
  std::thread t([&] { other = scratchBuffer2(64, false); });
  t.join();
  EXPECT_NE(mine, other);
  EXPECT_EQ(mine, scratchBuffer2(64, false));
}

}  // namespace
