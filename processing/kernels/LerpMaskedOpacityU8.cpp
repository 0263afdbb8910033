// Members of lerpMaskedOpacity with 8-bit destinations.
#include "processing/kernels/LerpMaskedOpacityInstances.h"

TAVRO_LERP_MASKED_OPACITY_INSTANCES(-1)
