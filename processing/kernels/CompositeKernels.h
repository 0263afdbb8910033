#pragma once
// The three compositing families of the Normal blend. They share one frame
// (result alpha, transparent samples, saturation at full, the store) and
// differ only in where the source weight k of a sample comes from. Included
// only by the translation units that instantiate the members.

#include <cmath>

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"
#include "storage/LaneWidth.h"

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
inline Sample<D> compositeSample(Sample<B> x1, Sample<B> a1, const Sample<S>& x2, float k) {
  const float A = toUnit<B>(a1);
  const float ar = (A + k) - (A * k);
  if (ar == 0.0f) return convertSample<D, B>(x1);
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
inline void compositeMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  walkRows(
      extent, step,
      [&](std::int64_t j) {
        float k = toUnit<M>(a2[j]);
        if constexpr (kWithOpacity) k = k * opacity;
        dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k);
      },
      [&] { nextTileRow(dst, x1, a1, x2, a2); });
}

// Mode 1: one k for every sample; a2 is neither read nor advanced.
template <int D, int B, int S>
inline void compositeUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                 const Sample<S>* x2, float k) {
  walkRows(
      extent, step, [&](std::int64_t j) { dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k); },
      [&] { nextTileRow(dst, x1, a1, x2); });
}

}  // namespace Detail

// ---- Scalar reference ------------------------------------------------------

namespace Reference {

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2) {
  Detail::compositeMaskedRows<D, B, S, M, false>(extent, Detail::kGroup, dst, x1, a1, x2, a2, 1.0f);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k) {
  Detail::compositeUniformRows<D, B, S>(extent, Detail::kGroup, dst, x1, a1, x2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  Detail::compositeMaskedRows<D, B, S, M, true>(extent, Detail::kGroup, dst, x1, a1, x2, a2, opacity);
}

}  // namespace Reference

// ---- Entries and row kernels (SSE2, and AVX2 where the processor has it) ---

namespace Detail {

using Lanes::Access;
using Lanes::Step;

// Where the source weight of a step comes from.
enum class Weight { Mask, MaskTimesOpacity, Uniform };

// All-8-bit groups whose alphas leave nothing to compute: the frame's result
// is then one of the two colours, sample for sample (the tests run every
// byte combination of each case through the frame):
// - a2 all 0: k is 0 (or -0, from a finite opacity), ar is the backdrop
//   alpha and the quotient gives x1 back, also where ar is 0;
// - full opacity, a2 all 255: k is exactly 1, co is x2 and ar rounds to
//   within a step of 1, so x2 comes back;
// - full opacity, a1 all 0: ar is k, co is x2 k, so x2 where a2 is not 0
//   and x1 (ar 0) where it is.
template <int D, int B, int S, int M, Weight kK>
constexpr bool kCopyRuns = D == -1 && B == -1 && S == -1 && M == -1 && kK != Weight::Uniform;

// Stores the group's result and answers true when it is such a run. zeroK:
// a2 of 0 gives k of zero (mode 0 needs a finite opacity for that).
template <Access kStore>
inline bool copyRun8(std::int64_t i, std::uint8_t* dst, const std::uint8_t* x1, const std::uint8_t* a1,
                     const std::uint8_t* x2, const std::uint8_t* a2, bool zeroK, bool fullOpacity) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a2 + i));
  const __m128i mZero = _mm_cmpeq_epi8(m, zero);
  const int zeros = _mm_movemask_epi8(mZero);
  if (zeros == 0xFFFF && zeroK) {
    Lanes::storeI(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(x1 + i)), kStore);
    return true;
  }
  if (!fullOpacity) return false;
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(-1))) == 0xFFFF) {
    Lanes::storeI(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(x2 + i)), kStore);
    return true;
  }
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a1 + i));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero)) == 0xFFFF) {
    const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x1 + i));
    const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x2 + i));
    Lanes::storeI(dst + i, _mm_or_si128(_mm_and_si128(mZero, c1), _mm_andnot_si128(mZero, c2)), kStore);
    return true;
  }
  return false;
}

}  // namespace Detail
}  // namespace Tavro::DataStorage::Simd

#include "processing/kernels/CompositeWide.h"

namespace Tavro::DataStorage::Simd {
namespace Detail {

// One step of the frame. kK is how k is formed; kv holds the opacity
// (MaskTimesOpacity) or k itself (Uniform) in every lane.
template <int D, int B, int S, int M, Weight kK, class L, class St>
inline void compositeStep(std::int64_t i, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                          const Sample<M>* a2, __m128 kv, bool zeroK, L, St) {
  if constexpr (kCopyRuns<D, B, S, M, kK>)
    if (copyRun8<St::value>(i, dst, x1, a1, x2, a2, zeroK, kK == Weight::Mask)) return;
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 full = _mm_set1_ps(ChannelTraits<D>::kFullF);

  // Alphas first: a step whose samples are all transparent needs no more.
  const Step<-3> A = Lanes::convert<-3, B>(Lanes::load<B>(a1 + i, L::value));
  Step<-3> k;
  if constexpr (kK == Weight::Uniform) {
#pragma GCC unroll 4
    for (auto& g : k.f) g = kv;
  } else {
    k = Lanes::convert<-3, M>(Lanes::load<M>(a2 + i, L::value));
    if constexpr (kK == Weight::MaskTimesOpacity)
#pragma GCC unroll 4
      for (auto& g : k.f) g = _mm_mul_ps(g, kv);
  }
  __m128 ar[4], clear[4];
  int transparent = 0;
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    ar[g] = _mm_sub_ps(_mm_add_ps(A.f[g], k.f[g]), _mm_mul_ps(A.f[g], k.f[g]));
    clear[g] = _mm_cmpeq_ps(ar[g], zero);
    transparent |= _mm_movemask_ps(clear[g]) << (4 * g);
  }
  const Step<B> x1Raw = Lanes::load<B>(x1 + i, L::value);
  if (transparent == 0xFFFF) {
    Lanes::store<D>(dst + i, Lanes::convert<D, B>(x1Raw), St::value);
    return;
  }

