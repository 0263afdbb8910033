#include "processing/blend/HardLightOp.h"

#include "processing/blend/HardLightFactory.h"

#include <QtGlobal>

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createHardLight(int dst, int x1, int a1, int x2, int a2) {
  if (x1 != a1)
    qFatal("Assert x1 channelType same as a1 channelType\n");
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(x1) || !Ops::isChannelType(x2) || !Ops::isChannelType(a2)) {
    Ops::logUnsupported(dst, x1, x2);
    return nullptr;
  }
  switch (dst) {
    case -1: return Ops::newHardLight<-1>(x1, x2, a2);
    case -2: return Ops::newHardLight<-2>(x1, x2, a2);
    default: return Ops::newHardLight<-3>(x1, x2, a2);
  }
}

}  // namespace Tavro::DataStorage
