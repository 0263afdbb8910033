// Precomputed-result members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/HSL.h"

TAVRO_HSL_INSTANCES(-1)
