// Color Dodge members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/ColorDodge.h"
#include "processing/kernels/ColorDodgeKernel.h"

TAVRO_COLOR_DODGE_INSTANCES(-2)
