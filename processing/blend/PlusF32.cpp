// Plus members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Plus.h"

TAVRO_PLUS_INSTANCES(-3)
