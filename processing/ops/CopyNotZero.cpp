/*
 * Builds the masked copy for three channel type codes known only at run time, logging them when
 * the dispatch yields null.
 */
#include "processing/ops/CopyNotZero.h"

#include "processing/ops/CopyNotZeroOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createCopyNotZero(int dst, int src, int mask) {
  BaseDataProcessing* op = Ops::ChannelTypeDispatch<DataProcessing_copy_not_zero>::make(dst, src, mask);
  if (!op) Ops::logUnsupported(dst, src, mask);
  return op;
}

}  // namespace Tavro::DataStorage
