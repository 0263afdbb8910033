// Plus members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Plus.h"

TAVRO_PLUS_INSTANCES(-2)
