#pragma once
// The Subtract blend on the separable blend frame (CombinerFn.h), with SSE2
// kernels: B = cb - cs where the source is below the backdrop, else 0.
// Created by the layer combiner's Subtract mode, inverted for CMYK
// backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// Strict cs < cb on the colours as read (complemented when inverted); NaN
// gives 0.
struct internalFuncSubtract {
  static float blend(float cb, float cs) { return cs < cb ? cb - cs : 0.0f; }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncSubtract>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_subtract
    : public DataProcessing_combiner_fn<internalFuncSubtract, Simd::SubtractFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createSubtract(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_SUBTRACT_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(SubtractFn, D, B, S, M)
#define TAVRO_SUBTRACT_CLASS(D, B, S, M)                             \
  TAVRO_COMBINER_FRAME(internalFuncSubtract, SubtractFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_subtract, D, B, S, M)
#define TAVRO_SUBTRACT_INSTANCES(D)                                                  \
  TAVRO_COMBINER_KERNEL_BODIES(SubtractFn, Tavro::DataStorage::internalFuncSubtract) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SUBTRACT_KERNEL, D)                                    \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SUBTRACT_CLASS, D)                                     \
  TAVRO_COMBINER_NEW(DataProcessing_subtract, D)
