// Difference members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Difference.h"

TAVRO_DIFFERENCE_INSTANCES(-1)
