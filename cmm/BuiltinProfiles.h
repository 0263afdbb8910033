#pragma once
// Standard profiles made in code (and the CMYK one from a compiled-in
// resource).

#include "cmm/Profile.h"

namespace Tavro::CMM {

// Web address kept in the 'cprt' tag of the RGB-based built-ins.
extern const char* const kMakerWebAddress;
// Resource path of the CMYK built-in.
extern const char* const kCmykResource;

cProfile::ptr_t createRGBProfile(const sxyY* white, const sPrimaries* primaries, const sCurve* curves /* [3] */);
cProfile::ptr_t createXYZProfile();
cProfile::ptr_t createLabProfile(const sxyY* white);
cProfile::ptr_t createGrayProfile(const sxyY* white, const sCurve* curve);
cProfile::ptr_t createSRGBProfile();
cProfile::ptr_t createCMYKProfile();

}  // namespace Tavro::CMM
