#pragma once
// The Soft Light blend on the separable blend frame (CombinerFn.h), with
// SSE2 kernels. Created by the layer combiner's Soft Light mode.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

#include <cmath>

namespace Tavro::DataStorage {

// T = as' P + term, with m = (2S - as') ab and the first that holds of
//   a. as' >= 2S (cs <= 1/2):  (m cb)(1 - cb)
//   b. ab >= 4P  (cb <= 1/4):  (m cb)((cb - 1)(16 cb + 4) + 7)
//   c. otherwise:              m (sqrt(cb) - cb)
// NaN falls through to c. The kernels compute all three and take a where
// 2S - as' < 0, b where 4P < ab: a pixel on a threshold takes the next term.
struct internalFuncSoftLight {
  static float co(const Combiner::Pixel& p) {
    const float twoS = p.S + p.S;
    const float m = (twoS - p.as) * p.ab;
    float term;
    if (p.as >= twoS)
      term = (m * p.cb) * (1.0f - p.cb);
    else if (p.ab >= p.P * 4.0f)
      term = (m * p.cb) * (((p.cb + (-1.0f)) * ((p.cb * 16.0f) + 4.0f)) + 7.0f);
    else
      term = m * (std::sqrt(p.cb) - p.cb);
    return Combiner::wPlusT(p, (p.as * p.P) + term);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_soft_light
    : public DataProcessing_combiner_fn<internalFuncSoftLight, Simd::SoftLightFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createSoftLight(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_SOFT_LIGHT_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(SoftLightFn, D, B, S, M)
#define TAVRO_SOFT_LIGHT_CLASS(D, B, S, M)                             \
  TAVRO_COMBINER_FRAME(internalFuncSoftLight, SoftLightFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_soft_light, D, B, S, M)
#define TAVRO_SOFT_LIGHT_INSTANCES(D)                                                  \
  TAVRO_COMBINER_KERNEL_BODIES(SoftLightFn, Tavro::DataStorage::internalFuncSoftLight) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SOFT_LIGHT_KERNEL, D)                                    \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SOFT_LIGHT_CLASS, D)                                     \
  TAVRO_COMBINER_NEW(DataProcessing_soft_light, D)
