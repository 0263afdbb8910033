// Until colour management provides them, the three entry points the pixel
// storage links against: no conversions and no built-in profiles, which is
// all the grey and RGB planes of these tests need.
#include "storage/CMMInterface.h"

namespace Tavro::DataStorage {

PixelFormat pixelFormatFromCMM(uint32_t) {
  return PixelFormat();
}

void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat&, CMM::ProfilePtr&, const PixelFormat&,
                   CMM::ProfilePtr&, int, int, int) {
  result.reset();
}

cManagerCMM_Profile& cManagerCMM_Profile::instance() {
  static cManagerCMM_Profile manager;
  return manager;
}

CMM::ProfilePtr cManagerCMM_Profile::profile(const QString&) {
  return {};
}

}  // namespace Tavro::DataStorage
