#pragma once
// The hard-light blend operation: the hard-light composite of a source
// colour x2 (alpha a2, weighted by the opacity) over a backdrop x1 (alpha
// a1), colour only, for every combination of the three channel types; run
// by applyToPlanes4.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// Types in operand order (dst, x1, a1, x2, a2); opacity 1.0 at creation.
// x1 and a1 of different types is fatal; any other unsupported type gives
// null and a critical message on "lib.ds".
BaseDataProcessing::ptr_t createHardLight(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage
