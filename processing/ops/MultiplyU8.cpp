// Multiply instances and kernels with U8 destinations.
#include "processing/ops/MultiplyInstances.h"

TAVRO_MUL_INSTANCES(-1)
