// Hard-light operations with F32 destinations.
#include "processing/blend/HardLightOp.h"

TAVRO_HARD_LIGHT_OPS(-3)
