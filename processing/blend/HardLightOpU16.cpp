// Hard-light operations with U16 destinations.
#include "processing/blend/HardLightOp.h"

TAVRO_HARD_LIGHT_OPS(-2)
