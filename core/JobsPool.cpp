#include "core/JobsPool.h"

#include "core/Processors.h"

#include <emmintrin.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tavro::MT {

namespace Detail {

int32_t workerCountFor(unsigned hardware) {
  return static_cast<int32_t>(std::clamp<unsigned>(hardware, 1u, JobsPool::kMaxWorkers));
}

int32_t poolThreadCount(int n, int32_t workers, const char* overrideText) {
  workers = std::max<int32_t>(workers, 1);
  int32_t count = (n < 1 || n > workers) ? workers : n;
  if (overrideText && *overrideText) {
    try {
      int value = std::stoi(overrideText);
      if (value > 0) count = std::min(workers, value);
    } catch (const std::exception&) {
      // No digits or out of range: the variable is ignored.
    }
  }
  return count;
}

ChunkPlan planChunks(uint32_t n, uint32_t minChunk, uint32_t maxThreads, int32_t workers) {
  const uint32_t w = static_cast<uint32_t>(std::max<int32_t>(workers, 1));
  const uint32_t t = (maxThreads >= 1 && maxThreads <= w) ? maxThreads : w;
  const uint32_t g = minChunk ? minChunk : 1;
  if (g >= n) return {n, 1};
  const uint32_t q = n / g;
  const uint64_t parts = std::min(t, q);
  // 64-bit so ranges near 2^32 do not wrap.
  uint64_t chunk = (uint64_t(n) + parts - 1) / parts;
  if (chunk < 1) chunk = 1;
  const uint64_t count = (uint64_t(n) + chunk - 1) / chunk;
  return {static_cast<uint32_t>(chunk), static_cast<uint32_t>(count)};
}

}  // namespace Detail

int32_t workerCount = Detail::workerCountFor(usableProcessors());

namespace {

// How long an idle worker watches for the next job, and a waiting caller
// for its group's end, before sleeping: a short gap between two loops then
// costs no sleep and wake-up through the kernel (dear on a virtual
// machine), while a longer idle time still sleeps and costs no processor.
constexpr std::chrono::microseconds kIdleSpin{20};
// Tries at the queue lock before sleeping on it.
constexpr int kLockTries = 64;

inline void pause() {
  _mm_pause();
}

// Polls ready with pauses until it holds (true) or kIdleSpin has passed.
template <class Ready>
bool spinUntil(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + kIdleSpin;
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (ready()) return true;
      pause();
    }
    if (std::chrono::steady_clock::now() >= deadline) return ready();
  }
}

std::atomic<JobsPool*> jobsPool{nullptr};
std::atomic<uint8_t> jobsPoolLock{0};

void lockPoolPointer() {
  while (jobsPoolLock.exchange(1, std::memory_order_acquire)) std::this_thread::yield();
}
void unlockPoolPointer() {
  jobsPoolLock.store(0, std::memory_order_release);
}

// Ends the workers at process exit.
struct PoolTeardown {
  ~PoolTeardown() {
    lockPoolPointer();
    delete jobsPool.exchange(nullptr);
    unlockPoolPointer();
  }
} poolTeardown;

}  // namespace

JobsPool::JobsPool(int n) : m_jobs(new Slot[kJobSlots]), m_groups(new Group[kGroups]) {
  sem_init(&m_workAvailable, 0, 0);
  m_threadCount = Detail::poolThreadCount(n, workerCount, std::getenv("TAVRO_OVERRIDE_THREADS"));
  m_threads.reserve(m_threadCount);
  for (int i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this, i] { workerLoop(i); });
}

JobsPool::~JobsPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  for (int i = 0; i < m_threadCount; ++i) sem_post(&m_workAvailable);
  m_groupDone.notify_all();
  m_spaceAvailable.notify_all();
  for (auto& t : m_threads) t.join();
  sem_destroy(&m_workAvailable);
}

JobsPool* JobsPool::existing() {
  return jobsPool.load(std::memory_order_acquire);
}

JobsPool& JobsPool::instance() {
  JobsPool* pool = jobsPool.load(std::memory_order_acquire);
  if (!pool) {
    lockPoolPointer();
    pool = jobsPool.load(std::memory_order_acquire);
    if (!pool) {
      pool = new JobsPool(0);
      jobsPool.store(pool, std::memory_order_release);
    }
    unlockPoolPointer();
  }
  return *pool;
}

