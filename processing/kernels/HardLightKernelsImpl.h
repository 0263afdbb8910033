#pragma once
// Bodies of the hard-light SSE2 kernels; included only by the translation
// units that instantiate the members (one per destination type).
//
// A group is 16 elements of one row. Every operand is held in its own
// element type (Lanes<T>) and turned into four quarters of four floats for
// the arithmetic; the destination's stored form is assembled in its own
// type again, so lanes without coverage can take x1's copy by mask.

#include "processing/kernels/HardLightKernels.h"
#include "processing/kernels/KernelInstances.h"

#include <emmintrin.h>

#include <cstdint>

namespace Tavro::DataStorage::Simd {
namespace HardLightSse {

constexpr int kTileRow = 64;
constexpr int kGroup = 16;

template <int T>
struct Lanes;
template <>
struct Lanes<-1> {
    __m128i v;
};
template <>
struct Lanes<-2> {
    __m128i v[2];
};
template <>
struct Lanes<-3> {
    __m128 v[4];
};

// Four quarters of four float lanes: lanes 0-3, 4-7, 8-11, 12-15.
struct Quarters {
    __m128 q[4];
};

template <int T>
inline Lanes<T> load(const Sample<T>* p)
{
    Lanes<T> g;
    if constexpr (T == -1) {
        g.v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (T == -2) {
        g.v[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        g.v[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    } else {
        for (int k = 0; k < 4; ++k)
            g.v[k] = _mm_loadu_ps(p + 4 * k);
    }
    return g;
}

template <int T>
inline void store(Sample<T>* p, const Lanes<T>& g)
{
    if constexpr (T == -1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), g.v);
    } else if constexpr (T == -2) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), g.v[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), g.v[1]);
    } else {
        for (int k = 0; k < 4; ++k)
            _mm_storeu_ps(p + 4 * k, g.v[k]);
    }
}

// Eight 16-bit lanes as two quarters of exact floats.
inline void wordsToFloats(__m128i w, __m128& lo, __m128& hi)
{
    const __m128i z = _mm_setzero_si128();
    lo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(w, z));
    hi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(w, z));
}

// conv: one rounded product with K8 or K16; floats as stored.
template <int T>
inline Quarters toUnit(const Lanes<T>& g)
{
    Quarters r;
    if constexpr (T == -1) {
        const __m128i z = _mm_setzero_si128();
        wordsToFloats(_mm_unpacklo_epi8(g.v, z), r.q[0], r.q[1]);
        wordsToFloats(_mm_unpackhi_epi8(g.v, z), r.q[2], r.q[3]);
    } else if constexpr (T == -2) {
        wordsToFloats(g.v[0], r.q[0], r.q[1]);
        wordsToFloats(g.v[1], r.q[2], r.q[3]);
    } else {
        for (int k = 0; k < 4; ++k)
            r.q[k] = g.v[k];
    }
    if constexpr (T != -3) {
        const __m128 scale = _mm_set1_ps(ChannelTraits<T>::kScale);
        for (int k = 0; k < 4; ++k)
            r.q[k] = _mm_mul_ps(r.q[k], scale);
    }
    return r;
}

// The stored form of already scaled values: rounded to nearest (ties to
// even, NaN and overflow to INT32_MIN); 8-bit saturates to int16 and keeps
// the low byte, 16-bit keeps the low 16 bits unsaturated.
template <int T>
inline Lanes<T> storedForm(const Quarters& v)
{
    Lanes<T> g;
    if constexpr (T == -1) {
        const __m128i w0 = _mm_packs_epi32(_mm_cvtps_epi32(v.q[0]), _mm_cvtps_epi32(v.q[1]));
        const __m128i w1 = _mm_packs_epi32(_mm_cvtps_epi32(v.q[2]), _mm_cvtps_epi32(v.q[3]));
        const __m128i low = _mm_set1_epi16(0x00FF);
        g.v = _mm_packus_epi16(_mm_and_si128(w0, low), _mm_and_si128(w1, low));
    } else if constexpr (T == -2) {
        // Sign-extending the low 16 bits lets the saturating pack pass them
        // through unchanged.
        __m128i i[4];
        for (int k = 0; k < 4; ++k)
            i[k] = _mm_srai_epi32(_mm_slli_epi32(_mm_cvtps_epi32(v.q[k]), 16), 16);
        g.v[0] = _mm_packs_epi32(i[0], i[1]);
        g.v[1] = _mm_packs_epi32(i[2], i[3]);
    } else {
        for (int k = 0; k < 4; ++k)
            g.v[k] = v.q[k];
    }
    return g;
}

