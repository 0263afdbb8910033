// Alpha-blend classes and kernels with U16 destinations.
#include "processing/ops/AlphaBlendInstances.h"

TAVRO_ALPHA_BLEND_INSTANCES(-2)
