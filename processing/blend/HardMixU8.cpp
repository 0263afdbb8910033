// Hard-mix members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardMix.h"

TAVRO_HARD_MIX_INSTANCES(-1)
