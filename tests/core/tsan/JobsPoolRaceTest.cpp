#include "core/JobsPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Tavro::MT;

namespace {

// Several threads run loops on the shared pool at once, some nested, some
// throwing; each loop must see its whole range and only its own error.
TEST(JobsPoolRace, ConcurrentLoopsOnTheSharedPool) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 40; ++round) {
        std::vector<int> hits(997, 0);  // each index written by one chunk only
        parallelFor(0, 997, [&](uint32_t a, uint32_t b) {
          for (uint32_t i = a; i < b; ++i) ++hits[i];
          if (a == 0) parallelFor(0, 50, [](uint32_t, uint32_t) {});
        });
        for (int h : hits)
          if (h != 1) ++failures;
        try {
          parallelFor(0, 64, [&](uint32_t a, uint32_t) {
            if (a == 0) throw std::runtime_error(std::to_string(t));
          });
          ++failures;
        } catch (const std::runtime_error& e) {
          if (e.what() != std::to_string(t)) ++failures;
        }
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

// Short loops back to back from two callers on a small pool: workers go
// between watching for work, sleeping and being woken, and each group's end
// must reach its waiter with the jobs' writes visible.
TEST(JobsPoolRace, ShortGroupsBetweenWatchingAndSleeping) {
  JobsPool pool(2);
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 2; ++c)
    callers.emplace_back([&, c] {
      for (int round = 0; round < 300; ++round) {
        std::vector<int> hits(9, 0);
        const int32_t g = pool.enqueueRange(
            [&](uint32_t a, uint32_t b) {
              for (uint32_t i = a; i < b; ++i) ++hits[i];
            },
            0, 9, 1);
        pool.wait(g);
        for (int h : hits)
          if (h != 1) ++failures;
        // Now and then a gap long enough that idle workers fall asleep.
        if ((round + c) % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
}

// A private pool torn down right after use joins its workers cleanly.
TEST(JobsPoolRace, PoolTeardownAfterWork) {
  for (int round = 0; round < 20; ++round) {
    JobsPool pool(4);
    std::atomic<int> sum{0};
    const int32_t g = pool.enqueueRange([&](uint32_t a, uint32_t b) { sum += int(b - a); }, 0, 100, 7);
    pool.wait(g);
    EXPECT_EQ(sum.load(), 100);
  }
}

}  // namespace
