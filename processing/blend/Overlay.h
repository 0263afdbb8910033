#pragma once
// The Overlay blend: multiply where the backdrop colour is at most one half,
// screen above it, on the separable blend frame (CombinerFn.h), with SSE2
// kernels. Created by the layer combiner's Overlay mode and the retouch
// brushes' contrast masks.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// T = 2SP while ab >= 2P, else ab as' - 2(as' - S)(ab - P). The kernels
// take the screen half where 2P == ab exactly (a float backdrop of 0.5).
struct internalFuncOverlay {
  static float co(const Combiner::Pixel& p) {
    return Combiner::wPlusT(p, Combiner::overlayTerm(p.ab, p.P, p.as, p.S, p.abas));
  }
};

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_overlay
    : public DataProcessing_combiner_fn<internalFuncOverlay, Simd::OverlayFn, T0, T1, T2, T3, T4> {};

// Types in operand order (dst, x1, a1, x2, a2); see createCombiner.
BaseDataProcessing::ptr_t createOverlay(int dst, int x1, int a1, int x2, int a2);

}  // namespace Tavro::DataStorage

#define TAVRO_OVERLAY_KERNEL(D, B, S, M) TAVRO_COMBINER_KERNEL(OverlayFn, D, B, S, M)
#define TAVRO_OVERLAY_CLASS(D, B, S, M)                            \
  TAVRO_COMBINER_FRAME(internalFuncOverlay, OverlayFn, D, B, S, M) \
  TAVRO_COMBINER_CLASS(DataProcessing_overlay, D, B, S, M)
#define TAVRO_OVERLAY_INSTANCES(D)                                                 \
  TAVRO_COMBINER_KERNEL_BODIES(OverlayFn, Tavro::DataStorage::internalFuncOverlay) \
  TAVRO_KERNEL_EACH_ABM(TAVRO_OVERLAY_KERNEL, D)                                   \
  TAVRO_KERNEL_EACH_ABM(TAVRO_OVERLAY_CLASS, D)                                    \
  TAVRO_COMBINER_NEW(DataProcessing_overlay, D)
