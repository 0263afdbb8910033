#pragma once
// The Screen blend on the separable blend frame (CombinerFn.h), with SSE2
// kernels. Created by the layer combiner's Screen mode, and by its Multiply
// mode over CMYK-only backdrops.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// co = (P + S) - P S: the union of the premultiplied colours, not W + T
// (equal in exact arithmetic, not in single precision). Both paths compute
// it alike.
struct internalFuncScreen {
  static float co(const Combiner::Pixel& p) {
    const float sum = p.P + p.S;
    return sum - (p.P * p.S);
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_screen
    : public DataProcessing_combiner_fn<internalFuncScreen, Simd::ScreenFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createScreen(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_SCREEN_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(ScreenFn, D, B, S, M)
#define TAVRO_SCREEN_CLASS(D, B, S, M)                           \
  TAVRO_COMBINER_FRAME(internalFuncScreen, ScreenFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_screen, D, B, S, M)
#define TAVRO_SCREEN_INSTANCES(D)                                                \
  TAVRO_COMBINER_KERNEL_BODIES(ScreenFn, Tavro::DataStorage::internalFuncScreen) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SCREEN_KERNEL, D)                                  \
  TAVRO_KERNEL_EACH_ABM(TAVRO_SCREEN_CLASS, D)                                   \
  TAVRO_COMBINER_NEW(DataProcessing_screen, D)
