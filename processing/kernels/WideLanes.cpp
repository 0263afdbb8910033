#include "processing/kernels/WideLanes.h"

#include <atomic>

namespace Tavro::DataStorage::Simd {

namespace {

bool processorHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

std::atomic<bool> g_allowed{true};

}  // namespace

bool wideLanes() { return g_allowed.load(std::memory_order_relaxed) && processorHasAvx2(); }

void allowWideLanes(bool allow) { g_allowed.store(allow, std::memory_order_relaxed); }

}  // namespace Tavro::DataStorage::Simd
