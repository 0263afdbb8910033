#pragma once
// Bodies of the separable blend kernels: one 16-pixel group template over
// the sample steps of SimdLanes.h, walked by KernelFrame.h, with the mode's
// overlap term as the only part that differs. Included only by the
// translation units that instantiate a family (CombinerInstances.h).
//
// A group: read both alphas, form as' = as * opacity (also at opacity 1),
// ar = (ab + as') - ab as' and the lanes where ar == 0; read x1. When all 16
// lanes have ar == 0 the group is x1 converted and x2 is never read.
// Otherwise read x2, composite four quarters of four floats, select
// (co / ar) * full where co < ar and full elsewhere (NaN too), store in T0
// rounding half to even and saturating, put the converted backdrop into the
// lanes with ar == 0, complement everything when inverted.

#include "processing/blend/CombinerFnImpl.h"
#include "processing/kernels/CombinerKernels.h"
#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/SimdLanes.h"

#include <emmintrin.h>

namespace Tavro::DataStorage::Simd {
namespace CombinerSse {

// One quarter of a group as the terms see it.
struct Quarter {
  __m128 ab, as, cb, cs, P, S, abas;
};

inline __m128 select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// co = W + T, as the scalar Combiner::wPlusT.
inline __m128 wPlusT(const Quarter& q, __m128 T) {
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 w = _mm_add_ps(_mm_mul_ps(q.S, _mm_sub_ps(one, q.ab)), _mm_mul_ps(q.P, _mm_sub_ps(one, q.as)));
  return _mm_add_ps(w, T);
}

// Combiner::overlayTerm on four lanes, except that the multiply half is taken
// where 2X < x (strict: a lane with 2X == x takes the screen half) and is
// formed as Y * 2X. The screen half is computed only for quarters that need it.
inline __m128 overlayTerm(__m128 x, __m128 X, __m128 y, __m128 Y, __m128 xy) {
  const __m128 D = _mm_add_ps(X, X);
  const __m128 low = _mm_cmplt_ps(D, x);
  const __m128 multiply = _mm_mul_ps(Y, D);
  if (_mm_movemask_ps(low) == 0xF) return multiply;
  const __m128 e = _mm_mul_ps(_mm_sub_ps(y, Y), _mm_sub_ps(x, X));
  const __m128 screen = _mm_sub_ps(xy, _mm_add_ps(e, e));
  return select(low, multiply, screen);
}

template <class Kernel>
struct Term;

// The arithmetic modes. Where a lane's term can differ from the scalar
// tag's (processing/blend), the comment says how.

// B = min(cb + cs, 1): no lower bound (a negative float sum stays), NaN
// gives 1.
template <>
struct Term<PlusFn> {
  static __m128 co(const Quarter& q) {
    const __m128 b = _mm_min_ps(_mm_add_ps(q.cs, q.cb), _mm_set1_ps(1.0f));
    return wPlusT(q, _mm_mul_ps(_mm_mul_ps(b, q.ab), q.as));
  }
};

// B = cb - cs where that difference is above 0, else 0 (the same lanes as
// the scalar cs < cb).
template <>
struct Term<SubtractFn> {
  static __m128 co(const Quarter& q) {
    const __m128 d = _mm_sub_ps(q.cb, q.cs);
    const __m128 b = _mm_and_ps(_mm_cmpgt_ps(d, _mm_setzero_ps()), d);
    return wPlusT(q, _mm_mul_ps(_mm_mul_ps(b, q.ab), q.as));
  }
};

// B = cb / cs where cb < cs, else 1: the quotient is formed in every lane and
// dropped elsewhere, so a NaN colour gives 1 (the scalar tag divides).
template <>
struct Term<DivideFn> {
  static __m128 co(const Quarter& q) {
    const __m128 b = select(_mm_cmplt_ps(q.cb, q.cs), _mm_div_ps(q.cb, q.cs), _mm_set1_ps(1.0f));
    return wPlusT(q, _mm_mul_ps(_mm_mul_ps(b, q.ab), q.as));
  }
};

// co = (S + P) - 2m, m = as'P where as'P < ab S, else ab S (minps: a NaN
// product gives ab S; the scalar tag picks as'P on a tie or NaN).
template <>
struct Term<DifferenceFn> {
  static __m128 co(const Quarter& q) {
    const __m128 m = _mm_min_ps(_mm_mul_ps(q.as, q.P), _mm_mul_ps(q.ab, q.S));
    return _mm_sub_ps(_mm_add_ps(q.S, q.P), _mm_add_ps(m, m));
  }
};

// co = L + (M - D) with D = PS + PS (the scalar tag doubles S first: the
// two differ only where PS is subnormal).
template <>
struct Term<ExclusionFn> {
  static __m128 co(const Quarter& q) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 L = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, q.as), q.P), _mm_mul_ps(_mm_sub_ps(one, q.ab), q.S));
    const __m128 M = _mm_add_ps(_mm_mul_ps(q.ab, q.S), _mm_mul_ps(q.as, q.P));
    const __m128 ps = _mm_mul_ps(q.P, q.S);
    return _mm_add_ps(L, _mm_sub_ps(M, _mm_add_ps(ps, ps)));
  }
};

