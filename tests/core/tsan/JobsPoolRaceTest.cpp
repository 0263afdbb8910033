#include "core/JobsPool.h"

#include <gtest/gtest.h>

#include <atomic>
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
          if (a == 0)
            parallelFor(0, 50, [](uint32_t, uint32_t) {});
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
