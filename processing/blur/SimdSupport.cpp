/*
 * Asks CPUID afresh on each call, reading leaf 1 only once the highest basic leaf covers it.
 */
#include "processing/blur/SimdSupport.h"

#include <cpuid.h>

namespace Tavro::DataStorage::Simd {

bool hasSSE()
{
    if (__get_cpuid_max(0, nullptr) < 1)
        return false;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    return (edx & (1u << 25)) != 0;
}

} // namespace Tavro::DataStorage::Simd
