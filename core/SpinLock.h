#pragma once
// A lock for sections of a few instructions that never fault memory in or
// call the system: taking a reference, swapping a slot, moving a few words
// of a free list. Waiters only read the flag until it clears, since an
// exchange per spin would take the line from the holder and from every
// other waiter; a waiter pauses for a while and yields only now and then,
// in case the holder lost its processor (yielding after a few spins would
// keep many waiters going in and out of the scheduler).
#include <emmintrin.h>

#include <atomic>
#include <thread>

namespace Tavro::MT {

class SpinLock {
public:
  void lock() noexcept {
    constexpr int kSpinsBeforeYield = 1024;
    for (int spins = 0; m_held.exchange(true, std::memory_order_acquire);) {
      while (m_held.load(std::memory_order_relaxed)) {
        if (++spins < kSpinsBeforeYield) {
          _mm_pause();
        } else {
          std::this_thread::yield();
          spins = 0;
        }
      }
    }
  }
  void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
  std::atomic<bool> m_held{false};
};

}  // namespace Tavro::MT
