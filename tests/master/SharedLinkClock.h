#pragma once
// A link clock that a test and an engine process share through a file: the
// test moves its time, and the test engine (brisel-scripted-engine) started
// with BRISEL_LINK_CLOCK naming the file reads it and notes its waits there.
// So a test checks the engine process's time limits at the very second they
// fall due without waiting them out, and acts once the engine surely waits.
// The test's own side of the link keeps the system's clock.

#include "TVB/TVBBroker.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace Tavro::Test {

struct SharedLinkClockState {
  std::atomic<int64_t> now;
  // The engine's running wait: its deadline (-1: none) and how many waits
  // had begun with it.
  std::atomic<int64_t> deadline;
  std::atomic<uint64_t> waits;
  // Set once a wait gave up after a minute of real time (a test that never
  // moves the clock): from then on every wait ends at once, so the engine
  // ends instead of hanging.
  std::atomic<int32_t> free;
};
static_assert(std::atomic<int64_t>::is_always_lock_free, "shared between processes");

namespace SharedLinkClockDetail {

inline SharedLinkClockState* map(const std::string& path, bool create) {
  const int fd = ::open(path.c_str(), create ? O_RDWR | O_CREAT | O_EXCL : O_RDWR, 0600);
  if (fd < 0) return nullptr;
  if (create && ::ftruncate(fd, sizeof(SharedLinkClockState)) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* p = ::mmap(nullptr, sizeof(SharedLinkClockState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<SharedLinkClockState*>(p);
}

inline SharedLinkClockState*& engineState() {
  static SharedLinkClockState* state = nullptr;
  return state;
}

inline int64_t engineSeconds() {
  return engineState()->now.load();
}

inline bool engineWait(sem_t& s, int64_t deadline, bool) {
  SharedLinkClockState& st = *engineState();
  st.deadline.store(deadline);
  st.waits.fetch_add(1);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool posted = false;
  for (;;) {
    if (::sem_trywait(&s) == 0) {
      posted = true;
      break;
    }
    if (st.now.load() >= deadline) break;
    if (st.free.load() || std::chrono::steady_clock::now() > giveUp) {
      st.free.store(1);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  st.deadline.store(-1);
  return posted;
}

}  // namespace SharedLinkClockDetail

// The engine's side: takes the clock the environment names, if any. Once,
// before the engine's link is made.
inline void useSharedLinkClockFromEnvironment() {
  const char* path = std::getenv("BRISEL_LINK_CLOCK");
  if (!path || !*path) return;
  SharedLinkClockState* state = SharedLinkClockDetail::map(path, false);
  if (!state) throw std::runtime_error(std::string("cannot map the link clock ") + path);
  SharedLinkClockDetail::engineState() = state;
  static constexpr TVB::LinkClock clock{&SharedLinkClockDetail::engineSeconds, &SharedLinkClockDetail::engineWait};
  TVB::setLinkClock(&clock);
}

// The test's side: makes the file (a new one at path) and moves the time.
class SharedLinkClock {
public:
  struct Wait {
    uint64_t count = 0;  // how many waits had begun with this one; 0: none came
    int64_t deadline = -1;
  };

  explicit SharedLinkClock(std::string path) : m_path(std::move(path)) {
    m_state = SharedLinkClockDetail::map(m_path, true);
    if (!m_state) throw std::runtime_error("cannot make the link clock " + m_path);
    new (m_state) SharedLinkClockState{{1000}, {-1}, {0}, {0}};
  }
  ~SharedLinkClock() {
    ::munmap(m_state, sizeof(SharedLinkClockState));
    ::unlink(m_path.c_str());
  }
  SharedLinkClock(const SharedLinkClock&) = delete;
  SharedLinkClock& operator=(const SharedLinkClock&) = delete;

  const std::string& path() const { return m_path; }
  int64_t now() const { return m_state->now.load(); }
  void moveTo(int64_t seconds) { m_state->now.store(seconds); }

  // The engine's wait that runs now or comes next after the wait numbered
  // `after`; none (count 0) if the engine process ends first or none comes
  // within a minute of real time.
  Wait waitOf(pid_t engine, uint64_t after = 0) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp && !ended(engine)) {
      const uint64_t count = m_state->waits.load();
      const int64_t deadline = m_state->deadline.load();
      if (count > after && deadline >= 0 && count == m_state->waits.load()) return Wait{count, deadline};
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Wait{};
  }

private:
  // Gone or a zombie (reaped later by the test).
  static bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
  }

  std::string m_path;
  SharedLinkClockState* m_state = nullptr;
};

}  // namespace Tavro::Test