  const Step<-3> X1 = Lanes::convert<-3, B>(x1Raw);
  const Step<-3> X2 = Lanes::convert<-3, S>(Lanes::load<S>(x2 + i, L::value));
  Step<-3> v;
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    const __m128 co =
        _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, k.f[g]), _mm_mul_ps(A.f[g], X1.f[g])), _mm_mul_ps(X2.f[g], k.f[g]));
    const __m128 below = _mm_cmplt_ps(co, ar[g]);
    if (_mm_movemask_ps(below) == 0) {
      v.f[g] = full;  // every lane saturated: no division
      continue;
    }
    __m128 q = _mm_div_ps(co, ar[g]);
    if constexpr (D != -3) q = _mm_mul_ps(q, full);
    v.f[g] = _mm_or_ps(_mm_and_ps(below, q), _mm_andnot_ps(below, full));
  }

  Step<D> out;
  if constexpr (D == -3)
    out = v;
  else
    out = Lanes::packScaled<D>(v);
  if (transparent != 0) {
    const Step<D> back = Lanes::convert<D, B>(x1Raw);
    if constexpr (D == -3) {
#pragma GCC unroll 4
      for (int g = 0; g < 4; ++g)
        out.f[g] = _mm_or_ps(_mm_and_ps(clear[g], back.f[g]), _mm_andnot_ps(clear[g], out.f[g]));
    } else {
      __m128i m[4];
#pragma GCC unroll 4
      for (int g = 0; g < 4; ++g) m[g] = _mm_castps_si128(clear[g]);
      const __m128i w0 = _mm_packs_epi32(m[0], m[1]);
      const __m128i w1 = _mm_packs_epi32(m[2], m[3]);
      if constexpr (D == -1) {
        const __m128i mb = _mm_packs_epi16(w0, w1);
        out.b = _mm_or_si128(_mm_and_si128(mb, back.b), _mm_andnot_si128(mb, out.b));
      } else {
        out.w[0] = _mm_or_si128(_mm_and_si128(w0, back.w[0]), _mm_andnot_si128(w0, out.w[0]));
        out.w[1] = _mm_or_si128(_mm_and_si128(w1, back.w[1]), _mm_andnot_si128(w1, out.w[1]));
      }
    }
  }
  Lanes::store<D>(dst + i, out, St::value);
}

// The rows of one call. The aligned path of an 8-bit destination stores
// with ordinary stores, of 16-bit and float destinations with streaming
// stores; a2 takes part in the alignment choice even where it is not read.
template <int D, int B, int S, int M, Weight kK>
inline void compositeRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                          const Sample<S>* x2, const Sample<M>* a2, float value) {
  const bool aligned = aligned16(dst) && aligned16(x1) && aligned16(a1) && aligned16(x2) && aligned16(a2);
  // A zero mask times the opacity is a zero weight unless the opacity is
  // infinite or NaN.
  const bool zeroK = kK == Weight::Mask || std::isfinite(value);
  if (wideLanes()) {
    Wide::compositeRows<D, B, S, M, kK>(extent, step, dst, x1, a1, x2, a2, value, zeroK, aligned);
    return;
  }
  const __m128 kv = _mm_set1_ps(value);
  constexpr Access kStore = D == -1 ? Access::Aligned : Access::Stream;
  if constexpr (kK == Weight::Uniform) {
    // a2 is neither read nor advanced.
    simdRows<kStore>(
        extent, step, aligned,
        [kv](std::int64_t i, auto l, auto s, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1,
             const Sample<S>* px2) { compositeStep<D, B, S, M, kK>(i, d, px1, pa1, px2, nullptr, kv, false, l, s); },
        [value](std::int64_t j, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1, const Sample<S>* px2) {
          d[j] = compositeSample<D, B, S>(px1[j], pa1[j], px2[j], value);
        },
        dst, x1, a1, x2);
  } else {
    simdRows<kStore>(
        extent, step, aligned,
        [kv, zeroK](std::int64_t i, auto l, auto s, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1,
                    const Sample<S>* px2,
                    const Sample<M>* pa2) { compositeStep<D, B, S, M, kK>(i, d, px1, pa1, px2, pa2, kv, zeroK, l, s); },
        [value](std::int64_t j, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1, const Sample<S>* px2,
                const Sample<M>* pa2) {
          float k = toUnit<M>(pa2[j]);
          if constexpr (kK == Weight::MaskTimesOpacity) k = k * value;
          d[j] = compositeSample<D, B, S>(px1[j], pa1[j], px2[j], k);
        },
        dst, x1, a1, x2, a2);
  }
}

}  // namespace Detail

template <int D, int B, int S, int M>
void blendMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                     const Sample<S>* x2, const Sample<M>* a2) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::Mask>(extent, step, dst, x1, a1, x2, a2, 1.0f);
}

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2) {
  blendMaskedRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2);
}

template <int D, int B, int S, int M>
void blendUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                      const Sample<S>* x2, const Sample<M>* a2, float k) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::Uniform>(extent, step, dst, x1, a1, x2, a2, k);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k) {
  blendUniformRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacityRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                            const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::MaskTimesOpacity>(extent, step, dst, x1, a1, x2, a2, opacity);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  blendMaskedOpacityRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, opacity);
}

}  // namespace Tavro::DataStorage::Simd
