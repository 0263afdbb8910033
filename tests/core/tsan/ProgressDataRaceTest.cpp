#include "core/JobsPool.h"
#include "core/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

// Preset-thumbnail workers share one progress object: pool threads step
// (reading the segment state without the lock) while another worker enters
// and leaves ranges under it. The race checker flags any field the two
// sides do not agree on; afterwards the object still works as before.
TEST(ProgressDataRace, StepsWhileAnotherThreadPushesAndPopsRanges) {
  constexpr int kSteppers = 3;
  constexpr int kSteps = 20000;
  constexpr int kRounds = 2000;
  ProgressData p;
  p.beginSteps(kSteppers * kSteps);
  std::atomic<bool> go{false};
  std::vector<std::thread> steppers;
  for (int s = 0; s < kSteppers; ++s) {
    steppers.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kSteps; ++i) {
        p.step();
        (void)p.position();
      }
    });
  }
  std::thread nester([&] {
    while (!go) std::this_thread::yield();
    for (int r = 0; r < kRounds; ++r) {
      p.setProgress(0.5);
      p.pushRange();
      p.beginSteps(8);
      p.setProgress(0.25);
      {
        const ProgressData::RangeScope inner(&p);
        (void)p.rangeStart();
      }
      p.popRange();
    }
    p.reset();
  });
  go = true;
  for (auto& t : steppers) t.join();
  nester.join();
  EXPECT_EQ(p.depth(), 0u);
  // Quiet again: one worker's steps land exactly where they should.
  p.reset();
  p.setProgress(0.5);
  p.beginSteps(4);
  p.step();
  EXPECT_EQ(p.position(), 0.125);
}

}  // namespace
