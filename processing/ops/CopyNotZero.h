#pragma once
// Copy where not zero: dst = src wherever the mask is not zero, dst
// unchanged elsewhere, for every combination of the three channel types,
// run by applyToChannels2 with the operands destination, source, mask.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// dst, src and mask channel types; null (and a critical message on
// "lib.ds") for an unsupported type.
BaseDataProcessing::ptr_t createCopyNotZero(int dst, int src, int mask);

}  // namespace Tavro::DataStorage
