/*
 * Gives the lane width the kernels may use: the smaller of the processor's width, detected on
 * first use and kept, and an adjustable process-wide cap.
 */
#include "processing/kernels/WideLanes.h"

#include <atomic>

namespace Tavro::DataStorage::Simd {

namespace {

int processorLaneBits() {
  static const int bits = [] {
    __builtin_cpu_init();
    // The 512-bit forms work on bytes and words in masked lanes as well.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
      return 512;
    return __builtin_cpu_supports("avx2") ? 256 : 128;
  }();
  return bits;
}

std::atomic<int> g_cap{512};

}  // namespace

int laneBits() {
  // Relaxed order is enough because the cap publishes no other data.
  const int cap = g_cap.load(std::memory_order_relaxed);
  const int offered = processorLaneBits();
  return cap < offered ? cap : offered;
}

bool wideLanes() { return laneBits() >= 256; }

// Rounds down to a supported width: 300 gives 256, and anything below 256 gives 128.
void limitLaneBits(int bits) { g_cap.store(bits >= 512 ? 512 : bits >= 256 ? 256 : 128, std::memory_order_relaxed); }

void allowWideLanes(bool allow) { limitLaneBits(allow ? 512 : 128); }

}  // namespace Tavro::DataStorage::Simd
