// Difference members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Difference.h"

TAVRO_DIFFERENCE_INSTANCES(-3)
