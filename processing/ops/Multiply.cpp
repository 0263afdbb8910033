#include "processing/ops/Multiply.h"

#include "processing/ops/MultiplyOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createMul(int dst, int src1, int src2) {
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(src1) || !Ops::isChannelType(src2)) {
    Ops::logUnsupported(dst, src1, src2);
    return nullptr;
  }
  switch (dst) {
  case -1: return Ops::newMul<-1>(src1, src2);
  case -2: return Ops::newMul<-2>(src1, src2);
  default: return Ops::newMul<-3>(src1, src2);
  }
}

}  // namespace Tavro::DataStorage
