#pragma once
// SSE2 kernels of the hard-light blend: the element loops' arithmetic
// (processing/blend/HardLight.h) sixteen elements at a time, four float
// lanes per register. Template arguments are the channel types of dst, x1,
// a1 (always x1's type), x2 and a2. Operands as for the loops: rows 64
// elements of the operand's own type apart, no alignment assumed. The width
// must be a multiple of 16 (the caller's gate sends other widths to the
// loops); a height below 1 writes nothing.
//
// Where the stored values differ from the loops, for the same block:
// 1. Integer results round to nearest with ties to even; the loops add 0.5
//    and truncate. In range they differ at k + 0.5 with k even and at
//    0.49999997 (kernel 0, loops 1). Negative and huge values from float
//    operands outside [0, 1] round to nearest as well.
// 2. The same rounding holds for a float x1 copied into an integer dst.
// 3. Where 2S equals as' exactly the kernel takes the screen half of the
//    rule (m - 2e), the loops the multiply half (2 * S * P).
// 4. The multiply half is P * 2S here, 2 * (S * P) in the loops: these
//    differ only when S * P is subnormal.
// 5. A NaN result alpha or composite stores the maximum (255, 65535, 1.0);
//    the loops store 0 or NaN.
// 6. An 8-bit result outside -32768..32767 saturates before its low byte is
//    taken; the loops keep the low byte of the unsaturated value.
// 7. A float zero result may keep a negative sign; the loops' additions of
//    +0.0 make it positive.
// Each group reads all its inputs before storing, so dst may be x1's memory.

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage::Simd {

// The entry a member's process calls. inverted is the operation's flag,
// which the hard-light family never sets: the kernel computes the plain form.
template <int T0, int T1, int T2, int T3, int T4>
void hardLight(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,
               const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2, float opacity);

// The kernel proper, with the column step (16 from the entry) after the
// extent.
template <int T0, int T1, int T2, int T3, int T4>
void hardLightRows(const int* extent, int step, bool inverted, Sample<T0>* dst,
                   const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2,
                   const Sample<T4>* a2, float opacity);

// Kernel tag of the hard-light family, for the blend frame that binds one.
struct HardLightFn {
    template <int T0, int T1, int T2, int T3, int T4>
    static void apply(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,
                      const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2,
                      float opacity)
    {
        hardLight<T0, T1, T2, T3, T4>(extent, inverted, dst, x1, a1, x2, a2, opacity);
    }
};

} // namespace Tavro::DataStorage::Simd
