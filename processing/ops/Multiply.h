#pragma once
// The multiply operation: dst = src1 x src2 at full scale (255, 65535 and
// 1.0 stand for 1), for every combination of the three channel types, run
// by applyToChannels2.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// dst, src1, src2 channel types (-1, -2, -3); null (and a critical message
// on "lib.ds") for any other value.
BaseDataProcessing::ptr_t createMul(int dst, int src1, int src2);

}  // namespace Tavro::DataStorage
