/*
 * Shares one counted object among four threads over fifty rounds and counts destructor runs to
 * show when it is freed.
 */
#include "core/RefCounted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Shared : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  using ptr_t = Tavro::Ptr<Shared>;
  explicit Shared(std::atomic<int>* deaths) : deaths(deaths) {}
  ~Shared() override { ++*deaths; }
  std::atomic<int>* deaths;
};

// Holders copied and dropped on many threads must free the object exactly once.
TEST(RefCountedRace, ConcurrentCopiesFreeOnce) {
  std::atomic<int> deaths{0};
  for (int round = 0; round < 50; ++round) {
    std::vector<std::thread> threads;
    {
      // Each thread's lambda holds its own copy, so root may go at the end of this block while
      // threads still run; whichever holder drops last deletes the object.
      Shared::ptr_t root(new Shared(&deaths));
      for (int t = 0; t < 4; ++t)
        threads.emplace_back([p = root] {
          for (int i = 0; i < 200; ++i) {
            Shared::ptr_t q = p;
            q.reset();
          }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(deaths.load(), round + 1);
  }
}

}  // namespace
