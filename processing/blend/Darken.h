#pragma once
// The Darken blend: of the two colours, each weighted by the other layer's
// alpha, the smaller, on the separable blend frame (CombinerFn.h), with SSE2
// kernels. Created by the layer combiner's Darken mode, and by its Lighten
// mode over CMYK-only backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// T = t1 where t1 < t0, else t0, with t0 = as' P and t1 = ab S: ties and a
// NaN in either product give t0. The kernels take min(t0, t1) the other way
// round (t1 on ties and NaN).
struct internalFuncDarken {
  static float co(const Combiner::Pixel& p) {
    const float t0 = p.as * p.P;
    const float t1 = p.ab * p.S;
    return Combiner::wPlusT(p, t1 < t0 ? t1 : t0);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_darken
    : public DataProcessing_combiner_fn<internalFuncDarken, Simd::DarkenFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createDarken(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_DARKEN_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(DarkenFn, D, B, S, M)
#define TAVRO_DARKEN_CLASS(D, B, S, M)                           \
  TAVRO_COMBINER_FRAME(internalFuncDarken, DarkenFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_darken, D, B, S, M)
#define TAVRO_DARKEN_INSTANCES(D)                                                \
  TAVRO_COMBINER_KERNEL_BODIES(DarkenFn, Tavro::DataStorage::internalFuncDarken) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DARKEN_KERNEL, D)                                  \
  TAVRO_KERNEL_EACH_ABM(TAVRO_DARKEN_CLASS, D)                                   \
  TAVRO_COMBINER_NEW(DataProcessing_darken, D)
