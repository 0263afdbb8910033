// Linear-burn members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/LinearBurn.h"

TAVRO_LINEAR_BURN_INSTANCES(-3)
