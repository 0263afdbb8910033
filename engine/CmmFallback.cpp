// Weak stand-ins for what the pixel storage asks of colour management's
// transforms, so the engine links and runs without them: the built-in
// profiles by name, no conversions, no pixel-format words. Colour
// management's own (strong) definitions take their place wherever they are
// linked: the storage library that references these comes before the colour
// library in the link, and nothing in this library references them.

#include "engine/DocumentProfile.h"
#include "storage/CMMInterface.h"

namespace Tavro::DataStorage {

__attribute__((weak)) PixelFormat pixelFormatFromCMM(uint32_t) { return PixelFormat(); }

__attribute__((weak)) void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat&, CMM::ProfilePtr&,
                                         const PixelFormat&, CMM::ProfilePtr&, int, int, int) {
  result.reset();
}

__attribute__((weak)) cManagerCMM_Profile& cManagerCMM_Profile::instance() {
  static cManagerCMM_Profile manager;
  return manager;
}

__attribute__((weak)) CMM::ProfilePtr cManagerCMM_Profile::profile(const QString& name) {
  for (int model = 1; model <= 4; ++model)
    if (!name.isEmpty() && name == builtinProfileName(model)) return builtinModelProfile(model);
  return {};
}

}  // namespace Tavro::DataStorage
