// Members of lerpUniform with 8-bit destinations: 14 functions over the
// nine colour pairs, one per weight form that the pair's precision takes.
#include "processing/kernels/LerpUniformInstances.h"

TAVRO_LERP_UNIFORM_INSTANCES(-1)
