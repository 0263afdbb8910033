// Linear-burn members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/LinearBurn.h"

TAVRO_LINEAR_BURN_INSTANCES(-2)
