// Members of lerpMasked with 8-bit destinations.
#include "processing/kernels/LerpMaskedInstances.h"

TAVRO_LERP_MASKED_INSTANCES(-1)
