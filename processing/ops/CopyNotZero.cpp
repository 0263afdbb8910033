#include "processing/ops/CopyNotZero.h"

#include "processing/ops/CopyNotZeroOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createCopyNotZero(int dst, int src, int mask) {
  BaseDataProcessing* op = nullptr;
  Ops::forEachChannelType([&](auto t0) {
    Ops::forEachChannelType([&](auto t1) {
      Ops::forEachChannelType([&](auto t2) {
        constexpr int T0 = decltype(t0)::value, T1 = decltype(t1)::value, T2 = decltype(t2)::value;
        if (dst == T0 && src == T1 && mask == T2) op = new DataProcessing_copy_not_zero<T0, T1, T2>();
      });
    });
  });
  if (!op) Ops::logUnsupported(dst, src, mask);
  return op;
}

}  // namespace Tavro::DataStorage
