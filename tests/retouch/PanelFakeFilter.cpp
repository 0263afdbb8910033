// The fake filter's meta-object comes from its header.
#include "PanelFakeFilter.h"
