#include "storage/PixelPlane.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

using namespace Tavro::DataStorage;

namespace {

TEST(PixelPlane, SwapBothWaysConcurrentlyDoesNotDeadlock) {
  PixelPlane a(0x2, kTypeU8, 10, 10), b(0x1C, kTypeU16, 20, 20);
  std::atomic<bool> go{false};
  auto run = [&](PixelPlane& x, PixelPlane& y) {
    while (!go) {
    }
    for (int i = 0; i < 20000; ++i) x.swap(y);
  };
  std::thread t1(run, std::ref(a), std::ref(b));
  std::thread t2(run, std::ref(b), std::ref(a));
  go = true;
  t1.join();
  t2.join();
  // An even number of swaps in total leaves each plane as it was.
  EXPECT_EQ(a.width(), 10);
  EXPECT_EQ(b.channelCount(), 3);
}

}  // namespace
