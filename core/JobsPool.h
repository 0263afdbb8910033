#pragma once
// One process-wide pool of worker threads and the parallel loop that feeds it.
// Everything is fixed-capacity: a ring of job slots and a ring of completion
// groups under one mutex.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <semaphore.h>

namespace Tavro::MT {

using RangeBody = std::function<void(uint32_t, uint32_t)>;

// Workers the pool runs by default: the processors the process may use
// (core/Processors.h), capped at 16, and never below 1 so a loop always has a
// part count to divide by.
extern int32_t workerCount;

// Runs body(begin, end) over consecutive chunks covering [first, last) exactly
// once. All chunks but the last go to the pool, the caller runs the last one
// and then waits, running queued jobs meanwhile. Rethrows the first exception
// a chunk threw, after every chunk has finished. maxThreads 0 (or above the
// worker count) means the worker count; minChunk 0 means 1.
void parallelFor(uint32_t first, uint32_t last, const RangeBody& body, uint32_t minChunk = 1, uint32_t maxThreads = 0);

class JobsPool {
public:
  using Job = std::function<void()>;

  static constexpr int32_t kJobSlots = 16384;
  static constexpr int32_t kGroups = 16384;
  static constexpr int32_t kMaxQueued = kJobSlots - 1;
  static constexpr int32_t kMaxWorkers = 16;

  // n < 1 or above the worker count means the worker count; a valid
  // TAVRO_OVERRIDE_THREADS lowers it further.
  explicit JobsPool(int n = 0);
  ~JobsPool();
  JobsPool(const JobsPool&) = delete;
  JobsPool& operator=(const JobsPool&) = delete;

  // The process-wide pool, created on first use.
  static JobsPool& instance();
  // The process-wide pool when it exists, else null.
  static JobsPool* existing();

  int32_t threadCount() const { return m_threadCount; }

  // Queues one job per chunk of [first, last) in a new group and returns the
  // group, or -1 (nothing queued) when every group is in use.
  int32_t enqueueRange(const RangeBody& body, uint32_t first, uint32_t last, uint32_t chunk);
  // Returns once the group has no remaining jobs (or the pool stops), frees
  // it and rethrows the first exception one of its jobs threw.
  void wait(int32_t group);

  // Takes a free group expecting `remaining` jobs; -1 when all are in use.
  int32_t acquireGroup(uint32_t remaining);
  // Queues a job, waiting for room while the ring is full. Dropped after stop.
  void push(Job job, int32_t group);
  // Queues a job unless the ring is full.
  bool tryPush(Job job, int32_t group);
  // Runs one queued job; waits for one unless noWait.
  void runOne(bool noWait);
  // Keeps the exception being handled as the group's error, first one only.
  void storeError(int32_t group);

private:
  struct Slot {
    Job job;
    int32_t group = -1;
  };
  struct Group {
    // Counted down without the pool lock; the job that takes it to zero
    // wakes the waiters.
    std::atomic<uint32_t> remaining{0};
    std::exception_ptr error;
    std::atomic<uint8_t> inUse{0};
  };

  bool tryPushLocked(Job& job, int32_t group);
  // Wakes as many sleeping workers as jobs were queued; the caller has let go
  // of the lock, so a woken worker does not block on it at once.
  void wakeWorkers(int32_t queued);
  // Takes the pool lock, trying a little before sleeping on it: the queue's
  // critical sections are a few loads and stores.
  void lockQueue(std::unique_lock<std::mutex>& lock);
  // Lets go of the lock and waits until a job may be queued or the pool
  // stops, then takes the lock again; false when it stops.
  bool awaitWork(std::unique_lock<std::mutex>& lock);
  void finishJob(int32_t group);
  void workerLoop(int index);

  std::unique_ptr<Slot[]> m_jobs;
  std::unique_ptr<Group[]> m_groups;
  std::mutex m_mutex;
  std::atomic<int32_t> m_groupCursor{0};
  int32_t m_head = 0;
  int32_t m_count = 0;
  // m_count and m_stop as seen without the lock, for idle threads that
  // watch for work before they sleep.
  std::atomic<int32_t> m_queued{0};
  std::atomic<bool> m_stop{false};
  std::atomic<int32_t> m_sleepingWorkers{0};
  int32_t m_groupWaiters = 0;
  std::condition_variable m_groupDone;
  // Idle workers sleep on a semaphore rather than a condition variable: a
  // wake-up then costs one call on each side, with no contended mutex to
  // take again on waking.
  sem_t m_workAvailable;
  std::condition_variable m_spaceAvailable;
  std::vector<std::thread> m_threads;
  int32_t m_threadCount = 0;
};

namespace Detail {
// min(hardware, 16), at least 1.
int32_t workerCountFor(unsigned hardware);
// Workers a pool starts for a request of n, given the default worker count
// and the text of TAVRO_OVERRIDE_THREADS (null when unset).
int32_t poolThreadCount(int n, int32_t workers, const char* overrideText);
// How parallelFor cuts n indices: `chunk` indices per job, `count` jobs.
struct ChunkPlan {
  uint32_t chunk;
  uint32_t count;
};
ChunkPlan planChunks(uint32_t n, uint32_t minChunk, uint32_t maxThreads, int32_t workers);
}  // namespace Detail

}  // namespace Tavro::MT
