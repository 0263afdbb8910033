/*
 * Checks the three type codes first, then lets the destination code select the newMul that
 * resolves both input types.
 */
#include "processing/ops/Multiply.h"

#include "processing/ops/MultiplyOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createMul(int dst, int src1, int src2) {
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(src1) || !Ops::isChannelType(src2)) {
    Ops::logUnsupported(dst, src1, src2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newMul<kTypeU8>(src1, src2);
  case kTypeU16: return Ops::newMul<kTypeU16>(src1, src2);
  // Only kTypeF32 can arrive here, as the check above rejects other codes.
  default: return Ops::newMul<kTypeF32>(src1, src2);
  }
}

}  // namespace Tavro::DataStorage
