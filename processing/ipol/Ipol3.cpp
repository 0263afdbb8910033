/*
 * Turns run-time type codes into an interpolation instance: the destination is chosen here, the
 * other three in newIpol3.
 */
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
  case kTypeU8: return Ops::newIpol3<kTypeU8>(a, b, m);
  case kTypeU16: return Ops::newIpol3<kTypeU16>(a, b, m);
  // Only float arrives here, as the check above rejects codes outside the three channel types.
  default: return Ops::newIpol3<kTypeF32>(a, b, m);
  }
}

}  // namespace Tavro::DataStorage
