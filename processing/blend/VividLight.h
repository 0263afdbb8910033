#pragma once
// The Vivid Light blend on the separable blend frame (CombinerFn.h), no
// kernels: a source colour in the dark half burns the backdrop by twice
// itself, one in the light half dodges it by twice itself minus one.
// Created by the layer combiner's Vivid Light mode.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

struct internalFuncVividLight {
  // Ordered tests in this order; the divisions are never by zero (the dodge
  // half runs for 0.5 < cs < 1 only, the burn half for cs > 0 or NaN).
  // Every B of non-NaN operands lies in [0, 1].
  static float blend(float cb, float cs) {
    if (cs >= 1.0f) return 1.0f;
    if (cs <= 0.0f) return 0.0f;
    float u;
    if (cs > 0.5f) {
      const float h = cs + (-0.5f);
      const float q = cb / (1.0f - (h + h));
      u = q > 1.0f ? 1.0f : q;
    } else {
      const float q = (1.0f - cb) / (cs + cs);
      u = q > 1.0f ? 0.0f : 1.0f - q;
    }
    if (u < 0.0f) return 0.0f;
    if (u > 1.0f) return 1.0f;
    return u;
  }
  static float co(const Combiner::Pixel& p) { return Combiner::BModeTerm<internalFuncVividLight>::co(p); }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_vivid_light
    : public DataProcessing_combiner_fn<internalFuncVividLight, Simd::VoidFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createVividLight(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_VIVID_LIGHT_CLASS(D, B, S, M)                        \
  TAVRO_COMBINER_FRAME(internalFuncVividLight, VoidFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_vivid_light, D, B, S, M)
#define TAVRO_VIVID_LIGHT_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_VIVID_LIGHT_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessing_vivid_light, D)
