#pragma once
// The clock the memory caches' trimmers tell quiet time by: the steady clock,
// unless a test stops it, after which it moves only when the test moves it,
// so that "nothing asked for during the delay" is checked without waiting the
// delay out, however slowly a loaded machine runs the test.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Tavro::MT {

class QuietClock {
public:
  using time_point = std::chrono::steady_clock::time_point;

  static time_point now();
  // Waits on wake, whose lock is held, until the clock reaches deadline or
  // wake is notified: timeout once the clock is there.
  static std::cv_status waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                                  time_point deadline);

  // Tests: stops the clock where the steady clock is (true), or lets the
  // steady clock tell the time again (false).
  static void stop(bool stopped);
  // Moves a stopped clock on.
  static void advance(std::chrono::milliseconds by);
};

}  // namespace Tavro::MT
