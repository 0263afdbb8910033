// Compiled once so the owner's meta-object is generated.
#include "WorkJobOwner.h"
