// Exclusion members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Exclusion.h"

TAVRO_EXCLUSION_INSTANCES(-2)
