#pragma once
// The Normal blend: a source colour x2 weighted by its alpha or mask a2 and
// an opacity, composited over a backdrop colour x1 with its own alpha a1,
// for all 81 combinations of 8-bit, 16-bit and float operands. Run by the
// four-input plane driver.

#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// Channel types of dst, x1, a1, x2, a2. x1 and a1 must agree (fatal
// otherwise); a type other than -1, -2, -3 gives null and a critical message
// on "lib.ds". New operations have opacity 1.0.
BaseDataProcessing::ptr_t createBlend(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage
