// Overlay members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Overlay.h"

TAVRO_OVERLAY_INSTANCES(-2)
