// Vivid-light members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/VividLight.h"

TAVRO_VIVID_LIGHT_INSTANCES(-1)
