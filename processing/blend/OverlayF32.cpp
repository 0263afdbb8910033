// Overlay members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Overlay.h"

TAVRO_OVERLAY_INSTANCES(-3)
