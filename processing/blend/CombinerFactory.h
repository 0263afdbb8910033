#pragma once
// The one factory of every separable blend family: createCombiner<Family>
// with the channel types (dst, x1, a1, x2, a2). x1 and a1 of different
// types is fatal (before any other test); any other type outside -1..-3
// gives null and "( %d, %d, %d ) unsupported parameters type\n" with dst,
// x1 and x2 on "lib.ds". The new operation has opacity 1 and is not
// inverted.

#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

#include <QtGlobal>

namespace Tavro::DataStorage {
namespace Ops {

// The members of Family with destination T0; defined and instantiated in
// the family's translation unit for T0 (CombinerInstances.h). Null for an
// x1, x2 or a2 that is not a channel type.
template <template <int, int, int, int, int> class Family, int T0>
BaseDataProcessing* newCombiner(int x1, int x2, int a2);

}  // namespace Ops

template <template <int, int, int, int, int> class Family>
BaseDataProcessing::ptr_t createCombiner(int dst, int x1, int a1, int x2, int a2) {
  if (x1 != a1) qFatal("Assert x1 channelType same as a1 channelType\n");
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(x1) || !Ops::isChannelType(x2) || !Ops::isChannelType(a2)) {
    Ops::logUnsupported(dst, x1, x2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newCombiner<Family, kTypeU8>(x1, x2, a2);
  case kTypeU16: return Ops::newCombiner<Family, kTypeU16>(x1, x2, a2);
  default: return Ops::newCombiner<Family, kTypeF32>(x1, x2, a2);
  }
}

}  // namespace Tavro::DataStorage
