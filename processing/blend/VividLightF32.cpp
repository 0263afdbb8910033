// Vivid-light members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/VividLight.h"

TAVRO_VIVID_LIGHT_INSTANCES(-3)
