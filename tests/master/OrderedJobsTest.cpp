// Jobs made on the pool ahead of a caller that takes them in order: each
// made once and taken after it was made, in order, never more than the
// lead ahead of the taking, nothing made once the caller stopped but what
// was queued, and on the caller alone where the pool is not wanted. The
// bounds are counts of what had started when each take ran, which hold
// whatever the scheduling.
#include "master/OrderedJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Tavro::Master::makeAndTakeInOrder;

TEST(OrderedJobs, EachMadeOnceAndTakenInOrderWithinTheLead) {
  struct Case {
    bool pooled;
    uint32_t count, lead;
    uint32_t stopAt;  // the take that returns false; count: none
    const char* what;
  };
  const Case cases[] = {
      {true, 40, 3, 40, "pooled"},
      {true, 12, 1, 12, "lead of one"},
      {true, 5, 9, 5, "lead past the count"},
      {true, 1, 2, 1, "one job"},
      {false, 20, 3, 20, "on the caller"},
      {true, 40, 3, 6, "stopped early"},
      {true, 10, 2, 0, "stopped first"},
      {false, 20, 4, 7, "stopped on the caller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::thread::id caller = std::this_thread::get_id();
    std::unique_ptr<std::atomic<int>[]> made(new std::atomic<int>[c.count]);
    for (uint32_t k = 0; k < c.count; ++k) made[k] = 0;
    std::atomic<uint32_t> started{0};
    std::atomic<bool> offCaller{false};
    std::vector<uint32_t> taken;
    makeAndTakeInOrder(
        c.count, c.lead, c.pooled,
        [&](uint32_t k) {
          ++started;
          if (std::this_thread::get_id() != caller) offCaller = true;
          ++made[k];
        },
        [&](uint32_t k) {
          EXPECT_EQ(made[k].load(), 1) << "taken before it was made: " << k;
          EXPECT_LE(started.load(), k + c.lead) << "made more than the lead ahead at " << k;
          taken.push_back(k);
          return k != c.stopAt;
        });
    const uint32_t takes = std::min(c.count, c.stopAt + 1);
    ASSERT_EQ(taken.size(), takes);
    for (uint32_t k = 0; k < takes; ++k) EXPECT_EQ(taken[k], k);
    uint32_t total = 0;
    for (uint32_t k = 0; k < c.count; ++k) {
      EXPECT_LE(made[k].load(), 1) << k;
      total += uint32_t(made[k].load());
    }
    // A stop leaves what was queued by then: the lead past the last take.
    EXPECT_LE(total, std::min(c.count, takes - 1 + c.lead));
    EXPECT_GE(total, takes);
    if (!c.pooled) {
      EXPECT_FALSE(offCaller.load()) << "made on a pool thread though the pool was not wanted";
      EXPECT_EQ(total, takes);
    }
  }
}

TEST(OrderedJobs, AThrowingTakeEndsTheRunAfterEveryQueuedJobEnded) {
  std::atomic<int> running{0};
  std::atomic<int> made{0};
  EXPECT_THROW(makeAndTakeInOrder(
                   30, 4, true,
                   [&](uint32_t) {
                     ++running;
                     std::this_thread::yield();
                     ++made;
                     --running;
                   },
                   [&](uint32_t k) -> bool {
                     if (k == 2) throw std::runtime_error("the sink failed");
                     return true;
                   }),
               std::runtime_error);
  EXPECT_EQ(running.load(), 0) << "a job still ran after the run ended";
  EXPECT_LE(made.load(), 2 + 4);
}

}  // namespace
