// Divide members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Divide.h"

TAVRO_DIVIDE_INSTANCES(-3)
