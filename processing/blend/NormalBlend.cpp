#include "processing/blend/NormalBlend.h"

#include <QtGlobal>

#include "processing/blend/NormalBlendOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createBlend(int dst, int x1, int a1, int x2, int a2) {
  if (x1 != a1) qFatal("Assert x1 channelType same as a1 channelType\n");
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(x1) || !Ops::isChannelType(x2) || !Ops::isChannelType(a2)) {
    // Three numbers for five types: a1 is x1, and a2 is not printed.
    Ops::logUnsupported(dst, x1, x2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newBlend<kTypeU8>(x1, x2, a2);
  case kTypeU16: return Ops::newBlend<kTypeU16>(x1, x2, a2);
  default: return Ops::newBlend<kTypeF32>(x1, x2, a2);
  }
}

}  // namespace Tavro::DataStorage
