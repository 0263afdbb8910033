// Exclusion members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Exclusion.h"

TAVRO_EXCLUSION_INSTANCES(-1)
