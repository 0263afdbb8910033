#pragma once
// Three-operand interpolation: dst = a + (b - a) * m * opacity, for all 81
// combinations of 8-bit, 16-bit and float destination, a, b and weight m.
// Run by the three-input channel driver.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// Channel types of dst, a, b and m. A type other than -1, -2, -3 gives null
// and a critical message on "lib.ds". New operations have opacity 1.0.
BaseDataProcessing::ptr_t createIpol3(int dst, int a, int b, int m);

}  // namespace Tavro::DataStorage
