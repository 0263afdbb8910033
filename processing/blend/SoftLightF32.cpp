// Soft-light members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/SoftLight.h"

TAVRO_SOFT_LIGHT_INSTANCES(-3)
