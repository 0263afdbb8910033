// Precomputed-result members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HSL.h"

TAVRO_HSL_INSTANCES(-3)
