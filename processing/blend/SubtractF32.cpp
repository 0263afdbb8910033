// Subtract members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Subtract.h"

TAVRO_SUBTRACT_INSTANCES(-3)
