// Exclusion members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Exclusion.h"

TAVRO_EXCLUSION_INSTANCES(-3)
