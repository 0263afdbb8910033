#pragma once
// Kernel tags of the separable blend frame (processing/blend/CombinerFn.h):
// each names the vector kernels of one mode, one per combination of the
// channel types of dst, x1, a1 (always x1's type), x2 and a2. VoidFn names
// none: its families always run the frame's scalar loops.
//
// A kernel composites the extent sixteen pixels at a time with the frame's
// arithmetic and writes the same samples as the scalar loops except:
// - integer results round half to even (the loops add 0.5 and truncate), so
//   they differ at k + 0.5 with k even and at 0.49999997;
// - a NaN composite or result alpha gives the maximum (the loops: 0 or NaN);
// - a float zero quotient keeps its sign (the loops store +0.0);
// - a pixel exactly on a branch threshold of the mode term takes the other
//   branch (the mode's term says where that can show).
// Both paths saturate integer results to 0..full. The width must be a
// multiple of 16 (the frame's gate sends other widths to the loops); a
// height below 1 writes nothing. Each group reads its inputs before it
// stores, so dst may be the memory of an input of its type.

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage::Simd {

// Declares a tag's entry (apply) and its row kernel with the column step
// (applyStep, always 16 from the entry).
#define TAVRO_COMBINER_KERNEL_TAG(Name)                                                                              \
  struct Name {                                                                                                      \
    static constexpr bool kHasKernel = true;                                                                         \
    static constexpr const char* kLanesName = "pixel kernels: blend " #Name;                                         \
    template <int T0, int T1, int T2, int T3, int T4>                                                                \
    static void apply(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T2>* a1, \
                      const Sample<T3>* x2, const Sample<T4>* a2, float opacity);                                    \
    template <int T0, int T1, int T2, int T3, int T4>                                                                \
    static void applyStep(const int* extent, int step, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,         \
                          const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2, float opacity);          \
  };

TAVRO_COMBINER_KERNEL_TAG(PlusFn)
TAVRO_COMBINER_KERNEL_TAG(SubtractFn)
TAVRO_COMBINER_KERNEL_TAG(DivideFn)
TAVRO_COMBINER_KERNEL_TAG(DifferenceFn)
TAVRO_COMBINER_KERNEL_TAG(ExclusionFn)
TAVRO_COMBINER_KERNEL_TAG(OverlayFn)
TAVRO_COMBINER_KERNEL_TAG(SoftLightFn)
TAVRO_COMBINER_KERNEL_TAG(HardLightFn)
TAVRO_COMBINER_KERNEL_TAG(LightenFn)
TAVRO_COMBINER_KERNEL_TAG(DarkenFn)
TAVRO_COMBINER_KERNEL_TAG(ScreenFn)
TAVRO_COMBINER_KERNEL_TAG(MultiplyFn)
TAVRO_COMBINER_KERNEL_TAG(ColorDodgeFn)
TAVRO_COMBINER_KERNEL_TAG(ColorBurnFn)

#undef TAVRO_COMBINER_KERNEL_TAG

// No kernel: the frame never hands an extent over.
struct VoidFn {
  static constexpr bool kHasKernel = false;
};

}  // namespace Tavro::DataStorage::Simd
