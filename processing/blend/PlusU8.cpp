// Plus members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Plus.h"

TAVRO_PLUS_INSTANCES(-1)
