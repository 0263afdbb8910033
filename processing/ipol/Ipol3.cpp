#include "processing/ipol/Ipol3.h"

#include "processing/ipol/Ipol3Op.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createIpol3(int dst, int a, int b, int m) {
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(a) || !Ops::isChannelType(b) || !Ops::isChannelType(m)) {
    // The weight's code is not printed.
    Ops::logUnsupported(dst, a, b);
    return nullptr;
  }
  switch (dst) {
  case -1: return Ops::newIpol3<-1>(a, b, m);
  case -2: return Ops::newIpol3<-2>(a, b, m);
  default: return Ops::newIpol3<-3>(a, b, m);
  }
}

}  // namespace Tavro::DataStorage
