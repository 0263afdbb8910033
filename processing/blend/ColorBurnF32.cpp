// Color Burn members with float destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/ColorBurn.h"
#include "processing/kernels/ColorBurnKernel.h"

TAVRO_COLOR_BURN_INSTANCES(-3)
