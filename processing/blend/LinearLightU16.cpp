// Linear-light members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/LinearLight.h"

TAVRO_LINEAR_LIGHT_INSTANCES(-2)
