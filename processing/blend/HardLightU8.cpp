// Members of the hard-light element loops with 8-bit destinations.
#include "processing/blend/HardLightLoops.h"

namespace Tavro::DataStorage {

TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_LOOPS, -1)

} // namespace Tavro::DataStorage
