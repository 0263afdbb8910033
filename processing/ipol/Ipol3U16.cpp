// Three-operand interpolation into 16-bit channels: 27 classes.
#include "processing/ipol/Ipol3Op.h"

TAVRO_IPOL3_INSTANCES(-2)
