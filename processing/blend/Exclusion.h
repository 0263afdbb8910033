#pragma once
// The Exclusion blend on the separable blend frame (CombinerFn.h), with SSE2
// kernels: B = cb + cs - 2 cb cs. Created by the layer combiner's Exclusion
// mode, inverted for CMYK backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// co = L + (M - D): L the parts outside each other, M = ab S + as' P and
// D = 2SP, the overlap ab as' B expanded. Kept in these three terms: the
// shorter P + S - 2PS rounds to other bytes. The loops form D as (S + S) P,
// the kernels as PS + PS; they differ only where PS is subnormal.
struct internalFuncExclusion {
  static float co(const Combiner::Pixel& p) {
    const float M = (p.ab * p.S) + (p.as * p.P);
    const float D = (p.S + p.S) * p.P;
    const float L = ((1.0f - p.ab) * p.S) + ((1.0f - p.as) * p.P);
    return L + (M - D);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_exclusion
    : public DataProcessing_combiner_fn<internalFuncExclusion, Simd::ExclusionFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createExclusion(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_EXCLUSION_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(ExclusionFn, D, B, S, M)
#define TAVRO_EXCLUSION_CLASS(D, B, S, M)                              \
  TAVRO_COMBINER_FRAME(internalFuncExclusion, ExclusionFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_exclusion, D, B, S, M)
#define TAVRO_EXCLUSION_INSTANCES(D)                                                   \
  TAVRO_COMBINER_KERNEL_BODIES(ExclusionFn, Tavro::DataStorage::internalFuncExclusion) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_EXCLUSION_KERNEL, D)                                     \
  TAVRO_KERNEL_EACH_ABM(TAVRO_EXCLUSION_CLASS, D)                                      \
  TAVRO_COMBINER_NEW(DataProcessing_exclusion, D)
