#pragma once
// The Multiply blend of two layers on the separable blend frame
// (CombinerFn.h), with SSE2 kernels; not the alpha multiply of
// processing/ops/Multiply.h. Created by the layer combiner's Multiply mode,
// and by its Screen mode over CMYK-only backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// T = S P, the product of the premultiplied colours. Both paths compute it
// alike.
struct internalFuncMultiply {
  static float co(const Combiner::Pixel& p) { return Combiner::wPlusT(p, p.S * p.P); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_multiply
    : public DataProcessing_combiner_fn<internalFuncMultiply, Simd::MultiplyFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createMultiply(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_MULTIPLY_BLEND_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(MultiplyFn, D, B, S, M)
#define TAVRO_MULTIPLY_BLEND_CLASS(D, B, S, M)                       \
  TAVRO_COMBINER_FRAME(internalFuncMultiply, MultiplyFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_multiply, D, B, S, M)
#define TAVRO_MULTIPLY_BLEND_INSTANCES(D)                                            \
  TAVRO_COMBINER_KERNEL_BODIES(MultiplyFn, Tavro::DataStorage::internalFuncMultiply) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_MULTIPLY_BLEND_KERNEL, D)                              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_MULTIPLY_BLEND_CLASS, D)                               \
  TAVRO_COMBINER_NEW(DataProcessing_multiply, D)
