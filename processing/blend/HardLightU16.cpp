// Members of the hard-light element loops with 16-bit destinations.
#include "processing/blend/HardLightLoops.h"

namespace Tavro::DataStorage {

TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_LOOPS, -2)

} // namespace Tavro::DataStorage
