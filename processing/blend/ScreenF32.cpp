// Screen members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Screen.h"
#include "processing/kernels/ScreenKernel.h"

TAVRO_SCREEN_INSTANCES(-3)
