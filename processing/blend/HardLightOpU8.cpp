// Hard-light operations with U8 destinations.
#include "processing/blend/HardLightOp.h"

TAVRO_HARD_LIGHT_OPS(-1)
