// Five-operand interpolation into 8-bit channels: 27 classes.
#include "processing/ipol/Ipol5Op.h"

TAVRO_IPOL5_INSTANCES(-1)
