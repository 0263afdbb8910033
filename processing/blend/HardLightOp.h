#pragma once
// DataProcessing_hard_light: the hard-light blend on the separable blend
// frame (CombinerFn.h), with SSE2 kernels: multiply where the source colour
// is at most one half, screen above it. Created by the layer combiner's Hard
// Light mode and by the glow stage (createHardLight, HardLightFactory.h).

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// The overlay term with backdrop and source swapped: T = 2SP while
// as' >= 2S, else ab as' - 2(ab - P)(as' - S). The kernels take the screen
// half where 2S == as' exactly (a float source of 0.5).
struct internalFuncHardLight {
  static float co(const Combiner::Pixel& p) {
    return Combiner::wPlusT(p, Combiner::overlayTerm(p.as, p.S, p.ab, p.P, p.abas));
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_hard_light
    : public DataProcessing_combiner_fn<internalFuncHardLight, Simd::HardLightFn, T0, T1, T2, T3, T4> {};

}  // namespace Tavro::DataStorage

#define TAVRO_HARD_LIGHT_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(HardLightFn, D, B, S, M)
#define TAVRO_HARD_LIGHT_CLASS(D, B, S, M)                             \
  TAVRO_COMBINER_FRAME(internalFuncHardLight, HardLightFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_hard_light, D, B, S, M)
#define TAVRO_HARD_LIGHT_INSTANCES(D)                                                  \
  TAVRO_COMBINER_KERNEL_BODIES(HardLightFn, Tavro::DataStorage::internalFuncHardLight) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_KERNEL, D)                                    \
  TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_CLASS, D)                                     \
  TAVRO_COMBINER_NEW(DataProcessing_hard_light, D)
