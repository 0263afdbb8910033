// Color Dodge members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/ColorDodge.h"
#include "processing/kernels/ColorDodgeKernel.h"

TAVRO_COLOR_DODGE_INSTANCES(-1)
