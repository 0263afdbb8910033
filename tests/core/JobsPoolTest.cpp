/*
 * Tests the thread pool from its sizing rules up to its behaviour under load. The pure functions
 * in Detail are checked with tables, and parallelFor is checked by recording which chunks ran and
 * on which thread. Further tests drive a pool directly: a group is acquired with its number of
 * jobs, the jobs are pushed into it, and wait blocks until they have ended. Several tests hold the
 * only worker with a job blocked on a future, which makes the state of the queue predictable.
 * Tests that change the process-wide worker count restore it through ScopedWorkers.
 */
#include "core/JobsPool.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Tavro::MT;

namespace {

using Chunk = std::pair<uint32_t, uint32_t>;

// Sets the process-wide worker count for one test.
class ScopedWorkers {
public:
  // The destructor puts the old count back, so a failed ASSERT that returns early does not change
  // the tests that follow.
  explicit ScopedWorkers(int32_t n) : m_old(workerCount) { workerCount = n; }
  ~ScopedWorkers() { workerCount = m_old; }

private:
  int32_t m_old;
};

struct Recorded {
  std::vector<Chunk> chunks;
  std::vector<Chunk> onCaller;
};

// Runs parallelFor and notes each chunk under a lock, as the body is called from several threads.
// chunks is sorted because jobs finish in any order; onCaller stays in the order of execution, so
// its front is the first chunk the caller ran.
Recorded record(uint32_t first, uint32_t last, uint32_t minChunk, uint32_t maxThreads) {
  Recorded r;
  std::mutex m;
  const auto caller = std::this_thread::get_id();
  parallelFor(
      first, last,
      [&](uint32_t a, uint32_t b) {
        std::lock_guard<std::mutex> lock(m);
        r.chunks.emplace_back(a, b);
        if (std::this_thread::get_id() == caller) r.onCaller.emplace_back(a, b);
      },
      minChunk, maxThreads);
  std::sort(r.chunks.begin(), r.chunks.end());
  return r;
}

// Each directory under /proc/self/task is one thread of this process and its comm file holds the
// name. The result is empty if the directory cannot be opened.
std::set<std::string> threadNames() {
  std::set<std::string> names;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(in, name);
    names.insert(name);
  }
  closedir(dir);
  return names;
}

// A hardware count of 0 means unknown and must still give one worker; 17 is the first value that
// the cap of 16 changes.
TEST(JobsPool, WorkerCountIsCappedAndNeverZero) {
  const struct {
    unsigned hardware;
    int32_t expected;
  } rows[] = {{0, 1}, {1, 1}, {8, 8}, {16, 16}, {17, 16}, {64, 16}};
  for (const auto& row : rows) EXPECT_EQ(Detail::workerCountFor(row.hardware), row.expected) << row.hardware;
  EXPECT_GE(workerCount, 1);
  EXPECT_LE(workerCount, 16);
}

