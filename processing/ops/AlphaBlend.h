#pragma once
// The alpha-blend operation: unites the coverage a of input 1 and b of
// input 2 at an opacity k into a + k b - k a b, for every combination of
// the three channel types, run by applyToChannels2.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// dst, input-1 and input-2 channel types; opacity 1.0 at creation. Null
// (and a critical message on "lib.ds") for an unsupported type.
BaseDataProcessing::ptr_t createAlphaBlend(int dst, int src1, int src2);

}  // namespace Tavro::DataStorage
