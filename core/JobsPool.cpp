#include "core/JobsPool.h"

#include <pthread.h>

#include <algorithm>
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

int32_t workerCount = Detail::workerCountFor(std::thread::hardware_concurrency());

namespace {

std::atomic<JobsPool*> jobsPool{nullptr};
std::atomic<uint8_t> jobsPoolLock{0};

void lockPoolPointer() {
  while (jobsPoolLock.exchange(1, std::memory_order_acquire)) std::this_thread::yield();
}
void unlockPoolPointer() { jobsPoolLock.store(0, std::memory_order_release); }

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
  m_threadCount = Detail::poolThreadCount(n, workerCount, std::getenv("TAVRO_OVERRIDE_THREADS"));
  m_threads.reserve(m_threadCount);
  for (int i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this, i] { workerLoop(i); });
}

JobsPool::~JobsPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_workAvailable.notify_all();
  m_groupDone.notify_all();
  m_spaceAvailable.notify_all();
  for (auto& t : m_threads) t.join();
}

JobsPool* JobsPool::existing() { return jobsPool.load(std::memory_order_acquire); }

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
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop) return;
    }
    runOne(false);
  }
}

bool JobsPool::tryPushLocked(Job& job, int32_t group) {
  if (m_count >= kMaxQueued) return false;
  Slot& slot = m_jobs[(m_head + m_count) % kJobSlots];
  slot.job = std::move(job);
  slot.group = group;
  ++m_count;
  m_workAvailable.notify_one();
  return true;
}

bool JobsPool::tryPush(Job job, int32_t group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stop) return false;
  return tryPushLocked(job, group);
}

void JobsPool::push(Job job, int32_t group) {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (tryPushLocked(job, group)) return;
    m_spaceAvailable.wait(lock, [this] { return m_stop || m_count < kMaxQueued; });
  }
}

void JobsPool::runOne(bool noWait) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_count < 1) {
    if (noWait || m_stop) return;
    m_workAvailable.wait(lock, [this] { return m_stop || m_count >= 1; });
  }
  if (m_stop) return;
  Slot& slot = m_jobs[m_head];
  Job job = std::move(slot.job);
  slot.job = nullptr;
  const int32_t group = slot.group;
  --m_count;
  m_head = (m_head + 1) % kJobSlots;
  m_spaceAvailable.notify_one();
  lock.unlock();

  try {
    job();
  } catch (...) {
    storeError(group);
  }
  job = nullptr;  // the callable's captures go before the group counts as done

  lock.lock();
  --m_groups[group].remaining;
  lock.unlock();
  m_groupDone.notify_all();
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
    m_groups[i].remaining = remaining;
    return i;
  }
  return -1;
}

int32_t JobsPool::enqueueRange(const RangeBody& body, uint32_t first, uint32_t last, uint32_t chunk) {
  if (chunk == 0) chunk = 1;
  const uint64_t n = last > first ? (uint64_t(last) + chunk - first - 1) / chunk : 0;
  const int32_t group = acquireGroup(static_cast<uint32_t>(n));
  if (group < 0) return group;
  for (uint64_t a = first; a < last; a += chunk) {
    const uint32_t b = static_cast<uint32_t>(std::min<uint64_t>(a + chunk, last));
    push([body, a = static_cast<uint32_t>(a), b] { body(a, b); }, group);
  }
  return group;
}

void JobsPool::wait(int32_t group) {
  if (group < 0 || group >= kGroups) return;  // nothing was queued
  Group& g = m_groups[group];
  std::unique_lock<std::mutex> lock(m_mutex);
  while (g.remaining != 0 && !m_stop) {
    if (m_count > 0) {
      lock.unlock();
      runOne(true);
      lock.lock();
    } else {
      m_groupDone.wait(lock);
    }
  }
  std::exception_ptr error = std::move(g.error);
  g.error = nullptr;
  g.remaining = 0;
  lock.unlock();
  g.inUse.store(0, std::memory_order_release);
  if (error) std::rethrow_exception(error);
}

void parallelFor(uint32_t first, uint32_t last, const RangeBody& body, uint32_t minChunk,
                 uint32_t maxThreads) {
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
