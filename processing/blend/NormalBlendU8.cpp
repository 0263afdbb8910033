// The Normal blend for 8-bit destinations: 27 classes.
#include "processing/blend/NormalBlendInstances.h"

TAVRO_NORMAL_BLEND_INSTANCES(-1)
