// Subtract members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Subtract.h"

TAVRO_SUBTRACT_INSTANCES(-1)
