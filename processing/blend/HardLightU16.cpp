// Hard-light members and their direct entries with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardLightEntries.h"

TAVRO_HARD_LIGHT_INSTANCES(-2)
TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_ENTRIES, -2)
