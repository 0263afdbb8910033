#pragma once
// The Linear Dodge blend (plus) on the separable blend frame (CombinerFn.h),
// with SSE2 kernels: B = cb + cs limited to [0, 1]. Created by the layer
// combiner's Linear Dodge mode, inverted for CMYK backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// s = cs + cb; 0 below 0, 1 above 1 (strict), NaN as it is. The kernels
// leave out the lower limit, which only a negative float sum reaches.
struct internalFuncPlus {
  static float blend(float cb, float cs) {
    const float s = cs + cb;
    if (s < 0.0f) return 0.0f;
    if (1.0f < s) return 1.0f;
    return s;
  }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncPlus>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_plus : public DataProcessing_combiner_fn<internalFuncPlus, Simd::PlusFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createPlus(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_PLUS_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(PlusFn, D, B, S, M)
#define TAVRO_PLUS_CLASS(D, B, S, M)                         \
  TAVRO_COMBINER_FRAME(internalFuncPlus, PlusFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_plus, D, B, S, M)
#define TAVRO_PLUS_INSTANCES(D)                                              \
  TAVRO_COMBINER_KERNEL_BODIES(PlusFn, Tavro::DataStorage::internalFuncPlus) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_PLUS_KERNEL, D)                                \
  TAVRO_KERNEL_EACH_ABM(TAVRO_PLUS_CLASS, D)                                 \
  TAVRO_COMBINER_NEW(DataProcessing_plus, D)
