#pragma once
// The Hard Mix blend on the separable blend frame (CombinerFn.h), no
// kernels: B is 1 where the source colour is not zero and reaches the
// backdrop's complement, else 0. Created by the layer combiner's Hard Mix
// mode.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

struct internalFuncHardMix {
  // 1 - cb <= cs as written (not cb + cs >= 1, which rounds differently);
  // cs == 0 (either sign) and NaN give 0.
  static float blend(float cb, float cs) {
    const float t = 1.0f - cb;
    return (t <= cs && cs != 0.0f) ? 1.0f : 0.0f;
  }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncHardMix>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_hard_mix
    : public DataProcessing_combiner_fn<internalFuncHardMix, Simd::VoidFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createHardMix(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_HARD_MIX_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncHardMix, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_hard_mix, D, B, S, M)
#define TAVRO_HARD_MIX_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_MIX_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_hard_mix, D)
