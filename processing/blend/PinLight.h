#pragma once
// The Pin Light blend on the separable blend frame (CombinerFn.h), no
// kernels: a source colour in the dark half limits the backdrop from above
// by twice itself, one in the light half from below by twice itself minus
// one. Created by the layer combiner's Pin Light mode.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

struct internalFuncPinLight {
  // cs > 0.5: max(2cs - 1, cb); else (0.5 and NaN too) min(2cs, cb); then
  // limited to [0, 1]. A NaN passes the limits unchanged.
  static float blend(float cb, float cs) {
    float b;
    if (cs > 0.5f) {
      const float h = cs - 0.5f;
      const float d = h + h;
      b = d > cb ? d : cb;
    } else {
      const float d = cs + cs;
      b = d < cb ? d : cb;
    }
    const float m = 1.0f < b ? 1.0f : b;
    return b < 0.0f ? 0.0f : m;
  }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncPinLight>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_pin_light
    : public DataProcessing_combiner_fn<internalFuncPinLight, Simd::VoidFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createPinLight(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_PIN_LIGHT_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncPinLight, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_pin_light, D, B, S, M)
#define TAVRO_PIN_LIGHT_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_PIN_LIGHT_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_pin_light, D)
