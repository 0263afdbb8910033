/*
 * Reports level 1 on a CPU with SSE2, otherwise 0.
 */
#include "storage/Simd.h"

#include "core/CpuFeatures.h"

namespace Tavro::DataStorage::Simd {

int cpuLevel() {
  return cpuFeatures().sse2 ? 1 : 0;
}

}  // namespace Tavro::DataStorage::Simd
