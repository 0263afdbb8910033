// Divide members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Divide.h"

TAVRO_DIVIDE_INSTANCES(-1)
