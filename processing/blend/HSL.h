#pragma once
// The precomputed-result blend on the separable blend frame (CombinerFn.h),
// five inputs, no kernels: B is read from x3, the float plane into which
// the layer combiner has computed a Darker Color, Lighter Color, Hue,
// Saturation, Color or Luminosity result for the channel. Runs under
// applyToPlanes5; never inverted by the layer combiner.

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage {

// B = x3 as stored: never complemented (an inverted run complements the
// colours and the result only) and never limited.
struct internalFuncHSL {
  static float co(const Combiner::Pixel& p) { return Combiner::wPlusT(p, (p.x3 * p.ab) * p.as); }
};

// T5, the type of x3, is always float.
template <int T0, int T1, int T2, int T3, int T4, int T5>
class DataProcessingHSL : public DataProcessing_combiner_fn<internalFuncHSL, Simd::VoidFn, T0, T1, T2, T3, T4, T5> {
  static_assert(T5 == kTypeF32, "the precomputed result is a float plane");
};

// The members by the frame's five types (what the factory dispatches on).
template <int T0, int T1, int T2, int T3, int T4>
using DataProcessingHSLMember = DataProcessingHSL<T0, T1, T2, T3, T4, kTypeF32>;

// Types in operand order (dst, x1, a1, x2, a2, x3). a1 not of x1's type,
// then x3 not float, are fatal ("Assert a1 channelType same as x1
// channelType\n", "Assert x3 channelType same as x1 channelType\n"); any
// other type outside -1..-3 gives null and the unsupported-type message
// with dst, x1 and x2. Opacity 1, not inverted.
BaseDataProcessing::ptr_t createHSL(int dst, int x1, int a1, int x2, int a2, int x3);

}  // namespace Tavro::DataStorage

#define TAVRO_HSL_CLASS(D, B, S, M)                                                                              \
  template class Tavro::DataStorage::DataProcessing_combiner_fn<Tavro::DataStorage::internalFuncHSL,             \
                                                                Tavro::DataStorage::Simd::VoidFn, D, B, B, S, M, \
                                                                Tavro::DataStorage::kTypeF32>;                   \
  template class Tavro::DataStorage::DataProcessingHSL<D, B, B, S, M, Tavro::DataStorage::kTypeF32>;
#define TAVRO_HSL_INSTANCES(D)              \
  TAVRO_KERNEL_EACH_ABM(TAVRO_HSL_CLASS, D) \
  TAVRO_COMBINER_NEW(DataProcessingHSLMember, D)
