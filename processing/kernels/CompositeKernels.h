#pragma once
// The three compositing families of the Normal blend. They share one frame
// (result alpha, transparent samples, saturation at full, the store) and
// differ only in where the source weight k of a sample comes from. Included
// only by the translation units that instantiate the members.

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"

namespace Tavro::DataStorage::Simd {
namespace Detail {

using Channel::convertSample;
using Channel::toUnit;

// One sample of the frame, given its source weight k. Every step is one
// rounded single-precision operation in exactly this grouping:
//   ar = (A + k) - (A * k)
//   co = ((1 - k) * (A * X1)) + (X2 * k)
//   v  = co < ar ? (co / ar) * MAX : MAX     (no * MAX for a float destination)
// A sample whose ar is zero (either sign) takes the backdrop colour converted
// to the destination type, and its source colour is not read.
template <int D, int B, int S>
inline Sample<D> compositeSample(Sample<B> x1, Sample<B> a1, const Sample<S>& x2, float k)
{
    const float A = toUnit<B>(a1);
    const float ar = (A + k) - (A * k);
    if (ar == 0.0f)
        return convertSample<D, B>(x1);
    const float X1 = toUnit<B>(x1);
    const float X2 = toUnit<S>(x2);
    const float co = ((1.0f - k) * (A * X1)) + (X2 * k);
    if constexpr (D == -3) {
        return co < ar ? co / ar : 1.0f;
    } else {
        // Saturation first: a colour sum that reaches the result alpha
        // stores exactly full, never a quotient rounded above it.
        const float v = co < ar ? (co / ar) * ChannelTraits<D>::kFullF : ChannelTraits<D>::kFullF;
        return Channel::roundEvenSaturated<D>(v);
    }
}

// Mode 2: k is the fraction of a2. Mode 0: that fraction times the opacity.
template <int D, int B, int S, int M, bool kWithOpacity>
inline void compositeMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                                const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2,
                                float opacity)
{
    walkRows(
        extent, step,
        [&](std::int64_t j) {
            float k = toUnit<M>(a2[j]);
            if constexpr (kWithOpacity)
                k = k * opacity;
            dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k);
        },
        [&] {
            dst += kTileRow;
            x1 += kTileRow;
            a1 += kTileRow;
            x2 += kTileRow;
            a2 += kTileRow;
        });
}

// Mode 1: one k for every sample; a2 is neither read nor advanced.
template <int D, int B, int S>
inline void compositeUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                                 const Sample<B>* a1, const Sample<S>* x2, float k)
{
    walkRows(
        extent, step, [&](std::int64_t j) { dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k); },
        [&] {
            dst += kTileRow;
            x1 += kTileRow;
            a1 += kTileRow;
            x2 += kTileRow;
        });
}

} // namespace Detail

// ---- Scalar reference ------------------------------------------------------

namespace Reference {

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                 const Sample<S>* x2, const Sample<M>* a2)
{
    Detail::compositeMaskedRows<D, B, S, M, false>(extent, Detail::kGroup, dst, x1, a1, x2, a2,
                                                   1.0f);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                  const Sample<S>* x2, const Sample<M>* a2, float k)
{
    Detail::compositeUniformRows<D, B, S>(extent, Detail::kGroup, dst, x1, a1, x2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1,
                        const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2,
                        float opacity)
{
    Detail::compositeMaskedRows<D, B, S, M, true>(extent, Detail::kGroup, dst, x1, a1, x2, a2,
                                                  opacity);
}

} // namespace Reference

// ---- Entries and row kernels ----------------------------------------------

template <int D, int B, int S, int M>
void blendMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                     const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2)
{
    Detail::compositeMaskedRows<D, B, S, M, false>(extent, step, dst, x1, a1, x2, a2, 1.0f);
}

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                 const Sample<S>* x2, const Sample<M>* a2)
{
    blendMaskedRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2);
}

template <int D, int B, int S, int M>
void blendUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                      const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2, float k)
{
    Detail::compositeUniformRows<D, B, S>(extent, step, dst, x1, a1, x2, k);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                  const Sample<S>* x2, const Sample<M>* a2, float k)
{
    blendUniformRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacityRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1,
                            const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2,
                            float opacity)
{
    Detail::compositeMaskedRows<D, B, S, M, true>(extent, step, dst, x1, a1, x2, a2, opacity);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1,
                        const Sample<B>* a1, const Sample<S>* x2, const Sample<M>* a2,
                        float opacity)
{
    blendMaskedOpacityRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, opacity);
}

} // namespace Tavro::DataStorage::Simd
