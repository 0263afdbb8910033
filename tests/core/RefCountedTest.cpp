/*
 * Checks that the last pointer to a counted object destroys it exactly once, that a copied object
 * does not inherit the count, and that tags stay unique across threads.
 */
#include "core/RefCounted.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

struct Probe : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  using ptr_t = Tavro::Ptr<Probe>;
  explicit Probe(int* deaths) : deaths(deaths) {}
  ~Probe() override { ++*deaths; }
  // Belongs to the test and must outlive the probe, whose destructor writes through it.
  int* deaths;
};

TEST(RefCounted, LastHolderDestroysOnce) {
  int deaths = 0;
  {
    Probe::ptr_t a(new Probe(&deaths));
    Probe::ptr_t b = a;
    EXPECT_EQ(a->refCount(), 2);
    a.reset();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b->refCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

// The count belongs to the holders of one object, so the copy on the stack, which no pointer
// holds, starts at 0.
TEST(RefCounted, CopyOfObjectStartsUnshared) {
  int deaths = 0;
  Probe::ptr_t a(new Probe(&deaths));
  Probe copy(*a);
  EXPECT_EQ(copy.refCount(), 0);
  EXPECT_EQ(a->refCount(), 1);
}

TEST(Tagged, TagsAreUniqueAcrossThreads) {
  // Sized before the threads start: each one fills its own vector through a reference, so no lock
  // is needed.
  std::vector<std::vector<uint32_t>> seen(4);
  std::vector<std::thread> threads;
  for (auto& s : seen)
    threads.emplace_back([&s] {
      for (int i = 0; i < 1000; ++i) s.push_back(Tavro::Tagged().tag());
    });
  for (auto& t : threads) t.join();
  std::set<uint32_t> all;
  for (auto& s : seen) all.insert(s.begin(), s.end());
  // The set drops duplicates, so 4 times 1000 entries remain only if no tag was repeated.
  EXPECT_EQ(all.size(), 4000u);
  EXPECT_EQ(all.count(0u), 0u);
}

}  // namespace
