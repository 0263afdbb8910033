#pragma once
// The Linear Light blend on the separable blend frame (CombinerFn.h), no
// kernels: B = cb + 2 cs - 1 limited to [0, 1]. Created by the layer
// combiner's Linear Light mode.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

struct internalFuncLinearLight {
  // t = ((cs + cs) + cb) - 1; strict limits, so 0 and 1 are t itself. A NaN
  // t is returned as it is.
  static float blend(float cb, float cs) {
    const float t = ((cs + cs) + cb) + (-1.0f);
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
  }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncLinearLight>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_linear_light
    : public DataProcessing_combiner_fn<internalFuncLinearLight, Simd::VoidFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createLinearLight(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_LINEAR_LIGHT_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncLinearLight, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_linear_light, D, B, S, M)
#define TAVRO_LINEAR_LIGHT_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_LINEAR_LIGHT_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_linear_light, D)
