// Hard-light members and their direct entries with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardLightEntries.h"

TAVRO_HARD_LIGHT_INSTANCES(-1)
TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_ENTRIES, -1)