// x1 in the destination type, for the lanes without coverage.
template <int T0, int T1>
inline Lanes<T0> copyBackdrop(const Lanes<T1>& x1)
{
    if constexpr (T0 == T1) {
        return x1;
    } else if constexpr (T0 == -3) {
        const Quarters u = toUnit<T1>(x1);
        Lanes<T0> g;
        for (int k = 0; k < 4; ++k)
            g.v[k] = u.q[k];
        return g;
    } else if constexpr (T1 == -3) {
        const __m128 full = _mm_set1_ps(ChannelTraits<T0>::kFullF);
        Quarters s;
        for (int k = 0; k < 4; ++k)
            s.q[k] = _mm_mul_ps(x1.v[k], full);
        return storedForm<T0>(s);
    } else if constexpr (T0 == -2) {
        // The byte in both halves: v * 257.
        Lanes<T0> g;
        g.v[0] = _mm_unpacklo_epi8(x1.v, x1.v);
        g.v[1] = _mm_unpackhi_epi8(x1.v, x1.v);
        return g;
    } else {
        // (v + 127) div 257 as the high half of (v + 127) * 65281, shifted
        // right by 8; the saturating add cannot change a quotient of 255.
        const __m128i bias = _mm_set1_epi16(127);
        const __m128i mul = _mm_set1_epi16(static_cast<short>(65281));
        __m128i w[2];
        for (int k = 0; k < 2; ++k)
            w[k] = _mm_srli_epi16(_mm_mulhi_epu16(_mm_adds_epu16(x1.v[k], bias), mul), 8);
        Lanes<T0> g;
        g.v = _mm_packus_epi16(w[0], w[1]);
        return g;
    }
}

// Per lane: where the mask is set a, else b. The mask comes as four float
// quarters of all-ones or all-zeros lanes and is narrowed to the type.
template <int T>
inline Lanes<T> select(const Quarters& mask, const Lanes<T>& a, const Lanes<T>& b)
{
    Lanes<T> g;
    if constexpr (T == -3) {
        for (int k = 0; k < 4; ++k)
            g.v[k] = _mm_or_ps(_mm_and_ps(mask.q[k], a.v[k]), _mm_andnot_ps(mask.q[k], b.v[k]));
    } else {
        const __m128i m0 = _mm_packs_epi32(_mm_castps_si128(mask.q[0]), _mm_castps_si128(mask.q[1]));
        const __m128i m1 = _mm_packs_epi32(_mm_castps_si128(mask.q[2]), _mm_castps_si128(mask.q[3]));
        if constexpr (T == -2) {
            g.v[0] = _mm_or_si128(_mm_and_si128(m0, a.v[0]), _mm_andnot_si128(m0, b.v[0]));
            g.v[1] = _mm_or_si128(_mm_and_si128(m1, a.v[1]), _mm_andnot_si128(m1, b.v[1]));
        } else {
            const __m128i m = _mm_packs_epi16(m0, m1);
            g.v = _mm_or_si128(_mm_and_si128(m, a.v), _mm_andnot_si128(m, b.v));
        }
    }
    return g;
}

