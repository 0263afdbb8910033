// Members of blendUniform with float destinations.
#include "processing/kernels/BlendUniformInstances.h"

TAVRO_BLEND_UNIFORM_INSTANCES(-3)
