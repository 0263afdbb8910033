#include "processing/blur/BlurBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using Tavro::DataStorage::Detail::sBlurBuffers;

namespace {

bool allZero(const float* p, std::size_t n) {
  return std::all_of(p, p + n, [](float v) { return v == 0.0f; });
}

// The passes read the padding positions they never wrote: a resize must
// leave both buffers zeroed even when its memory is one an earlier blur
// wrote all over, and the two buffers must not share a float.
TEST(BlurBuffers, ResizeZeroesBothBuffersWhateverTheirMemoryHeld) {
  const int lengths[] = {1, 90, 4000, 6000, 8001};
  for (int length : lengths) {
    SCOPED_TRACE(length);
    for (int round = 0; round < 2; ++round) {
      sBlurBuffers b(length);
      const std::size_t n = b.capacity();
      EXPECT_EQ(n, std::size_t(sBlurBuffers::kColumns) * std::size_t(b.rowStride()));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.first) % 16, 0u);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.second) % 16, 0u);
      EXPECT_TRUE(b.first + n <= b.second || b.second + n <= b.first);
      EXPECT_TRUE(allZero(b.first, n));
      EXPECT_TRUE(allZero(b.second, n));
      std::fill(b.first, b.first + n, 7.0f);
      std::fill(b.second, b.second + n, -3.0f);
      EXPECT_EQ(b.first[n - 1], 7.0f);
      b.resize(length);
      EXPECT_TRUE(allZero(b.first, n));
      EXPECT_TRUE(allZero(b.second, n));
      std::fill(b.first, b.first + n, 1.0f);
      std::fill(b.second, b.second + n, 1.0f);
    }
  }
}

}  // namespace
