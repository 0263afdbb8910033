#pragma once
// The Divide blend on the separable blend frame (CombinerFn.h), with SSE2
// kernels: B = cb / cs, 1 where the backdrop reaches the source. Created by
// the layer combiner's Divide mode, inverted for CMYK backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// B = 1 where cb >= cs (so cs = 0 never divides), else cb / cs; a NaN
// colour fails the test and divides. The kernels divide in every lane and
// take 1 wherever cb < cs fails, NaN included.
struct internalFuncDivide {
  static float blend(float cb, float cs) { return cb >= cs ? 1.0f : cb / cs; }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncDivide>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_divide
    : public DataProcessing_combiner_fn<internalFuncDivide, Simd::DivideFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createDivide(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_DIVIDE_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(DivideFn, D, B, S, M)
#define TAVRO_DIVIDE_CLASS(D, B, S, M)                           \
  TAVRO_COMBINER_FRAME(internalFuncDivide, DivideFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_divide, D, B, S, M)
#define TAVRO_DIVIDE_INSTANCES(D)                                                \
  TAVRO_COMBINER_KERNEL_BODIES(DivideFn, Tavro::DataStorage::internalFuncDivide) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DIVIDE_KERNEL, D)                                  \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DIVIDE_CLASS, D)                                   \
  TAVRO_COMBINER_NEW(DataProcessing_divide, D)
