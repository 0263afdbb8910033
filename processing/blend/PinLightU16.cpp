// Pin-light members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/PinLight.h"

TAVRO_PIN_LIGHT_INSTANCES(-2)
