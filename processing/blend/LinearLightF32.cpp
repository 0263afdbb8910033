// Linear-light members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/LinearLight.h"

TAVRO_LINEAR_LIGHT_INSTANCES(-3)
