// Screen members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Screen.h"
#include "processing/kernels/ScreenKernel.h"

TAVRO_SCREEN_INSTANCES(-1)
