// Hard-mix members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HardMix.h"

TAVRO_HARD_MIX_INSTANCES(-3)
