// Members of blendMasked with float destinations.
#include "processing/kernels/BlendMaskedInstances.h"

TAVRO_BLEND_MASKED_INSTANCES(-3)
