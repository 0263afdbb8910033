// Lighten members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Lighten.h"
#include "processing/kernels/LightenKernel.h"

TAVRO_LIGHTEN_INSTANCES(-2)
