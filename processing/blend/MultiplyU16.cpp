// Multiply members with 16-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Multiply.h"
#include "processing/kernels/MultiplyKernel.h"

TAVRO_MULTIPLY_BLEND_INSTANCES(-2)
