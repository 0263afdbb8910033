// Members of the hard-light SSE2 kernels with 16-bit destinations.
#include "processing/kernels/HardLightKernelsImpl.h"

namespace Tavro::DataStorage::Simd {

TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_KERNEL, -2)

} // namespace Tavro::DataStorage::Simd
