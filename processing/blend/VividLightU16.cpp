// Vivid-light members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/VividLight.h"

TAVRO_VIVID_LIGHT_INSTANCES(-2)
