// Hard-mix members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardMix.h"

TAVRO_HARD_MIX_INSTANCES(-2)
