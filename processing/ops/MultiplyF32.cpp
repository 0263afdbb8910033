// Multiply instances and kernels with F32 destinations.
#include "processing/ops/MultiplyInstances.h"

TAVRO_MUL_INSTANCES(-3)
