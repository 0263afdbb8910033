#pragma once
// SSE2 kernels of the hard-light blend: the separable blend frame's kernels
// (CombinerKernels.h) with the hard-light term, sixteen elements at a time.
// Template arguments are the channel types of dst, x1, a1 (always x1's
// type), x2 and a2. Operands as for the loops (processing/blend/HardLight.h):
// rows 64 elements of the operand's own type apart, no alignment assumed.
// The width must be a multiple of 16; a height below 1 writes nothing.
//
// Where the stored values differ from the loops, for the same block:
// 1. Integer results round to nearest with ties to even; the loops add 0.5
//    and truncate. They differ at k + 0.5 with k even and at 0.49999997
//    (kernel 0, loops 1). Both saturate to 0..full.
// 2. The same rounding holds for a float x1 copied into an integer dst.
// 3. Where 2S equals as' exactly the kernel takes the screen half of the
//    rule (m - 2e), the loops the multiply half (2 * S * P).
// 4. The multiply half is P * 2S here, 2 * (S * P) in the loops: these
//    differ only when S * P is subnormal.
// 5. A NaN result alpha or composite stores the maximum (255, 65535, 1.0);
//    the loops store 0 or NaN.
// 6. A float zero result may keep a negative sign; the loops store +0.0.
// Each group reads all its inputs before storing, so dst may be x1's memory.

#include "processing/ChannelTraits.h"
#include "processing/kernels/CombinerKernels.h"

namespace Tavro::DataStorage::Simd {

// The entry a member's process calls (HardLightFn::apply).
template <int T0, int T1, int T2, int T3, int T4>
void hardLight(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T2>* a1,
               const Sample<T3>* x2, const Sample<T4>* a2, float opacity);

// The kernel proper, with the column step (16 from the entry) after the
// extent.
template <int T0, int T1, int T2, int T3, int T4>
void hardLightRows(const int* extent, int step, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,
                   const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2, float opacity);

}  // namespace Tavro::DataStorage::Simd
