// Alpha-blend classes and kernels with F32 destinations.
#include "processing/ops/AlphaBlendInstances.h"

TAVRO_ALPHA_BLEND_INSTANCES(-3)
