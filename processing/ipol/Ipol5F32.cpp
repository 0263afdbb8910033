// Five-operand interpolation into float channels: 27 classes.
#include "processing/ipol/Ipol5Op.h"

TAVRO_IPOL5_INSTANCES(-3)
