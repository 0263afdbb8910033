// Members of blendMasked with 16-bit destinations.
#include "processing/kernels/BlendMaskedInstances.h"

TAVRO_BLEND_MASKED_INSTANCES(-2)
