#pragma once
// The Linear Burn blend on the separable blend frame (CombinerFn.h), no
// kernels: B = cb + cs - 1 limited to [0, 1]. Created by the layer
// combiner's Linear Burn mode, inverted for CMYK backdrops (its Lab a and b
// channels take DataProcessing_plus_ab).

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

namespace Combiner {

// The rule that linear burn and a/b plus share: t = (cb + cs) + C, then 0
// below 0 and 1 above 1 (strict limits), a NaN t as it is.
inline float offsetSum(float cb, float cs, float C) {
  const float t = (cb + cs) + C;
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

}  // namespace Combiner

struct internalFuncLinearBurn {
  static constexpr float kOffset = -1.0f;
  static float blend(float cb, float cs) { return Combiner::offsetSum(cb, cs, kOffset); }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncLinearBurn>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_linear_burn
    : public DataProcessing_combiner_fn<internalFuncLinearBurn, Simd::VoidFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createLinearBurn(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_LINEAR_BURN_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncLinearBurn, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_linear_burn, D, B, S, M)
#define TAVRO_LINEAR_BURN_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_LINEAR_BURN_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_linear_burn, D)
