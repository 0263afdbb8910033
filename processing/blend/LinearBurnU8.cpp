// Linear-burn members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/LinearBurn.h"

TAVRO_LINEAR_BURN_INSTANCES(-1)