void JobsPool::workerLoop(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "JobsPool #%02d", index);
  pthread_setname_np(pthread_self(), name);
  while (!m_stop.load(std::memory_order_acquire)) runOne(false);
}

void JobsPool::lockQueue(std::unique_lock<std::mutex>& lock) {
  for (int i = 0; i < kLockTries; ++i) {
    if (lock.try_lock()) return;
    pause();
  }
  lock.lock();
}

bool JobsPool::tryPushLocked(Job& job, int32_t group) {
  if (m_count >= kMaxQueued) return false;
  Slot& slot = m_jobs[(m_head + m_count) % kJobSlots];
  slot.job = std::move(job);
  slot.group = group;
  ++m_count;
  m_queued.store(m_count, std::memory_order_relaxed);
  return true;
}

void JobsPool::wakeWorkers(int32_t queued) {
  // The count is read by a change of it, which comes before or after a
  // sleeper's own (awaitWork): after, it sees that worker asleep; before,
  // that worker's change acquires what this released, the job among it.
  const int32_t sleeping = m_sleepingWorkers.fetch_add(0, std::memory_order_release);
  const int32_t wakes = std::min(queued, sleeping);
  // A worker counted twice by two pushers gets a spare post: it wakes once
  // more for nothing and sleeps again.
  for (int32_t i = 0; i < wakes; ++i) sem_post(&m_workAvailable);
}

bool JobsPool::tryPush(Job job, int32_t group) {
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  lockQueue(lock);
  if (m_stop || !tryPushLocked(job, group)) return false;
  lock.unlock();
  wakeWorkers(1);
  return true;
}

void JobsPool::push(Job job, int32_t group) {
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  lockQueue(lock);
  while (!m_stop) {
    if (tryPushLocked(job, group)) {
      lock.unlock();
      wakeWorkers(1);
      return;
    }
    m_spaceAvailable.wait(lock, [this] { return m_stop || m_count < kMaxQueued; });
  }
}

bool JobsPool::awaitWork(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  auto ready = [this] {
    return m_queued.load(std::memory_order_relaxed) > 0 || m_stop.load(std::memory_order_relaxed);
  };
  while (!spinUntil(ready)) {
    // Pairs with the change in wakeWorkers: either this sees the job or the
    // pusher sees this worker asleep.
    m_sleepingWorkers.fetch_add(1, std::memory_order_acquire);
    if (!ready())
      while (sem_wait(&m_workAvailable) != 0 && errno == EINTR) {
      }
    m_sleepingWorkers.fetch_sub(1, std::memory_order_relaxed);
  }
  lockQueue(lock);
  return !m_stop;
}

void JobsPool::runOne(bool noWait) {
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  lockQueue(lock);
  while (m_count < 1) {
    if (noWait || m_stop) return;
    if (!awaitWork(lock)) return;
  }
  if (m_stop) return;
  Slot& slot = m_jobs[m_head];
  Job job = std::move(slot.job);
  slot.job = nullptr;
  const int32_t group = slot.group;
  --m_count;
  m_queued.store(m_count, std::memory_order_relaxed);
  m_head = (m_head + 1) % kJobSlots;
  m_spaceAvailable.notify_one();
  lock.unlock();

  try {
    job();
  } catch (...) {
    storeError(group);
  }
  job = nullptr;  // the callable's captures go before the group counts as done
  finishJob(group);
}

void JobsPool::finishJob(int32_t group) {
  // Only the group's last job wakes its waiter: a wake-up per job would have
  // the waiting caller up for every job of a long loop.
  if (m_groups[group].remaining.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  lockQueue(lock);
  const bool waiting = m_groupWaiters > 0;
  lock.unlock();
  if (waiting) m_groupDone.notify_all();
}

void JobsPool::storeError(int32_t group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_groups[group].error) m_groups[group].error = std::current_exception();
}

