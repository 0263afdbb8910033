// Screen members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Screen.h"
#include "processing/kernels/ScreenKernel.h"

TAVRO_SCREEN_INSTANCES(-2)
