#pragma once
// A link clock that moves only when the test moves it: a link wait ends when
// its semaphore is posted or once the test has moved the clock to the wait's
// deadline. Each side's current wait and its deadline can be read, so a test
// acts only once a side surely waits, and checks the limits exactly.
// One at a time; it must outlive every link that waits on it.

#include "TVB/TVBBroker.h"

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace Tavro::Test {

class ManualLinkClock {
public:
  ManualLinkClock() {
    s_self = this;
    TVB::setLinkClock(&kClock);
  }
  ~ManualLinkClock() {
    TVB::setLinkClock(nullptr);
    s_self = nullptr;
  }
  ManualLinkClock(const ManualLinkClock&) = delete;
  ManualLinkClock& operator=(const ManualLinkClock&) = delete;

  int64_t now() const { return m_now.load(); }
  void moveTo(int64_t seconds) { m_now.store(seconds); }

  // The deadline of the side's wait once one runs whose deadline is not
  // `after` (so a new one after a wait that ended there), or -1 if none came
  // within a minute of real time, or the side's thread ended meanwhile, as
  // ended() tells.
  template <class Ended>
  int64_t waitOf(bool master, Ended ended, int64_t after = -1) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp && !ended()) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_waiting.find(master);
        if (it != m_waiting.end() && it->second != after) return it->second;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }

private:
  static int64_t seconds() { return s_self->m_now.load(); }
  static bool wait(sem_t& s, int64_t deadline, bool master) { return s_self->waitOn(s, deadline, master); }

  bool waitOn(sem_t& s, int64_t deadline, bool master) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_waiting[master] = deadline;
    }
    // A test that fails before it moves the clock lets every wait run out,
    // so the link's threads end instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool posted = false;
    for (;;) {
      if (::sem_trywait(&s) == 0) {
        posted = true;
        break;
      }
      if (m_now.load() >= deadline) break;
      if (m_free.load() || std::chrono::steady_clock::now() > giveUp) {
        m_free.store(true);
        if (m_now.load() < deadline) m_now.store(deadline);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.erase(master);
    return posted;
  }

  static inline ManualLinkClock* s_self = nullptr;
  static constexpr TVB::LinkClock kClock{&ManualLinkClock::seconds, &ManualLinkClock::wait};
  std::atomic<int64_t> m_now{1000};
  std::atomic<bool> m_free{false};
  std::mutex m_mutex;
  std::map<bool, int64_t> m_waiting;
};

}  // namespace Tavro::Test
