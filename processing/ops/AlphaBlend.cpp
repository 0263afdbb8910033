/*
 * Maps run-time channel types to a compiled blend class: the switch fixes the destination type and
 * newAlphaBlend resolves the two inputs.
 */
#include "processing/ops/AlphaBlend.h"

#include "processing/ops/AlphaBlendOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createAlphaBlend(int dst, int src1, int src2) {
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(src1) || !Ops::isChannelType(src2)) {
    Ops::logUnsupported(dst, src1, src2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newAlphaBlend<kTypeU8>(src1, src2);
  case kTypeU16: return Ops::newAlphaBlend<kTypeU16>(src1, src2);
  // The check above leaves only kTypeF32 for this case.
  default: return Ops::newAlphaBlend<kTypeF32>(src1, src2);
  }
}

}  // namespace Tavro::DataStorage
