// Pin-light members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/PinLight.h"

TAVRO_PIN_LIGHT_INSTANCES(-3)
