// Hard-light members and their direct entries with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardLightEntries.h"

TAVRO_HARD_LIGHT_INSTANCES(-3)
TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_ENTRIES, -3)
