// The separable blend families of the light group (overlay, soft, hard,
// linear, vivid and pin light, hard mix) on one run of a whole tile, each
// path and destination type beside memcpy, through the blend harness.

#include "bench/BlendRuns.h"
#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardMix.h"
#include "processing/blend/LinearLight.h"
#include "processing/blend/Overlay.h"
#include "processing/blend/PinLight.h"
#include "processing/blend/SoftLight.h"
#include "processing/blend/VividLight.h"

namespace {

using namespace Tavro::DataStorage;

const BlendRuns::Family kFamilies[] = {
    {"overlay", createOverlay},          {"soft_light", createSoftLight}, {"hard_light", createHardLight},
    {"linear_light", createLinearLight}, {"hard_mix", createHardMix},     {"vivid_light", createVividLight},
    {"pin_light", createPinLight},
};

const bool registered = BlendRuns::registerRuns(kFamilies);

}  // namespace
