#pragma once
// The Color Dodge blend on the separable blend frame (CombinerFn.h), with
// SSE2 kernels: the backdrop brightened by the source, B = min(1, cb / (1 -
// cs)). Created by the layer combiner's Color Dodge mode, and by its Color
// Burn mode over CMYK-only backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// The first case that holds: as' > S (cs below 1 after rounding): T = (ab
// as') B, B = d limited to 1 from above, d = cb / (1 - cs), whose divisor is
// never 0 here; P != 0 (NaN included): T = ab as' (B = 1); else (a zero
// premultiplied backdrop) co = (1 - ab) S alone. The kernels test P == 0
// first, so they part only where ab cb underflows to 0, and take a NaN d as
// B = 1.
struct internalFuncColorDodge {
  static float co(const Combiner::Pixel& p) {
    if (p.as > p.S) {
      const float d = p.cb / (1.0f - p.cs);
      const float b = 1.0f < d ? 1.0f : d;
      return Combiner::wPlusT(p, p.abas * b);
    }
    if (!(p.P == 0.0f)) {
      const float w = (p.S * (1.0f - p.ab)) + (p.P * (1.0f - p.as));
      return p.abas + w;
    }
    return (1.0f - p.ab) * p.S;
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_color_dodge
    : public DataProcessing_combiner_fn<internalFuncColorDodge, Simd::ColorDodgeFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createColorDodge(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_COLOR_DODGE_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(ColorDodgeFn, D, B, S, M)
#define TAVRO_COLOR_DODGE_CLASS(D, B, S, M)                              \
  TAVRO_COMBINER_FRAME(internalFuncColorDodge, ColorDodgeFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_color_dodge, D, B, S, M)
#define TAVRO_COLOR_DODGE_INSTANCES(D)                                                   \
  TAVRO_COMBINER_KERNEL_BODIES(ColorDodgeFn, Tavro::DataStorage::internalFuncColorDodge) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_COLOR_DODGE_KERNEL, D)                                     \
  TAVRO_KERNEL_EACH_ABM(TAVRO_COLOR_DODGE_CLASS, D)                                      \
  TAVRO_COMBINER_NEW(DataProcessing_color_dodge, D)
