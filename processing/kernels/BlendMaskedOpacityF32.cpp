// Members of blendMaskedOpacity with float destinations.
#include "processing/kernels/BlendMaskedOpacityInstances.h"

TAVRO_BLEND_MASKED_OPACITY_INSTANCES(-3)
