/*
 * Checks four run-time type codes, then selects the factory by destination type and passes it the
 * rest. Each colour shares one code with its weight, so four codes describe five operands.
 */
#include "processing/ipol/Ipol5.h"

#include "processing/ipol/Ipol5Op.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createIpol5(int dst, int a1w1, int a2w2, int mask) {
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(a1w1) || !Ops::isChannelType(a2w2) || !Ops::isChannelType(mask)) {
    // The mask's code is not printed.
    Ops::logUnsupported(dst, a1w1, a2w2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newIpol5<kTypeU8>(a1w1, a2w2, mask);
  case kTypeU16: return Ops::newIpol5<kTypeU16>(a1w1, a2w2, mask);
  default: return Ops::newIpol5<kTypeF32>(a1w1, a2w2, mask);
  }
}

}  // namespace Tavro::DataStorage
