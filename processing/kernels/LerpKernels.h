#pragma once
// The three interpolation families: one formula each (the per-sample
// functors below), run by the shared row walk. Included only by the
// translation units that instantiate the members.

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"
#include "processing/kernels/SampleForms.h"

namespace Tavro::DataStorage::Simd {
namespace Detail {

using Channel::convertSample;

// lerpMasked: every operand to the colours' precision, the lerp there, the
// result to the destination type.
template <int D, int A, int B, int M>
struct LerpMaskedSample {
    static constexpr int P = colourPrecision(A, B);
    Sample<D> operator()(Sample<A> a, Sample<B> b, Sample<M> m) const
    {
        return convertSample<D, P>(Forms::lerp<P>(convertSample<P, A>(a), convertSample<P, B>(b),
                                                  convertSample<P, M>(m)));
    }
};

// lerpUniform: the weight W is formed once per call from the weight form
// (type code W of the form) and then used like a masked weight.
template <int D, int A, int B>
struct LerpUniformSample {
    static constexpr int P = colourPrecision(A, B);
    Sample<P> weight;
    Sample<D> operator()(Sample<A> a, Sample<B> b) const
    {
        return convertSample<D, P>(
            Forms::lerp<P>(convertSample<P, A>(a), convertSample<P, B>(b), weight));
    }
};

template <int D, int A, int B, int W>
inline LerpUniformSample<D, A, B> uniformWeight(Sample<W> w)
{
    constexpr int P = colourPrecision(A, B);
    static_assert(!(P == -2 && W != -2), "16-bit colours take only the 16-bit weight form");
    static_assert(!(P == -1 && W == -3), "8-bit colours take no float weight form");
    return LerpUniformSample<D, A, B>{convertSample<P, W>(w)};
}

// lerpMaskedOpacity: the weight is m in the working precision scaled by the
// opacity of that precision, then the lerp of that precision.
template <int D, int A, int B, int M>
struct LerpMaskedOpacitySample {
    static constexpr int P = workingPrecision(A, B, M);
    OpacityArg<A, B, M> opacity;
    Sample<D> operator()(Sample<A> a, Sample<B> b, Sample<M> m) const
    {
        const Sample<P> aw = convertSample<P, A>(a);
        const Sample<P> bw = convertSample<P, B>(b);
        const Sample<P> mw = convertSample<P, M>(m);
        Sample<P> w;
        if constexpr (P == -1)
            w = Forms::opacityWeight8(mw, static_cast<std::uint32_t>(opacity) & 0xFFu);
        else if constexpr (P == -2)
            w = Forms::opacityWeight16(mw, static_cast<std::uint32_t>(opacity) & 0xFFFFu);
        else
            w = mw * opacity;
        return convertSample<D, P>(Forms::lerp<P>(aw, bw, w));
    }
};

template <class Op, class TD, class TA, class TB>
inline void referenceRows2(const int* extent, int step, const Op& op, TD* dst, const TA* a,
                           const TB* b)
{
    walkRows(
        extent, step, [&](std::int64_t j) { dst[j] = op(a[j], b[j]); },
        [&] {
            dst += kTileRow;
            a += kTileRow;
            b += kTileRow;
        });
}

template <class Op, class TD, class TA, class TB, class TM>
inline void referenceRows3(const int* extent, int step, const Op& op, TD* dst, const TA* a,
                           const TB* b, const TM* m)
{
    walkRows(
        extent, step, [&](std::int64_t j) { dst[j] = op(a[j], b[j], m[j]); },
        [&] {
            dst += kTileRow;
            a += kTileRow;
            b += kTileRow;
            m += kTileRow;
        });
}

} // namespace Detail

// ---- Scalar reference ------------------------------------------------------

namespace Reference {

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                const Sample<M>* m)
{
    Detail::referenceRows3(extent, Detail::kGroup, Detail::LerpMaskedSample<D, A, B, M>{}, dst,
                           a, b, m);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -1>(w), dst, a,
                           b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -2>(w), dst, a,
                           b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -3>(w), dst, a,
                           b);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst,
                       const Sample<A>* a, const Sample<B>* b, const Sample<M>* m)
{
    Detail::referenceRows3(extent, Detail::kGroup,
                           Detail::LerpMaskedOpacitySample<D, A, B, M>{opacity}, dst, a, b, m);
}

} // namespace Reference

// ---- Entries and row kernels ----------------------------------------------

template <int D, int A, int B, int M>
void lerpMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<A>* a,
                    const Sample<B>* b, const Sample<M>* m)
{
    Detail::referenceRows3(extent, step, Detail::LerpMaskedSample<D, A, B, M>{}, dst, a, b, m);
}

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                const Sample<M>* m)
{
    lerpMaskedRows<D, A, B, M>(extent, Detail::kGroup, dst, a, b, m);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint8_t w, Sample<D>* dst,
                     const Sample<A>* a, const Sample<B>* b)
{
    Detail::referenceRows2(extent, step, Detail::uniformWeight<D, A, B, -1>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint16_t w, Sample<D>* dst,
                     const Sample<A>* a, const Sample<B>* b)
{
    Detail::referenceRows2(extent, step, Detail::uniformWeight<D, A, B, -2>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, float w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b)
{
    Detail::referenceRows2(extent, step, Detail::uniformWeight<D, A, B, -3>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a,
                 const Sample<B>* b)
{
    lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacityRows(const int* extent, int step, OpacityArg<A, B, M> opacity,
                           Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                           const Sample<M>* m)
{
    Detail::referenceRows3(extent, step, Detail::LerpMaskedOpacitySample<D, A, B, M>{opacity},
                           dst, a, b, m);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst,
                       const Sample<A>* a, const Sample<B>* b, const Sample<M>* m)
{
    lerpMaskedOpacityRows<D, A, B, M>(extent, Detail::kGroup, opacity, dst, a, b, m);
}

} // namespace Tavro::DataStorage::Simd
