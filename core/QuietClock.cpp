#include "core/QuietClock.h"

#include <atomic>
#include <cstdint>

namespace Tavro::MT {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stopped{false};
// Nanoseconds of the steady clock's epoch while stopped.
std::atomic<int64_t> g_stoppedAt{0};

}  // namespace

QuietClock::time_point QuietClock::now() {
  if (!g_stopped.load()) return Clock::now();
  return time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(g_stoppedAt.load())));
}

std::cv_status QuietClock::waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                                     time_point deadline) {
  if (!g_stopped.load()) return wake.wait_until(lock, deadline);
  // A stopped clock moves from another thread without notifying anyone:
  // look again every millisecond.
  if (now() >= deadline) return std::cv_status::timeout;
  wake.wait_for(lock, std::chrono::milliseconds(1));
  return now() >= deadline ? std::cv_status::timeout : std::cv_status::no_timeout;
}

void QuietClock::stop(bool stopped) {
  if (stopped)
    g_stoppedAt.store(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
  g_stopped.store(stopped);
}

void QuietClock::advance(std::chrono::milliseconds by) {
  g_stoppedAt.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(by).count());
}

}  // namespace Tavro::MT