template <>
struct Term<OverlayFn> {
  static __m128 co(const Quarter& q) { return wPlusT(q, overlayTerm(q.ab, q.P, q.as, q.S, q.abas)); }
};

// Hard light is overlay with backdrop and source swapped.
template <>
struct Term<HardLightFn> {
  static __m128 co(const Quarter& q) { return wPlusT(q, overlayTerm(q.as, q.S, q.ab, q.P, q.abas)); }
};

// All three soft-light terms in every lane, selected: a where 2S - as' < 0,
// else b where 4P < ab, else c (both strict: a lane on a threshold takes
// the next term; NaN takes c).
template <>
struct Term<SoftLightFn> {
  static __m128 co(const Quarter& q) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 d = _mm_sub_ps(_mm_add_ps(q.S, q.S), q.as);
    const __m128 m = _mm_mul_ps(q.ab, d);
    const __m128 cbm = _mm_mul_ps(q.cb, m);
    const __m128 ta = _mm_mul_ps(_mm_sub_ps(one, q.cb), cbm);
    const __m128 cubic = _mm_add_ps(_mm_mul_ps(_mm_add_ps(q.cb, _mm_set1_ps(-1.0f)),
                                               _mm_add_ps(_mm_mul_ps(q.cb, _mm_set1_ps(16.0f)), _mm_set1_ps(4.0f))),
                                    _mm_set1_ps(7.0f));
    const __m128 tb = _mm_mul_ps(cubic, cbm);
    const __m128 tc = _mm_mul_ps(_mm_sub_ps(_mm_sqrt_ps(q.cb), q.cb), m);
    const __m128 selA = _mm_cmplt_ps(d, _mm_setzero_ps());
    const __m128 selB = _mm_cmplt_ps(_mm_mul_ps(q.P, _mm_set1_ps(4.0f)), q.ab);
    const __m128 term = select(selA, ta, select(selB, tb, tc));
    return wPlusT(q, _mm_add_ps(_mm_mul_ps(q.as, q.P), term));
  }
};

// The complement of a step in its own type.
template <int T>
inline Lanes::Step<T> complement(const Lanes::Step<T>& s) {
  Lanes::Step<T> r;
  if constexpr (T == -1) {
    r.b = _mm_xor_si128(s.b, _mm_set1_epi32(-1));
  } else if constexpr (T == -2) {
    for (int h = 0; h < 2; ++h) r.w[h] = _mm_xor_si128(s.w[h], _mm_set1_epi32(-1));
  } else {
    const __m128 one = _mm_set1_ps(1.0f);
    for (int g = 0; g < 4; ++g) r.f[g] = _mm_sub_ps(one, s.f[g]);
  }
  return r;
}

// Per sample: a where the quarter masks are set, else b.
template <int T>
inline Lanes::Step<T> merge(const __m128 (&mask)[4], const Lanes::Step<T>& a, const Lanes::Step<T>& b) {
  Lanes::Step<T> r;
  if constexpr (T == -3) {
    for (int g = 0; g < 4; ++g) r.f[g] = select(mask[g], a.f[g], b.f[g]);
  } else {
    const __m128i w0 = _mm_packs_epi32(_mm_castps_si128(mask[0]), _mm_castps_si128(mask[1]));
    const __m128i w1 = _mm_packs_epi32(_mm_castps_si128(mask[2]), _mm_castps_si128(mask[3]));
    if constexpr (T == -2) {
      r.w[0] = _mm_or_si128(_mm_and_si128(w0, a.w[0]), _mm_andnot_si128(w0, b.w[0]));
      r.w[1] = _mm_or_si128(_mm_and_si128(w1, a.w[1]), _mm_andnot_si128(w1, b.w[1]));
    } else {
      const __m128i m = _mm_packs_epi16(w0, w1);
      r.b = _mm_or_si128(_mm_and_si128(m, a.b), _mm_andnot_si128(m, b.b));
    }
  }
  return r;
}

