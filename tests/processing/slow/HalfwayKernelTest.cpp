// Every float in 0..1 through both float-to-8-bit roundings.

#include <gtest/gtest.h>

#include <cmath>

#include "processing/ChannelTraits.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::DataStorage;
using Tavro::KernelTest::fbits;

TEST(ChannelTraitsKernel, HalfwayFloatsDifferBetweenKernelAndLoopsOnlyAtEvenHalves) {
  // Over every float in 0..1 whose product with 255 is a half: the kernel
  // takes the even neighbour, the loops the upper one.
  int differ8 = 0;
  for (std::uint32_t u = 0; u <= Channel::floatBits(1.0f); ++u) {
    const float x = fbits(u);
    const float p = x * 255.0f;
    const int k = Channel::convertSample<-1, -3>(x);
    const int l = Channel::convertSampleLoop<-1, -3>(x);
    if (k != l) {
      ++differ8;
      ASSERT_EQ(l, k + 1) << x;
      ASSERT_TRUE((p == static_cast<float>(k) + 0.5f && k % 2 == 0) || p == std::nextafter(0.5f, 0.0f)) << x;
    }
  }
  EXPECT_EQ(differ8, 129 + 1);
}

}  // namespace
