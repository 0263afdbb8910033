#pragma once
// The hard-light formula of one element in the element loops' form, and the
// float-to-sample stores both hard-light paths share with it. The rules of
// this family are not those of ChannelTraits' saturating conversions: an
// out-of-range value keeps the low bits of its truncated 32-bit integer.

#include "processing/ChannelTraits.h"

#include <cstdint>

namespace Tavro::DataStorage {
namespace HardLightDetail {

// What the processor's truncating float-to-int32 conversion gives: NaN and
// everything outside the signed 32-bit range become INT32_MIN, whose low
// bits are zero. A plain cast would be undefined there.
inline std::int32_t truncateToInt32(float v)
{
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return static_cast<std::int32_t>(v);
    return INT32_MIN;
}

// The loops' rounding of a scaled value: one half added in single
// precision, truncated toward zero, low 8 or 16 bits kept.
template <int T>
inline Sample<T> storeHalfUp(float scaled)
{
    static_assert(!ChannelTraits<T>::kIsFloat, "integer channel types only");
    const float t = scaled + 0.5f;
    return static_cast<Sample<T>>(truncateToInt32(t));
}

// x1 converted to the destination type where the result alpha is zero.
template <int T0, int T1>
inline Sample<T0> copyBackdrop(Sample<T1> v)
{
    if constexpr (T0 == T1)
        return v;
    else if constexpr (T0 == -3)
        return Channel::toUnit<T1>(v);
    else if constexpr (T1 == -3)
        return storeHalfUp<T0>(v * ChannelTraits<T0>::kFullF);
    else if constexpr (T0 == -2)
        return Channel::widen8to16(v);
    else
        return static_cast<std::uint8_t>((v + 127u) / 257u);
}

} // namespace HardLightDetail

// The per-element blend function of the hard-light family. kUnit selects the
// unit-opacity form, which takes the source alpha as it is: the loops are
// compiled once per form so that the element path never tests the opacity.
//
// Every "+ 0.0f" is a separate addition that turns -0.0 into +0.0; the build
// forbids contraction and reassociation, so each statement rounds once in
// the order written.
struct internalFuncHardLight {
    template <int T0, int T1, int T3, int T4, bool kUnit>
    static Sample<T0> apply(Sample<T1> x1, Sample<T1> a1, const Sample<T3>* x2, Sample<T4> a2,
                            float opacity)
    {
        const float ab = Channel::toUnit<T1>(a1);
        float as;
        if constexpr (kUnit)
            as = Channel::toUnit<T4>(a2);
        else
            as = Channel::toUnit<T4>(a2) * opacity + 0.0f;
        const float m = ab * as + 0.0f;
        const float ar = (ab + as) - m;
        // Nothing covers the element: the backdrop shows, and the source
        // colour is not even read.
        if (ar == 0.0f)
            return HardLightDetail::copyBackdrop<T0, T1>(x1);

        const float cb = Channel::toUnit<T1>(x1);
        const float cs = Channel::toUnit<T3>(*x2);
        const float P = cb * ab + 0.0f;
        const float S = cs * as + 0.0f;
        const float D = S + S;
        float T;
        // as >= 2S is cs <= 0.5: the multiply half of the rule; NaN falls to
        // the screen half.
        if (as >= D) {
            const float t = S * P + 0.0f;
            T = t + t;
        } else {
            const float e = (as - S) * (ab - P) + 0.0f;
            T = m - (e + e);
        }
        const float co = ((S * (1.0f - ab) + P * (1.0f - as)) + 0.0f) + T;

        if (co >= ar)
            return static_cast<Sample<T0>>(ChannelTraits<T0>::kFullF);
        const float q = (co / ar) + 0.0f;
        if constexpr (T0 == -3)
            return q;
        else
            return HardLightDetail::storeHalfUp<T0>(q * ChannelTraits<T0>::kFullF);
    }
};

} // namespace Tavro::DataStorage
