// Multiply instances and kernels with U16 destinations.
#include "processing/ops/MultiplyInstances.h"

TAVRO_MUL_INSTANCES(-2)
