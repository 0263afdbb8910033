#pragma once
// Five-operand interpolation: two colours, each with its own weight (in
// practice a colour channel and its alpha), mixed through a mask times the
// opacity and normalised by the mixed weight, for all 81 combinations of
// destination, first pair, second pair and mask types. Run by the
// five-input plane driver.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// Channel types of dst, the first pair (a1, w1), the second pair (a2, w2)
// and the mask. A type other than -1, -2, -3 gives null and a critical
// message on "lib.ds". New operations have opacity 1.0.
BaseDataProcessing::ptr_t createIpol5(int dst, int a1w1, int a2w2, int mask);

}  // namespace Tavro::DataStorage
