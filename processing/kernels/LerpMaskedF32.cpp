// Members of lerpMasked with float destinations.
#include "processing/kernels/LerpMaskedInstances.h"

TAVRO_LERP_MASKED_INSTANCES(-3)
