// Soft-light members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/SoftLight.h"

TAVRO_SOFT_LIGHT_INSTANCES(-1)
