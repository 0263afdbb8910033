// Members of the hard-light element loops with float destinations.
#include "processing/blend/HardLightLoops.h"

namespace Tavro::DataStorage {

TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_LOOPS, -3)

} // namespace Tavro::DataStorage
