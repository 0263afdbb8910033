/*
 * Forwards the hard-light entry points to the shared blend frame, so that they hold no pixel
 * arithmetic of their own. hardLightLoops runs the scalar loops, and blendHardLight chooses per
 * block between those and the SSE2 kernel. The two Simd entries go straight to the kernel with no
 * test of the width. The macro at the end instantiates all four for one combination of types, with
 * the backdrop's type used for its alpha too.
 */
#pragma once
// Bodies of the hard-light blend's direct entries (HardLight.h,
// HardLightKernels.h): forwarders to the separable blend frame. Included
// only by the hard-light translation units.

#include "processing/blend/CombinerFnImpl.h"
#include "processing/blend/HardLight.h"
#include "processing/blend/HardLightOp.h"
#include "processing/kernels/HardLightKernels.h"

namespace Tavro::DataStorage {

template <int T0, int T1, int T2, int T3, int T4>
void hardLightLoops(const int* extent, float opacity, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T2>* a1,
                    const Sample<T3>* x2, const Sample<T4>* a2) {
  // T2 is not passed on: scalarLoops reads a1 as Sample<T1>, so this compiles only where both
  // types share one sample type. The false means not inverted, and an opacity of exactly 1 selects
  // the loop that skips the multiplication.
  Combiner::scalarLoops<internalFuncHardLight, T0, T1, T3, T4>(extent, false, opacity, dst, x1, a1, x2, a2);
}

template <int T0, int T1, int T2, int T3, int T4>
void blendHardLight(const int* extent, bool vectorUnit, float opacity, Sample<T0>* dst, const Sample<T1>* x1,
                    const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2) {
  const int width = extent[0];
  // Widths 16, 48 and 64 take the kernel, while 8 and 24 take the loops. 0 and -16 also pass the
  // mask, so the lower bound is what sends them to the loops, which return without writing.
  if (vectorUnit && width >= 2 && (width & 15) == 0)
    Simd::HardLightFn::apply<T0, T1, T2, T3, T4>(extent, false, dst, x1, a1, x2, a2, opacity);
  else
    hardLightLoops<T0, T1, T2, T3, T4>(extent, opacity, dst, x1, a1, x2, a2);
}

namespace Simd {

// Unlike blendHardLight, this lets the caller choose inversion and does not fall back to the
// loops, so the caller must bring a width the kernel accepts. Opacity comes last here but right
// after extent in hardLightLoops.
template <int T0, int T1, int T2, int T3, int T4>
void hardLight(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T2>* a1,
               const Sample<T3>* x2, const Sample<T4>* a2, float opacity) {
  HardLightFn::apply<T0, T1, T2, T3, T4>(extent, inverted, dst, x1, a1, x2, a2, opacity);
}

template <int T0, int T1, int T2, int T3, int T4>
void hardLightRows(const int* extent, int step, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,
                   const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2, float opacity) {
  // step and inverted are neighbours, and int and bool convert silently, so swapping them would
  // still compile.
  HardLightFn::applyStep<T0, T1, T2, T3, T4>(extent, step, inverted, dst, x1, a1, x2, a2, opacity);
}

}  // namespace Simd
}  // namespace Tavro::DataStorage

// Instantiates the four entries of one member; used with TAVRO_KERNEL_EACH_ABM.
#define TAVRO_HARD_LIGHT_ENTRIES(D, B, S, M)                                                         \
  template void Tavro::DataStorage::hardLightLoops<D, B, B, S, M>(                                   \
      const int*, float, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*,       \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                    \
      const Tavro::DataStorage::Sample<M>*);                                                         \
  template void Tavro::DataStorage::blendHardLight<D, B, B, S, M>(                                   \
      const int*, bool, float, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*, \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                    \
      const Tavro::DataStorage::Sample<M>*);                                                         \
  template void Tavro::DataStorage::Simd::hardLight<D, B, B, S, M>(                                  \
      const int*, bool, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*,        \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                    \
      const Tavro::DataStorage::Sample<M>*, float);                                                  \
  template void Tavro::DataStorage::Simd::hardLightRows<D, B, B, S, M>(                              \
      const int*, int, bool, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*,   \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                    \
      const Tavro::DataStorage::Sample<M>*, float);