template <int T0, int T1, int T3, int T4>
inline void group(Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1,
                  const Sample<T3>* x2, const Sample<T4>* a2, __m128 opacity)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);

    // Alphas and coverage.
    const Quarters ab = toUnit<T1>(load<T1>(a1));
    Quarters as = toUnit<T4>(load<T4>(a2));
    Quarters m, ar, bare;
    int bareBits = 0xF;
    for (int k = 0; k < 4; ++k) {
        as.q[k] = _mm_mul_ps(as.q[k], opacity);
        m.q[k] = _mm_mul_ps(ab.q[k], as.q[k]);
        ar.q[k] = _mm_sub_ps(_mm_add_ps(ab.q[k], as.q[k]), m.q[k]);
        bare.q[k] = _mm_cmpeq_ps(ar.q[k], zero);
        bareBits &= _mm_movemask_ps(bare.q[k]);
    }

    const Lanes<T1> x1g = load<T1>(x1);
    // No lane covered: the backdrop shows through and x2 is not read.
    if (bareBits == 0xF) {
        store<T0>(dst, copyBackdrop<T0, T1>(x1g));
        return;
    }

    const Quarters cb = toUnit<T1>(x1g);
    const Quarters cs = toUnit<T3>(load<T3>(x2));
    const __m128 full = _mm_set1_ps(ChannelTraits<T0>::kFullF);
    Quarters v;
    int anyBare = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128 P = _mm_mul_ps(cb.q[k], ab.q[k]);
        const __m128 S = _mm_mul_ps(cs.q[k], as.q[k]);
        const __m128 D = _mm_add_ps(S, S);
        // D < as' is cs < 0.5: the multiply half; NaN goes to the screen half.
        const __m128 low = _mm_cmplt_ps(D, as.q[k]);
        __m128 T = _mm_mul_ps(P, D);
        if (_mm_movemask_ps(low) != 0xF) {
            const __m128 e = _mm_mul_ps(_mm_sub_ps(as.q[k], S), _mm_sub_ps(ab.q[k], P));
            const __m128 screen = _mm_sub_ps(m.q[k], _mm_add_ps(e, e));
            T = _mm_or_ps(_mm_and_ps(low, T), _mm_andnot_ps(low, screen));
        }
        const __m128 co = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab.q[k]), S),
                                                _mm_mul_ps(_mm_sub_ps(one, as.q[k]), P)),
                                     T);
        // Below the result alpha: the quotient; at or above it, or NaN, the
        // maximum.
        const __m128 below = _mm_cmplt_ps(co, ar.q[k]);
        __m128 r = full;
        if (_mm_movemask_ps(below) != 0) {
            __m128 q = _mm_div_ps(co, ar.q[k]);
            if constexpr (T0 != -3)
                q = _mm_mul_ps(q, full);
            r = _mm_or_ps(_mm_and_ps(below, q), _mm_andnot_ps(below, full));
        }
        v.q[k] = r;
        anyBare |= _mm_movemask_ps(bare.q[k]);
    }

    const Lanes<T0> result = storedForm<T0>(v);
    if (anyBare)
        store<T0>(dst, select<T0>(bare, copyBackdrop<T0, T1>(x1g), result));
    else
        store<T0>(dst, result);
}

} // namespace HardLightSse

template <int T0, int T1, int T2, int T3, int T4>
void hardLightRows(const int* extent, int step, bool /*inverted*/, Sample<T0>* dst,
                   const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2,
                   const Sample<T4>* a2, float opacity)
{
    static_assert(T1 == T2, "the backdrop alpha has the backdrop colour's type");
    using namespace HardLightSse;
    const int height = extent[1];
    if (height < 1)
        return;
    // A step below 1 would never finish a row.
    const int stride = step > 0 ? step : kGroup;
    const __m128 o = _mm_set1_ps(opacity);
    for (int y = 0; y < height; ++y) {
        const int width = extent[0];
        for (int c = 0; c < width; c += stride)
            group<T0, T1, T3, T4>(dst + c, x1 + c, a1 + c, x2 + c, a2 + c, o);
        dst += kTileRow;
        x1 += kTileRow;
        a1 += kTileRow;
        x2 += kTileRow;
        a2 += kTileRow;
    }
}

template <int T0, int T1, int T2, int T3, int T4>
void hardLight(const int* extent, bool inverted, Sample<T0>* dst, const Sample<T1>* x1,
               const Sample<T2>* a1, const Sample<T3>* x2, const Sample<T4>* a2, float opacity)
{
    hardLightRows<T0, T1, T2, T3, T4>(extent, HardLightSse::kGroup, inverted, dst, x1, a1, x2, a2,
                                      opacity);
}

} // namespace Tavro::DataStorage::Simd

// Instantiates one member; used with TAVRO_KERNEL_EACH_ABM.
#define TAVRO_HARD_LIGHT_KERNEL(D, B, S, M)                                                        \
    template void hardLight<D, B, B, S, M>(const int*, bool, Sample<D>*, const Sample<B>*,         \
                                           const Sample<B>*, const Sample<S>*, const Sample<M>*,   \
                                           float);                                                 \
    template void hardLightRows<D, B, B, S, M>(const int*, int, bool, Sample<D>*,                  \
                                               const Sample<B>*, const Sample<B>*,                 \
                                               const Sample<S>*, const Sample<M>*, float);
