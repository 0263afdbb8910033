// Members of blendMaskedOpacity with 16-bit destinations.
#include "processing/kernels/BlendMaskedOpacityInstances.h"

TAVRO_BLEND_MASKED_OPACITY_INSTANCES(-2)