int32_t JobsPool::acquireGroup(uint32_t remaining) {
  // One lap of the table at most: when every group is taken the caller runs
  // the work itself instead of spinning here.
  for (int32_t tries = 0; tries < kGroups; ++tries) {
    int32_t i = m_groupCursor.load(std::memory_order_relaxed);
    while (!m_groupCursor.compare_exchange_weak(i, (i + 1) % kGroups, std::memory_order_relaxed)) {
    }
    // The exchange makes the claim, so two laps that meet on one slot cannot
    // both take it.
    if (m_groups[i].inUse.exchange(1, std::memory_order_acquire)) continue;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_groups[i].error = nullptr;
    m_groups[i].remaining.store(remaining, std::memory_order_relaxed);
    return i;
  }
  return -1;
}

int32_t JobsPool::enqueueRange(const RangeBody& body, uint32_t first, uint32_t last, uint32_t chunk) {
  if (chunk == 0) chunk = 1;
  const uint64_t n = last > first ? (uint64_t(last) + chunk - first - 1) / chunk : 0;
  const int32_t group = acquireGroup(static_cast<uint32_t>(n));
  if (group < 0) return group;
  // The jobs are made outside the lock (each copies the body) and queued
  // under one hold of it, as many as the ring has room for at a time.
  std::vector<Job> jobs;
  jobs.reserve(size_t(n));
  for (uint64_t a = first; a < last; a += chunk) {
    const uint32_t b = static_cast<uint32_t>(std::min<uint64_t>(a + chunk, last));
    jobs.emplace_back([body, a = static_cast<uint32_t>(a), b] { body(a, b); });
  }
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  lockQueue(lock);
  size_t next = 0;
  while (next < jobs.size() && !m_stop) {
    int32_t queued = 0;
    while (next < jobs.size() && tryPushLocked(jobs[next], group)) {
      ++next;
      ++queued;
    }
    lock.unlock();
    wakeWorkers(queued);
    if (next == jobs.size()) break;
    lockQueue(lock);
    m_spaceAvailable.wait(lock, [this] { return m_stop || m_count < kMaxQueued; });
  }
  return group;
}

void JobsPool::wait(int32_t group) {
  if (group < 0 || group >= kGroups) return;  // nothing was queued
  Group& g = m_groups[group];
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  bool watched = false;
  auto done = [&] {
    return g.remaining.load(std::memory_order_acquire) == 0 || m_stop.load(std::memory_order_acquire);
  };
  while (!done()) {
    if (m_queued.load(std::memory_order_relaxed) > 0) {
      runOne(true);
      continue;
    }
    // The other chunks of a loop mostly end about when the caller's own
    // does: watch a moment for that (or for work) before sleeping.
    if (!watched) {
      watched = true;
      if (spinUntil([&] { return done() || m_queued.load(std::memory_order_relaxed) > 0; })) continue;
    }
    lockQueue(lock);
    if (!done() && m_count == 0) {
      ++m_groupWaiters;
      m_groupDone.wait(lock);
      --m_groupWaiters;
    }
    lock.unlock();
  }
  lockQueue(lock);
  std::exception_ptr error = std::move(g.error);
  g.error = nullptr;
  g.remaining.store(0, std::memory_order_relaxed);
  lock.unlock();
  g.inUse.store(0, std::memory_order_release);
  if (error) std::rethrow_exception(error);
}

void parallelFor(uint32_t first, uint32_t last, const RangeBody& body, uint32_t minChunk, uint32_t maxThreads) {
  const uint32_t n = last - first;
  const Detail::ChunkPlan plan = Detail::planChunks(n, minChunk, maxThreads, workerCount);
  if (plan.count <= 1) {
    body(first, last);
    return;
  }
  JobsPool& pool = JobsPool::instance();
  const uint32_t s = first + (plan.count - 1) * plan.chunk;
  const int32_t group = pool.enqueueRange(body, first, s, plan.chunk);
  if (group < 0) {
    // No completion group free: do the whole loop here, chunk by chunk.
    for (uint64_t a = first; a < last; a += plan.chunk)
      body(static_cast<uint32_t>(a), static_cast<uint32_t>(std::min<uint64_t>(a + plan.chunk, last)));
    return;
  }
  try {
    body(s, last);
  } catch (...) {
    pool.storeError(group);
  }
  pool.wait(group);
}

}  // namespace Tavro::MT
