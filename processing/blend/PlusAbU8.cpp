// A/b plus members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/PlusAb.h"

TAVRO_PLUS_AB_INSTANCES(-1)
