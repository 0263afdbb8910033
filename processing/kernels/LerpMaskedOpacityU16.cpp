// Members of lerpMaskedOpacity with 16-bit destinations.
#include "processing/kernels/LerpMaskedOpacityInstances.h"

TAVRO_LERP_MASKED_OPACITY_INSTANCES(-2)