// A count of zero or less means all workers, and larger requests are cut to the worker count. A
// usable override wins even over an explicit count (2 with "4" gives 4). Leading blanks, a plus
// sign and trailing letters are tolerated, while "0", "-2" and "abc" fall back to the normal rule.
TEST(JobsPool, ThreadCountAndOverride) {
  const struct {
    int n;
    int32_t workers;
    const char* env;
    int32_t expected;
  } rows[] = {
      {0, 8, nullptr, 8},  {-1, 8, nullptr, 8}, {3, 8, nullptr, 3},       {9, 8, nullptr, 8}, {0, 8, "4", 4},
      {0, 8, "0", 8},      {0, 8, "abc", 8},    {0, 8, "100", 8},         {0, 8, "", 8},      {0, 8, "-2", 8},
      {0, 8, "  5xyz", 5}, {0, 8, "+6", 6},     {0, 8, "99999999999", 8}, {2, 8, "4", 4},     {0, 0, nullptr, 1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Detail::poolThreadCount(row.n, row.workers, row.env), row.expected)
        << row.n << " " << (row.env ? row.env : "(unset)");
}

TEST(JobsPool, OverrideFromEnvironmentAndWorkerNames) {
  ScopedWorkers workers(8);
  Tavro::Test::ScopedEnv env("TAVRO_OVERRIDE_THREADS", "3");
  JobsPool pool(0);
  EXPECT_EQ(pool.threadCount(), 3);
  // Names are set by the workers themselves; give them a moment to start.
  std::set<std::string> names;
  // Polls for up to a minute (12000 times 5 ms) but stops as soon as all three names are seen.
  for (int i = 0; i < 12000; ++i) {
    names = threadNames();
    if (names.count("JobsPool #00") && names.count("JobsPool #01") && names.count("JobsPool #02")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(names.count("JobsPool #00"));
  EXPECT_TRUE(names.count("JobsPool #01"));
  EXPECT_TRUE(names.count("JobsPool #02"));
}

// For 1000 items with minChunk 300, 1000 / 300 allows 3 chunks, and 1000 / 3 rounded up gives 334
// each. The count is then worked out again from the chunk size, which is why 10 items on 8 threads
// give 5 chunks and not 8. The last row would overflow 32 bits if the rounding were done by adding
// before the division.
TEST(JobsPool, ChunkPlans) {
  const struct {
    uint32_t n, minChunk, maxThreads;
    int32_t workers;
    uint32_t chunk, count;
  } rows[] = {
      {1000, 1, 8, 8, 125, 8},    // seven pool jobs, the caller the eighth
      {1000, 300, 8, 8, 334, 3},  // q = 3
      {1000, 0, 8, 8, 125, 8},    // minChunk 0 is 1
      {1000, 1, 0, 8, 125, 8},    // maxThreads 0 is the worker count
      {1000, 1, 20, 8, 125, 8},   // above the worker count too
      {1000, 1, 3, 8, 334, 3},
      {10, 1, 8, 8, 2, 5},  // ceil(10/8) = 2 per chunk, 5 chunks
      {7, 1, 8, 8, 1, 7},
      {0, 1, 8, 8, 0, 1},
      {1, 1, 8, 8, 1, 1},
      {300, 300, 8, 8, 300, 1},  // not longer than minChunk
      {1000, 1, 8, 0, 1000, 1},  // an unknown hardware count works as 1
      {0xFFFFFFFFu, 1, 16, 16, 0x10000000u, 16},
  };
  for (const auto& row : rows) {
    const auto plan = Detail::planChunks(row.n, row.minChunk, row.maxThreads, row.workers);
    EXPECT_EQ(plan.chunk, row.chunk) << row.n << "/" << row.minChunk;
    EXPECT_EQ(plan.count, row.count) << row.n << "/" << row.minChunk;
  }
}

TEST(JobsPool, ParallelForCoversTheRangeAndCallerRunsTheLastChunk) {
  ScopedWorkers workers(8);
  {
    Recorded r = record(0, 1000, 1, 8);
    std::vector<Chunk> expected;
    for (uint32_t a = 0; a < 1000; a += 125) expected.emplace_back(a, a + 125);
    EXPECT_EQ(r.chunks, expected);
    ASSERT_FALSE(r.onCaller.empty());
    // Only the front is compared: after its own chunk the caller may also run queued ones while it
    // waits.
    EXPECT_EQ(r.onCaller.front(), Chunk(875, 1000));
  }
  {
    Recorded r = record(0, 1000, 300, 8);
    EXPECT_EQ(r.chunks, (std::vector<Chunk>{{0, 334}, {334, 668}, {668, 1000}}));
    ASSERT_FALSE(r.onCaller.empty());
    EXPECT_EQ(r.onCaller.front(), Chunk(668, 1000));
  }
  {
    // A range that does not start at 0 shows that chunk bounds are offset by first.
    Recorded r = record(5000, 5010, 1, 8);
    EXPECT_EQ(r.chunks, (std::vector<Chunk>{{5000, 5002}, {5002, 5004}, {5004, 5006}, {5006, 5008}, {5008, 5010}}));
  }
}

TEST(JobsPool, ShortRangesRunInline) {
  ScopedWorkers workers(8);
  JobsPool* const before = JobsPool::existing();  // null when this test runs alone
  // An empty range, a single item and a range of exactly minChunk. The body is called once for
  // each, even for the empty one, which it receives as (0, 0).
  for (auto range : {Chunk(0, 0), Chunk(4, 5), Chunk(0, 300)}) {
    Recorded r = record(range.first, range.second, 300, 8);
    EXPECT_EQ(r.chunks, std::vector<Chunk>{range});
    EXPECT_EQ(r.onCaller, std::vector<Chunk>{range});
  }
  EXPECT_EQ(JobsPool::existing(), before);  // no pool made for them
}

TEST(JobsPool, FirstExceptionRethrownAfterAllChunksEnd) {
  ScopedWorkers workers(8);
  for (int round = 0; round < 20; ++round) {
    // Lives on this round's stack, so parallelFor must not return or throw while a chunk could
    // still increment it.
    std::atomic<int> finished{0};
    try {
      parallelFor(
          0, 800,
          [&](uint32_t a, uint32_t) {
            if (a == 100) throw std::runtime_error("chunk 100");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++finished;
          },
          1, 8);
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "chunk 100");
    }
    // 800 items make 8 chunks of 100 and one throws; 7 shows that the others were neither skipped
    // nor abandoned.
    EXPECT_EQ(finished.load(), 7);
  }
}

// Chunks 0 and 700 both throw, and either may be first, so both messages are accepted. The second
// exception is dropped, but its chunk must still have run.
TEST(JobsPool, TwoThrowingChunksRethrowOne) {
  ScopedWorkers workers(8);
  std::atomic<int> thrown{0};
  try {
    parallelFor(
        0, 800,
        [&](uint32_t a, uint32_t) {
          if (a == 0 || a == 700) {
            ++thrown;
            throw std::runtime_error(a == 0 ? "zero" : "last");
          }
        },
        1, 8);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()) == "zero" || std::string(e.what()) == "last") << e.what();
  }
  EXPECT_EQ(thrown.load(), 2);
  // The group is free again: a following loop runs normally.
  Recorded r = record(0, 800, 1, 8);
  EXPECT_EQ(r.chunks.size(), 8u);
}

