#pragma once
// The Difference blend on the separable blend frame (CombinerFn.h), with
// SSE2 kernels: B = |cb - cs|. Created by the layer combiner's Difference
// mode, inverted for CMYK backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// ab as' |cb - cs| = max(A, B) - min(A, B) with A = as' P and B = ab S, so
// co = (S + P) - (m + m), m the smaller product. The loops take B where
// B < A, else A (A on a tie and for NaN); the kernels take A where A < B,
// else B.
struct internalFuncDifference {
  static float co(const Combiner::Pixel& p) {
    const float A = p.as * p.P;
    const float B = p.ab * p.S;
    const float m = B < A ? B : A;
    return (p.S + p.P) - (m + m);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_difference
    : public DataProcessing_combiner_fn<internalFuncDifference, Simd::DifferenceFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createDifference(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_DIFFERENCE_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(DifferenceFn, D, B, S, M)
#define TAVRO_DIFFERENCE_CLASS(D, B, S, M)                               \
  TAVRO_COMBINER_FRAME(internalFuncDifference, DifferenceFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_difference, D, B, S, M)
#define TAVRO_DIFFERENCE_INSTANCES(D)                                                    \
  TAVRO_COMBINER_KERNEL_BODIES(DifferenceFn, Tavro::DataStorage::internalFuncDifference) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DIFFERENCE_KERNEL, D)                                      \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DIFFERENCE_CLASS, D)                                       \
  TAVRO_COMBINER_NEW(DataProcessing_difference, D)
