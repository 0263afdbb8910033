// Members of lerpMaskedOpacity with float destinations.
#include "processing/kernels/LerpMaskedOpacityInstances.h"

TAVRO_LERP_MASKED_OPACITY_INSTANCES(-3)