// Inner loops start from inside pool jobs. If every worker merely slept while waiting for its
// inner loop, no thread would be left to run the inner jobs. Each inner loop adds 0 to 99, which
// is 4950.
TEST(JobsPool, NestedLoopsDoNotDeadlock) {
  ScopedWorkers workers(8);
  std::atomic<uint64_t> sum{0};
  parallelFor(0, 64, [&](uint32_t a, uint32_t b) {
    for (uint32_t i = a; i < b; ++i)
      parallelFor(0, 100, [&](uint32_t c, uint32_t d) {
        for (uint32_t j = c; j < d; ++j) sum += j;
      });
  });
  EXPECT_EQ(sum.load(), 64u * 4950u);
}

// With every completion group taken the loop still runs, on the caller.
TEST(JobsPool, FullGroupTableRunsInline) {
  ScopedWorkers workers(8);
  JobsPool& pool = JobsPool::instance();
  std::vector<int32_t> taken;
  // Groups are taken with no jobs until a negative result says that none is left.
  for (int32_t g; (g = pool.acquireGroup(0)) >= 0;) taken.push_back(g);
  EXPECT_EQ(taken.size(), size_t(JobsPool::kGroups));

  Recorded r = record(0, 1000, 1, 8);
  EXPECT_EQ(r.chunks.size(), 8u);
  // The plan still has eight chunks; just the thread that runs them changes.
  EXPECT_EQ(r.onCaller.size(), 8u);
  EXPECT_EQ(r.chunks.front(), Chunk(0, 125));
  EXPECT_EQ(r.chunks.back(), Chunk(875, 1000));

  // wait gives a group back, and returns without blocking here because these groups have no jobs.
  for (int32_t g : taken) pool.wait(g);
  Recorded after = record(0, 1000, 1, 8);
  EXPECT_EQ(after.chunks.size(), 8u);
}

