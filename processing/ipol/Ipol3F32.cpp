// Three-operand interpolation into float channels: 27 classes.
#include "processing/ipol/Ipol3Op.h"

TAVRO_IPOL3_INSTANCES(-3)
