// A/b plus members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/PlusAb.h"

TAVRO_PLUS_AB_INSTANCES(-2)