// The ring holds 16383 jobs; one more waits until a worker takes one.
TEST(JobsPool, FullRingMakesPushWait) {
  ScopedWorkers workers(1);
  JobsPool pool(1);
  ASSERT_EQ(pool.threadCount(), 1);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> ran{0};

  // Counts the blocking job, the kMaxQueued jobs that fill the ring and the late one. The job
  // refused by tryPush is not included and must never run.
  const int32_t group = pool.acquireGroup(JobsPool::kMaxQueued + 2);
  ASSERT_GE(group, 0);
  std::promise<void> blocking;
  pool.push(
      [&, gate] {
        blocking.set_value();
        gate.wait();
        ++ran;
      },
      group);
  // The worker must have taken the blocking job out of the ring first. Otherwise that job would
  // fill a slot and the last push below would wait for ever, as the gate opens only later.
  blocking.get_future().wait();  // the only worker is now busy

  for (int i = 0; i < JobsPool::kMaxQueued; ++i) pool.push([&] { ++ran; }, group);
  EXPECT_FALSE(pool.tryPush([&] { ++ran; }, group));

  std::atomic<bool> pushed{false};
  std::thread late([&] {
    pool.push([&] { ++ran; }, group);
    pushed = true;
  });
  // A late thread that is slow to start cannot make the next check fail; it only makes it less
  // strict.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(pushed.load());
  // Frees the worker, which then empties slots so that the late push can finish.
  release.set_value();
  late.join();
  EXPECT_TRUE(pushed.load());
  pool.wait(group);
  EXPECT_EQ(ran.load(), JobsPool::kMaxQueued + 2);
}

}  // namespace

namespace {

// The only worker is held by a job of another group: a caller waiting for
// its own loop runs that loop's jobs itself instead of sleeping beside them.
TEST(JobsPool, AWaitingCallerRunsQueuedJobsItself) {
  JobsPool pool(1);
  ASSERT_EQ(pool.threadCount(), 1);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::promise<void> busy;
  const int32_t held = pool.acquireGroup(1);
  ASSERT_GE(held, 0);
  pool.push(
      [&, gate] {
        busy.set_value();
        gate.wait();
      },
      held);
  busy.get_future().wait();

  std::mutex m;
  std::vector<std::thread::id> ranOn;
  // Splits 0 to 10 into ten jobs of one item and returns at once; unlike parallelFor, the caller
  // does the waiting itself.
  const int32_t group = pool.enqueueRange(
      [&](uint32_t, uint32_t) {
        std::lock_guard<std::mutex> lock(m);
        ranOn.push_back(std::this_thread::get_id());
      },
      0, 10, 1);
  pool.wait(group);
  // Compares the number of jobs and their thread together: ten entries, all with this thread's id.
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(10, std::this_thread::get_id()));
  // The gate has to open before the wait for held, whose job cannot end until then.
  release.set_value();
  pool.wait(held);
}

// Groups whose jobs end at every pace, from several callers at once: a job
// that outlasts the waiter's watch has it sleep, and the group's last job
// must still wake it (a lost wake-up hangs this test).
TEST(JobsPool, WaitersWakeWhenTheirGroupEndsAtAnyPace) {
  JobsPool pool(3);
  const std::chrono::microseconds paces[] = {std::chrono::microseconds(0), std::chrono::microseconds(5),
                                             std::chrono::microseconds(300), std::chrono::microseconds(3000)};
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int c = 0; c < 3; ++c)
    callers.emplace_back([&, c] {
      for (int round = 0; round < 40; ++round) {
        // The callers are offset by one, so in any round the three use different paces, and each
        // meets every pace ten times.
        const auto pace = paces[(round + c) % 4];
        std::atomic<uint32_t> covered{0};
        const int32_t group = pool.enqueueRange(
            [&](uint32_t a, uint32_t b) {
              if (pace.count()) std::this_thread::sleep_for(pace);
              covered += b - a;
            },
            0, 7, 1);
        // covered belongs to this round, so wait may return only when the group's last job has
        // finished with it.
        pool.wait(group);
        if (covered.load() != 7) ++wrong;
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
