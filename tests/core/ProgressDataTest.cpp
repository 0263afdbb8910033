/*
 * Checks how counted steps become one position between 0 and 1, and how stage weights become
 * fractions. setProgress opens a segment that takes a share of the current range, beginSteps and
 * step fill it, and a pushed range turns the segment into a range of its own until it is popped.
 * One test uses a store hook to hold two threads at a fixed point, which makes a race repeatable.
 * Most expected values are exact binary fractions, so they can be compared without a tolerance.
 */
#include "core/ProgressData.h"
#include "core/StageWeights.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using Tavro::DataStorage::ProgressData;
using Tavro::DataStorage::StageWeights;

namespace {

TEST(ProgressData, InitialState) {
  ProgressData p;
  EXPECT_EQ(p.total, 0);
  EXPECT_EQ(p.done.load(), 0);
  EXPECT_FALSE(p.isCancelled());
  EXPECT_EQ(p.position(), 0.0);
  EXPECT_EQ(p.rangeStart(), 0.0);
  EXPECT_EQ(p.segmentStart(), 0.0);
  EXPECT_EQ(p.segmentWidth(), 1.0);
  EXPECT_EQ(p.rangeWidth(), 1.0);
  EXPECT_EQ(p.depth(), 0u);
  EXPECT_EQ(p.displayMinimum(), 0);
  EXPECT_EQ(p.displayRange(), 100);
  EXPECT_FALSE(p.isFlat());
}

// Two steps of two on two threads, each held after reading the count its
// position comes from: the first (count 1) stores its position after the
// second (count 2) has read the old one. The last step must still end at 1.
struct HeldSteps {
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0, released = 0;
  static HeldSteps* current;
  // The hook is a plain function without an argument, so it finds its state through current, which
  // must be set before the hook is installed.
  static void hook() {
    HeldSteps& h = *current;
    std::unique_lock<std::mutex> lock(h.m);
    // Only the first read of each step is held; a step that reads again
    // goes through.
    if (h.arrived >= 2) return;
    // Numbers are given in order of arrival, and release(n) lets through every step numbered up to
    // n.
    const int me = ++h.arrived;
    h.cv.notify_all();
    // Waiting gives up the mutex, so the other step can arrive and the test can call release
    // meanwhile.
    h.cv.wait(lock, [&] { return h.released >= me; });
  }
  // Returns once n steps are parked in the hook, so the test does not depend on sleeping.
  void waitArrived(int n) {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return arrived >= n; });
  }
  void release(int n) {
    std::lock_guard<std::mutex> lock(m);
    released = n;
    cv.notify_all();
  }
};
HeldSteps* HeldSteps::current = nullptr;

TEST(ProgressData, TheLastStepIsKeptWhenAnOlderStepStoresAfterIt) {
  ProgressData p;
  p.beginSteps(2);
  HeldSteps held;
  HeldSteps::current = &held;
  Tavro::DataStorage::Detail::setPositionStoreHook(&HeldSteps::hook);
  std::thread first([&] { p.step(); });
  // The second thread starts only after the first is parked, which fixes which of them is number
  // 1.
  held.waitArrived(1);
  std::thread second([&] { p.step(); });
  held.waitArrived(2);
  // Lets only the first step finish; the second stays parked with what it has read while the
  // position changes under it.
  held.release(1);
  first.join();
  held.release(2);
  second.join();
  // The hook goes before current is cleared, and both only after the joins, so no step can run the
  // hook on a null pointer.
  Tavro::DataStorage::Detail::setPositionStoreHook(nullptr);
  HeldSteps::current = nullptr;
  EXPECT_EQ(p.done.load(), 2);
  EXPECT_DOUBLE_EQ(p.position(), 1.0);
}

TEST(ProgressData, FourStepsOfFour) {
  ProgressData p;
  p.beginSteps(4);
  for (double expected : {0.25, 0.5, 0.75, 1.0}) {
    p.step();
    EXPECT_EQ(p.position(), expected);
  }
  p.step();  // past the total the segment stays full
  EXPECT_EQ(p.position(), 1.0);
}

