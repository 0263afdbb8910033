// Members of lerpMasked with 16-bit destinations.
#include "processing/kernels/LerpMaskedInstances.h"

TAVRO_LERP_MASKED_INSTANCES(-2)
