// Lighten, darken, screen, multiply, color dodge and color burn (the layer
// combiner's commonest modes after Normal) on one run of a whole tile, each
// path and destination type beside memcpy, through the blend harness.

#include "bench/BlendRuns.h"
#include "processing/blend/ColorBurn.h"
#include "processing/blend/ColorDodge.h"
#include "processing/blend/Darken.h"
#include "processing/blend/Lighten.h"
#include "processing/blend/Multiply.h"
#include "processing/blend/Screen.h"

namespace {

using namespace Tavro::DataStorage;

const BlendRuns::Family kFamilies[] = {
    {"lighten", createLighten},   {"darken", createDarken},          {"screen", createScreen},
    {"multiply", createMultiply}, {"color_dodge", createColorDodge}, {"color_burn", createColorBurn},
};

const bool registered = BlendRuns::registerRuns(kFamilies);

}  // namespace