// In flat mode the position is simply done over total. beginSteps drops the step counted before
// it: 2 of 8 gives 0.25, where a leftover step would give 0.375.
TEST(ProgressData, FlatMode) {
  ProgressData p;
  p.setFlat(true);
  p.step();
  EXPECT_EQ(p.position(), 0.0);  // total 0
  p.beginSteps(8);
  p.step(2);
  EXPECT_EQ(p.position(), 0.25);
  // Ranges and weights do nothing.
  p.setProgress(0.1);
  p.pushRange();
  EXPECT_EQ(p.depth(), 0u);
  p.step(2);
  EXPECT_EQ(p.position(), 0.5);
}

// The second segment asks for 0.7 but starts at 0.5, so only 0.5 is left for it. The total of 1 is
// still in place, which is why a single step without beginSteps fills it.
TEST(ProgressData, SetProgressCutsTheWidthAtTheEnd) {
  ProgressData p;
  p.setProgress(0.5);
  p.beginSteps(1);
  p.step();
  EXPECT_EQ(p.position(), 0.5);
  p.setProgress(0.7);
  EXPECT_EQ(p.segmentStart(), 0.5);
  EXPECT_EQ(p.segmentWidth(), 0.5);
  EXPECT_EQ(p.done.load(), 0);
  EXPECT_EQ(p.total, 1);  // left for the caller
  p.step();
  EXPECT_EQ(p.position(), 1.0);
}

TEST(ProgressData, PushedRangeStartsAtThePosition) {
  ProgressData p;
  p.setProgress(0.5);
  p.beginSteps(1);
  p.step();
  ASSERT_EQ(p.position(), 0.5);
  // This segment is not stepped; it sets the width that the pushed range takes over.
  p.setProgress(0.25);
  {
    ProgressData::RangeScope scope(&p);
    EXPECT_EQ(p.rangeStart(), 0.5);
    EXPECT_EQ(p.rangeWidth(), 0.25);
    EXPECT_EQ(p.segmentStart(), 0.0);
    EXPECT_EQ(p.segmentWidth(), 1.0);
    p.beginSteps(2);
    // One of two steps in a range of width 0.25 from 0.5: 0.5 + 0.25 / 2 = 0.625.
    p.step();
    EXPECT_EQ(p.position(), 0.625);
    p.step();
    EXPECT_EQ(p.position(), 0.75);
  }
  // Back in the outer range: the next segment follows the popped one.
  EXPECT_EQ(p.depth(), 0u);
  EXPECT_EQ(p.segmentStart(), 0.75);
  // With no new setProgress, the segment after a pop covers what remains of the outer range, here
  // 1 - 0.75.
  EXPECT_EQ(p.segmentWidth(), 0.25);
  EXPECT_EQ(p.rangeStart(), 0.0);
  EXPECT_EQ(p.rangeWidth(), 1.0);
  EXPECT_EQ(p.total, 1);
  EXPECT_EQ(p.position(), 0.75);  // popping does not move the position
}

// A push in the middle of a segment starts at the position reached but keeps the segment's full
// width: 2 of 4 steps in 0.5 give a start of 0.25 and a width of 0.5, not the 0.25 still open.
TEST(ProgressData, PushAdvancesPastCountedSteps) {
  ProgressData p;
  p.setProgress(0.5);
  p.beginSteps(4);
  p.step(2);  // half of the 0.5 segment
  ASSERT_EQ(p.position(), 0.25);
  p.pushRange();
  EXPECT_EQ(p.rangeStart(), 0.25);
  EXPECT_EQ(p.rangeWidth(), 0.5);
  EXPECT_EQ(p.done.load(), 0);
  p.popRange();
  EXPECT_EQ(p.segmentStart(), 0.75);  // 0.25 + the frame's width 0.5
}

// Here the popped range had filled the whole outer one, so nothing would be left after it; the
// segment goes back to the full range instead of getting a width of zero.
TEST(ProgressData, PopOfAWholeRangeSegmentStartsAtZero) {
  ProgressData p;
  {
    ProgressData::RangeScope scope(&p);
    EXPECT_EQ(p.depth(), 1u);
  }
  EXPECT_EQ(p.segmentStart(), 0.0);
  EXPECT_EQ(p.segmentWidth(), 1.0);
  ProgressData::RangeScope none(nullptr);  // null is allowed
}

