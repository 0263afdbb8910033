/*
 * Runs the hard-light blend over one tile of up to 64 elements per row, one template instance for
 * each set of channel types. blendHardLight is the entry: it picks the vector kernel or
 * hardLightLoops from the tile width and the caller's vectorUnit flag. hardLightLoops then picks
 * the unit or general opacity form once per tile, and loops applies internalFuncHardLight to each
 * element.
 */
#pragma once
// Bodies of the hard-light element loops; included only by the translation
// units that instantiate the members (one per destination type).

#include "processing/blend/HardLight.h"
#include "processing/blend/HardLightMath.h"
#include "processing/kernels/HardLightKernels.h"
#include "processing/kernels/KernelInstances.h"

namespace Tavro::DataStorage {
namespace HardLightDetail {

// Distance between row starts in elements, not bytes, and the same for all five planes whatever
// their sample types.
constexpr int kTileRow = 64;

template <int T0, int T1, int T3, int T4, bool kUnit>
void loops(int width, int height, float opacity, Sample<T0>* dst, const Sample<T1>* x1,
           const Sample<T1>* a1, const Sample<T3>* x2, const Sample<T4>* a2)
{
    for (int y = 0; y < height; ++y) {
        // The source colour goes in as a pointer because apply leaves it unread where the result
        // alpha is zero.
        for (int x = 0; x < width; ++x)
            dst[x] = internalFuncHardLight::apply<T0, T1, T3, T4, kUnit>(x1[x], a1[x], x2 + x,
                                                                          a2[x], opacity);
        // The step ignores width: at width 16 the remaining 48 elements of each row are skipped
        // and stay untouched in dst.
        dst += kTileRow;
        x1 += kTileRow;
        a1 += kTileRow;
        x2 += kTileRow;
        a2 += kTileRow;
    }
}

} // namespace HardLightDetail

template <int T0, int T1, int T2, int T3, int T4>
void hardLightLoops(const int* extent, float opacity, Sample<T0>* dst, const Sample<T1>* x1,
                    const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2)
{
    static_assert(T1 == T2, "the backdrop alpha has the backdrop colour's type");
    const int width = extent[0];
    const int height = extent[1];
    if (height <= 0 || width <= 0)
        return;
    // A NaN opacity takes the general loop.
    if (opacity == 1.0f)
        HardLightDetail::loops<T0, T1, T3, T4, true>(width, height, opacity, dst, x1, a1, x2, a2);
    else
        HardLightDetail::loops<T0, T1, T3, T4, false>(width, height, opacity, dst, x1, a1, x2, a2);
}

template <int T0, int T1, int T2, int T3, int T4>
void blendHardLight(const int* extent, bool vectorUnit, float opacity, Sample<T0>* dst,
                    const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2,
                    const Sample<T4>* a2)
{
    const int width = extent[0];
    // Only widths that are positive multiples of 16 reach the kernel: 48 passes, while 40 leaves 8
    // in the low four bits and takes the loops for the whole tile.
    if (vectorUnit && width >= 2 && (width & 15) == 0) {
        // The family never sets the inversion flag.
        Simd::hardLight<T0, T1, T2, T3, T4>(extent, false, dst, x1, a1, x2, a2, opacity);
        return;
    }
    hardLightLoops<T0, T1, T2, T3, T4>(extent, opacity, dst, x1, a1, x2, a2);
}

} // namespace Tavro::DataStorage

// Instantiates one member of the loops; used with TAVRO_KERNEL_EACH_ABM.
#define TAVRO_HARD_LIGHT_LOOPS(D, B, S, M)                                                         \
    template void hardLightLoops<D, B, B, S, M>(const int*, float, Sample<D>*, const Sample<B>*,   \
                                                const Sample<B>*, const Sample<S>*,                 \
                                                const Sample<M>*);                                  \
    template void blendHardLight<D, B, B, S, M>(const int*, bool, float, Sample<D>*,               \
                                                const Sample<B>*, const Sample<B>*,                 \
                                                const Sample<S>*, const Sample<M>*);
