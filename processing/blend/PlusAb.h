#pragma once
// The a/b plus blend on the separable blend frame (CombinerFn.h), no
// kernels: B = cb + cs - 1/2 limited to [0, 1]. The layer combiner runs it
// on the Lab a and b channels under Darken, Multiply, Color Burn, Linear
// Burn, Lighten, Screen, Color Dodge and Linear Dodge; never inverted.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/blend/LinearBurn.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

struct internalFuncPlusAb {
  static constexpr float kOffset = -0.5f;
  static float blend(float cb, float cs) { return Combiner::offsetSum(cb, cs, kOffset); }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncPlusAb>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_plus_ab : public DataProcessing_combiner_fn<internalFuncPlusAb, Simd::VoidFn, T0, T1, T2, T3, T4> {
};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createPlusAb(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_PLUS_AB_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncPlusAb, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_plus_ab, D, B, S, M)
#define TAVRO_PLUS_AB_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_PLUS_AB_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_plus_ab, D)