TEST(ProgressData, ScopePopsOnException) {
  ProgressData p;
  try {
    ProgressData::RangeScope scope(&p);
    throw std::runtime_error("stage failed");
  } catch (const std::runtime_error&) {
  }
  // Unwinding has already run the scope's destructor by the time the handler is entered.
  EXPECT_EQ(p.depth(), 0u);
  p.popRange();  // an extra pop is ignored
  EXPECT_EQ(p.depth(), 0u);
}

// Positions multiply through the levels. The outer range starts at 0.25 and is 0.75 wide, so its
// first half ends at 0.25 + 0.375 = 0.625. One of four steps in the second half adds 0.375 / 4 =
// 0.09375 and gives 0.71875.
TEST(ProgressData, NestedWeightedStages) {
  // Outer stages 0.25 and 0.75; the second has two inner stages of one half each.
  ProgressData p;
  p.setProgress(0.25);
  p.beginSteps(1);
  p.step();
  EXPECT_EQ(p.position(), 0.25);
  p.setProgress(0.75);
  {
    ProgressData::RangeScope outer(&p);
    p.setProgress(0.5);
    p.beginSteps(1);
    p.step();
    EXPECT_EQ(p.position(), 0.625);
    p.setProgress(0.5);
    p.beginSteps(4);
    p.step();
    EXPECT_EQ(p.position(), 0.71875);
    p.step(3);
    EXPECT_EQ(p.position(), 1.0);
  }
}

TEST(ProgressData, ResetAndCancel) {
  ProgressData p;
  p.setProgress(0.5);
  p.beginSteps(2);
  p.step();
  // The range is left pushed on purpose: reset must also drop open ranges, not just the counts.
  p.pushRange();
  p.cancel();
  EXPECT_TRUE(p.isCancelled());
  p.reset();
  EXPECT_FALSE(p.isCancelled());
  EXPECT_EQ(p.position(), 0.0);
  EXPECT_EQ(p.total, 0);
  EXPECT_EQ(p.done.load(), 0);
  EXPECT_EQ(p.depth(), 0u);
  EXPECT_EQ(p.segmentStart(), 0.0);
  EXPECT_EQ(p.segmentWidth(), 1.0);
  EXPECT_EQ(p.rangeStart(), 0.0);
  EXPECT_EQ(p.rangeWidth(), 1.0);
}

TEST(ProgressData, DisplayValueRoundsHalfAwayFromZero) {
  const struct {
    int32_t minimum, range;
    int steps, total;
    int32_t expected;
  } rows[] = {
      {0, 10000, 1, 4, 2500}, {0, 100, 1, 4, 25}, {0, 10, 1, 4, 3},  // 2.5 -> 3
      {-10, 10, 1, 4, -8},                                           // -7.5 -> -8
      {5, 100, 0, 4, 5},      {0, 3, 1, 3, 1},
  };
  for (const auto& row : rows) {
    ProgressData p;
    p.setDisplayRange(row.minimum, row.range);
    p.beginSteps(row.total);
    // The row without steps is read straight after beginSteps and must show the minimum.
    if (row.steps) p.step(row.steps);
    EXPECT_EQ(p.displayValue(), row.expected) << row.minimum << "+" << row.range;
  }
}

// A fraction is the weight over the sum of all weights, here 4 + 0 + 2 = 6. An unknown name gives
// 0.
TEST(StageWeights, Fractions) {
  StageWeights w;
  w.add("load", 4);
  w.add("rescale", 0);
  w.add("convert", 2);
  EXPECT_DOUBLE_EQ(w.fraction("load"), 4.0 / 6.0);
  EXPECT_EQ(w.fraction("load"), 4.0 / 6.0);
  EXPECT_EQ(w.fraction("convert"), 2.0 / 6.0);
  EXPECT_EQ(w.fraction("rescale"), 0.0);
  EXPECT_EQ(w.fraction("missing"), 0.0);

  // With a sum of zero the fractions must be 0, not the NaN of 0 / 0.
  StageWeights zero;
  zero.add("a", 0);
  zero.add("b", 0);
  EXPECT_EQ(zero.fraction("a"), 0.0);
  EXPECT_EQ(zero.fraction("b"), 0.0);
  EXPECT_EQ(zero.fraction("c"), 0.0);
}

}  // namespace
