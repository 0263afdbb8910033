// Members of blendUniform with 8-bit destinations.
#include "processing/kernels/BlendUniformInstances.h"

TAVRO_BLEND_UNIFORM_INSTANCES(-1)
