#include "core/JobsPool.h"
#include "core/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Tavro::DataStorage::ProgressData;

namespace {

// Pool threads step while the interface reads the position and cancels.
TEST(ProgressDataRace, StepsFromPoolThreadsWhileReading) {
  ProgressData p;
  p.setProgress(0.5);
  p.beginSteps(4096);
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    double last = 0;
    while (!stop) {
      last = p.position();
      EXPECT_GE(last, 0.0);
      EXPECT_LE(last, 0.5);
      (void)p.displayValue();
    }
    p.cancel();
  });
  Tavro::MT::parallelFor(0, 4096, [&](uint32_t a, uint32_t b) {
    for (uint32_t i = a; i < b; ++i) p.step();
  });
  stop = true;
  reader.join();
  EXPECT_EQ(p.done.load(), 4096);
  EXPECT_TRUE(p.isCancelled());
  p.step(0);  // a last step writes the exact position
  EXPECT_EQ(p.position(), 0.5);
}

}  // namespace
