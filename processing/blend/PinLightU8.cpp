// Pin-light members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/PinLight.h"

TAVRO_PIN_LIGHT_INSTANCES(-1)
