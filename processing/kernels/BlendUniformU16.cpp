// Members of blendUniform with 16-bit destinations.
#include "processing/kernels/BlendUniformInstances.h"

TAVRO_BLEND_UNIFORM_INSTANCES(-2)
