#pragma once
// The Color Burn blend on the separable blend frame (CombinerFn.h), with
// SSE2 kernels: the backdrop darkened by the source, B = 1 - min(1, (1 -
// cb) / cs). Created by the layer combiner's Color Burn mode, and by its
// Color Dodge mode over CMYK-only backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// S != 0 (NaN included): q = (1 - cb) / cs (the divisor is cs, not S), m =
// q limited to 1 from above, co = (W + ab as') - m ab as'. S == 0: co = (1 -
// as') P, plus ab as' where P == ab (cb = 1, tested on the product, or ab =
// 0). The kernels take a NaN q as m = 1.
struct internalFuncColorBurn {
  static float co(const Combiner::Pixel& p) {
    if (p.S == 0.0f) {
      const float c = (1.0f - p.as) * p.P;
      return p.P == p.ab ? c + p.abas : c;
    }
    const float q = (1.0f - p.cb) / p.cs;
    const float m = 1.0f < q ? 1.0f : q;
    const float w = (p.S * (1.0f - p.ab)) + (p.P * (1.0f - p.as));
    return (w + p.abas) - (m * p.abas);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_color_burn
    : public DataProcessing_combiner_fn<internalFuncColorBurn, Simd::ColorBurnFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createColorBurn(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_COLOR_BURN_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(ColorBurnFn, D, B, S, M)
#define TAVRO_COLOR_BURN_CLASS(D, B, S, M)                             \
  TAVRO_COMBINER_FRAME(internalFuncColorBurn, ColorBurnFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_color_burn, D, B, S, M)
#define TAVRO_COLOR_BURN_INSTANCES(D)                                                  \
  TAVRO_COMBINER_KERNEL_BODIES(ColorBurnFn, Tavro::DataStorage::internalFuncColorBurn) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_COLOR_BURN_KERNEL, D)                                    \
  TAVRO_KERNEL_EACH_ABM(TAVRO_COLOR_BURN_CLASS, D)                                     \
  TAVRO_COMBINER_NEW(DataProcessing_color_burn, D)
