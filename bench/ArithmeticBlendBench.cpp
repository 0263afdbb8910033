// The arithmetic separable blend families (plus, linear burn, a/b plus, the
// precomputed result with its float input x3, subtract, divide, difference,
// exclusion) on one run of a whole tile, each path (the SSE2 one where the
// family has kernels) and destination type beside memcpy, through the blend
// harness.

#include "bench/BlendRuns.h"
#include "processing/blend/Difference.h"
#include "processing/blend/Divide.h"
#include "processing/blend/Exclusion.h"
#include "processing/blend/HSL.h"
#include "processing/blend/LinearBurn.h"
#include "processing/blend/Plus.h"
#include "processing/blend/PlusAb.h"
#include "processing/blend/Subtract.h"

namespace {

using namespace Tavro::DataStorage;

BaseDataProcessing::ptr_t createPrecomputed(int dst, int x1, int a1, int x2, int a2) {
  return createHSL(dst, x1, a1, x2, a2, kTypeF32);
}

const BlendRuns::Family kFamilies[] = {
    {"plus", createPlus, true, false},
    {"linear_burn", createLinearBurn, false, false},
    {"plus_ab", createPlusAb, false, false},
    {"hsl", createPrecomputed, false, true},
    {"subtract", createSubtract, true, false},
    {"divide", createDivide, true, false},
    {"difference", createDifference, true, false},
    {"exclusion", createExclusion, true, false},
};

const bool registered = BlendRuns::registerRuns(kFamilies);

}  // namespace
