/*
 * Keeps a sliding window of jobs on the pool: workers flag their index as done under one mutex,
 * and the calling thread sleeps until the index it wants is flagged, takes it and queues the next.
 */
#include "master/OrderedJobs.h"

#include "core/JobsPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Tavro::Master {

void makeAndTakeInOrder(uint32_t count, uint32_t lead, bool pooled, const std::function<void(uint32_t)>& make,
                        const std::function<bool(uint32_t)>& take) {
  MT::JobsPool& pool = MT::JobsPool::instance();
  const int32_t group = pooled ? pool.acquireGroup(count) : -1;
  std::vector<bool> done(count, false);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<bool> stop{false};
  auto run = [&](uint32_t k) {
    if (!stop) make(k);
    // Neighbouring flags of a vector<bool> share a word, so even writes to different k need the
    // lock.
    std::lock_guard<std::mutex> lock(mutex);
    done[k] = true;
    ready.notify_all();
  };
  uint32_t queued = 0;
  auto queueUpTo = [&](uint32_t end) {
    for (end = std::min(end, count); queued < end; ++queued) {
      const uint32_t k = queued;
      // k is copied because queued moves on; run and the locals it uses stay alive until finish
      // has waited for the group.
      pool.push([&run, k] { run(k); }, group);
    }
  };
  auto finish = [&] {
    if (group < 0) return;
    // Jobs never queued still count for the group; those queued after a
    // stop make nothing.
    stop = true;
    for (; queued < count; ++queued) pool.push([] {}, group);
    pool.wait(group);
  };
  try {
    if (group >= 0) queueUpTo(lead);
    bool going = true;
    for (uint32_t k = 0; k < count && going; ++k) {
      if (group < 0) {
        make(k);
      } else {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return bool(done[k]); });
      }
      going = take(k);
      // With lead 3, jobs 0 to 2 start first, and take(0) lets in job 3.
      if (going && group >= 0) queueUpTo(k + 1 + lead);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace Tavro::Master
