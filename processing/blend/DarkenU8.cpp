// Darken members with 8-bit destinations.
#include "processing/blend/CombinerInstances.h"
#include "processing/blend/Darken.h"
#include "processing/kernels/DarkenKernel.h"

TAVRO_DARKEN_INSTANCES(-1)
