#include "storage/Simd.h"

#include <cpuid.h>

namespace Tavro::DataStorage::Simd {

namespace {

// FPU, CMOV, MMX, FXSR, SSE and SSE2 in EDX of leaf 1.
constexpr unsigned kSse2Features = 0x7808001;

int probe() {
  // Only CPUID is executed: SSE2 state is always saved by a 64-bit OS, so
  // no XGETBV (which faults where OSXSAVE is off) is needed for this level.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0 || eax == 0) return 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  return (edx & kSse2Features) == kSse2Features ? 1 : 0;
}

}  // namespace

int cpuLevel() {
  static const int level = probe();
  return level;
}

}  // namespace Tavro::DataStorage::Simd