// kInverted: the flag, fixed per call so that the plain groups carry no
// complement at all.
template <class Kernel, bool kInverted, int T0, int T1, int T3, int T4>
inline void group(Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1, const Sample<T3>* x2,
                  const Sample<T4>* a2, __m128 opacity) {
  constexpr auto U = Lanes::Access::Unaligned;
  const Lanes::Step<-3> ab = Lanes::convert<-3, T1>(Lanes::load<T1>(a1, U));
  Lanes::Step<-3> as = Lanes::convert<-3, T4>(Lanes::load<T4>(a2, U));
  Lanes::Step<-3> abas, ar;
  __m128 bare[4];
  int bareBits = 0;
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    as.f[g] = _mm_mul_ps(as.f[g], opacity);
    abas.f[g] = _mm_mul_ps(ab.f[g], as.f[g]);
    ar.f[g] = _mm_sub_ps(_mm_add_ps(ab.f[g], as.f[g]), abas.f[g]);
    bare[g] = _mm_cmpeq_ps(ar.f[g], _mm_setzero_ps());
    bareBits |= _mm_movemask_ps(bare[g]) << (4 * g);
  }

  Lanes::Step<T1> b = Lanes::load<T1>(x1, U);
  if constexpr (kInverted) b = complement<T1>(b);
  if (bareBits == 0xFFFF) {
    if constexpr (kInverted)
      Lanes::store<T0>(dst, complement<T0>(Lanes::convert<T0, T1>(b)), U);
    else
      Lanes::store<T0>(dst, Lanes::convert<T0, T1>(b), U);
    return;
  }

  Lanes::Step<T3> s = Lanes::load<T3>(x2, U);
  if constexpr (kInverted) s = complement<T3>(s);
  const Lanes::Step<-3> cb = Lanes::convert<-3, T1>(b);
  const Lanes::Step<-3> cs = Lanes::convert<-3, T3>(s);
  const __m128 full = _mm_set1_ps(ChannelTraits<T0>::kFullF);
  Lanes::Step<-3> v;
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    Quarter q;
    q.ab = ab.f[g];
    q.as = as.f[g];
    q.abas = abas.f[g];
    q.cb = cb.f[g];
    q.cs = cs.f[g];
    q.P = _mm_mul_ps(q.cb, q.ab);
    q.S = _mm_mul_ps(q.cs, q.as);
    const __m128 co = Term<Kernel>::co(q);
    // Ordered: co >= ar and NaN both give the maximum.
    const __m128 below = _mm_cmplt_ps(co, ar.f[g]);
    v.f[g] = full;
    if (_mm_movemask_ps(below) != 0) {
      __m128 r = _mm_div_ps(co, ar.f[g]);
      if constexpr (T0 != -3) r = _mm_mul_ps(r, full);
      v.f[g] = select(below, r, full);
    }
  }

  Lanes::Step<T0> out;
  if constexpr (T0 == -3)
    out = v;
  else
    out = Lanes::packScaled<T0>(v);
  if (bareBits != 0) out = merge<T0>(bare, Lanes::convert<T0, T1>(b), out);
  if constexpr (kInverted) out = complement<T0>(out);
  Lanes::store<T0>(dst, out, U);
}

// Func is the mode's scalar term, for the tail only.
template <class Kernel, class Func, int T0, int T1, int T3, int T4>
void rows(const int* extent, int step, bool inverted, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1,
          const Sample<T3>* x2, const Sample<T4>* a2, float opacity) {
  const __m128 o = _mm_set1_ps(opacity);
  auto plain = [&](std::int64_t i, auto, auto, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba,
                   const Sample<T3>* s, const Sample<T4>* sa) {
    group<Kernel, false, T0, T1, T3, T4>(d + i, b + i, ba + i, s + i, sa + i, o);
  };
  auto complemented = [&](std::int64_t i, auto, auto, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba,
                          const Sample<T3>* s, const Sample<T4>* sa) {
    group<Kernel, true, T0, T1, T3, T4>(d + i, b + i, ba + i, s + i, sa + i, o);
  };
  // Outside the contract (a width that is not a multiple of 16): the rest of
  // the row by the scalar arithmetic, never past the row.
  auto tail = [&](std::int64_t j, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba, const Sample<T3>* s,
                  const Sample<T4>* sa) {
    const std::int32_t one[2] = {1, 1};
    Combiner::scalarLoops<Func, T0, T1, T3, T4>(one, inverted, opacity, d + j, b + j, ba + j, s + j, sa + j);
  };
  constexpr auto U = Lanes::Access::Unaligned;
  if (inverted)
    Detail::simdWalk<U, U>(extent, step, complemented, tail, dst, x1, a1, x2, a2);
  else
    Detail::simdWalk<U, U>(extent, step, plain, tail, dst, x1, a1, x2, a2);
}

}  // namespace CombinerSse
}  // namespace Tavro::DataStorage::Simd

// Defines the entry and the row kernel of the tag Kernel (a name in Simd::)
// whose scalar term is Func; each translation unit of the family has them.
#define TAVRO_COMBINER_KERNEL_BODIES(Kernel, Func)                                                                   \
  template <int T0, int T1, int T2, int T3, int T4>                                                                  \
  void Tavro::DataStorage::Simd::Kernel::applyStep(const int* extent, int step, bool inverted, Sample<T0>* dst,      \
                                                   const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2, \
                                                   const Sample<T4>* a2, float opacity) {                            \
    CombinerSse::rows<Kernel, Func, T0, T1, T3, T4>(extent, step, inverted, dst, x1, a1, x2, a2, opacity);           \
  }                                                                                                                  \
  template <int T0, int T1, int T2, int T3, int T4>                                                                  \
  void Tavro::DataStorage::Simd::Kernel::apply(const int* extent, bool inverted, Sample<T0>* dst,                    \
                                               const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2,     \
                                               const Sample<T4>* a2, float opacity) {                                \
    applyStep<T0, T1, T2, T3, T4>(extent, Detail::kGroup, inverted, dst, x1, a1, x2, a2, opacity);                   \
  }
