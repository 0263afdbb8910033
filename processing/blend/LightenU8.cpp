// Lighten members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Lighten.h"
#include "processing/kernels/LightenKernel.h"

TAVRO_LIGHTEN_INSTANCES(-1)
