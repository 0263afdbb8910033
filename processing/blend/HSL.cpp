/*
 * Checks the six channel types, then picks the five-input member by destination type and leaves
 * the other types to newCombiner.
 */
#include "processing/blend/HSL.h"

#include "processing/blend/CombinerFactory.h"

#include <QtGlobal>

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createHSL(int dst, int x1, int a1, int x2, int a2, int x3) {
  // newCombiner is not given a1's type and takes it to be x1's, so a mismatch has to stop here.
  if (a1 != x1) qFatal("Assert a1 channelType same as x1 channelType\n");
  // Only x3's own type is tested, whatever x1 is.
  if (x3 != -3) qFatal("Assert x3 channelType same as x1 channelType\n");
  if (!Ops::isChannelType(dst) || !Ops::isChannelType(x1) || !Ops::isChannelType(x2) || !Ops::isChannelType(a2)) {
    Ops::logUnsupported(dst, x1, x2);
    return nullptr;
  }
  switch (dst) {
  case kTypeU8: return Ops::newCombiner<DataProcessingHSLMember, kTypeU8>(x1, x2, a2);
  case kTypeU16: return Ops::newCombiner<DataProcessingHSLMember, kTypeU16>(x1, x2, a2);
  default: return Ops::newCombiner<DataProcessingHSLMember, kTypeF32>(x1, x2, a2);
  }
}

}  // namespace Tavro::DataStorage
