// The Normal blend for float destinations: 27 classes.
#include "processing/blend/NormalBlendInstances.h"

TAVRO_NORMAL_BLEND_INSTANCES(-3)
