#pragma once
// Bodies of the separable blend kernels: one 16-pixel group template over
// the lanes of any width (GroupLanes.h), walked by KernelFrame.h, with the
// mode's overlap term as the only part that differs. Included only by the
// translation units that instantiate a family (CombinerInstances.h).
//
// A group: read both alphas, form as' = as * opacity (also at opacity 1),
// ar = (ab + as') - ab as' and the lanes where ar == 0; read x1. When all 16
// lanes have ar == 0 the group is x1 converted and x2 is never read.
// Otherwise read x2, composite the group's vectors, select
// (co / ar) * full where co < ar and full elsewhere (NaN too), store in T0
// rounding half to even and saturating, put the converted backdrop into the
// lanes with ar == 0, complement everything when inverted.

#include "processing/blend/CombinerFnImpl.h"
#include "processing/kernels/CombinerKernels.h"
#include "processing/kernels/GroupLanes.h"
#include "processing/kernels/KernelFrame.h"

namespace Tavro::DataStorage::Simd {
namespace CombinerLanes {

// One vector of a group as the terms see it.
template <class F>
struct Quarter {
  F ab, as, cb, cs, P, S, abas;
};

// Every lane of the mask set.
template <int N>
TAVRO_LANES inline bool all(Mask<N> m) {
  return m.bits() == (1 << N) - 1;
}

// co = W + T, as the scalar Combiner::wPlusT.
template <class F>
TAVRO_LANES inline F wPlusT(const Quarter<F>& q, F T) {
  const F one = F::splat(1.0f);
  const F w = (q.S * (one - q.ab)) + (q.P * (one - q.as));
  return w + T;
}

// Combiner::overlayTerm in every lane, except that the multiply half is
// taken where 2X < x (strict: a lane with 2X == x takes the screen half) and
// is formed as Y * 2X. The screen half is computed only for vectors that
// need it.
template <class F>
TAVRO_LANES inline F overlayTerm(F x, F X, F y, F Y, F xy) {
  const F D = X + X;
  const auto low = D < x;
  const F multiply = Y * D;
  if (all(low)) return multiply;
  const F e = (y - Y) * (x - X);
  const F screen = xy - (e + e);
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
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F b = min(F::splat(1.0f), q.cs + q.cb);
    return wPlusT(q, (b * q.ab) * q.as);
  }
};

// B = cb - cs where that difference is above 0, else 0 (the same lanes as
// the scalar cs < cb).
template <>
struct Term<SubtractFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F d = q.cb - q.cs;
    const F b = select(d > F::zero(), d, F::zero());
    return wPlusT(q, (b * q.ab) * q.as);
  }
};

// B = cb / cs where cb < cs, else 1: the quotient is formed in every lane and
// dropped elsewhere, so a NaN colour gives 1 (the scalar tag divides).
template <>
struct Term<DivideFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F b = select(q.cb < q.cs, q.cb / q.cs, F::splat(1.0f));
    return wPlusT(q, (b * q.ab) * q.as);
  }
};

// co = (S + P) - 2m, m = as'P where as'P < ab S, else ab S (a NaN product
// gives ab S; the scalar tag picks as'P on a tie or NaN).
template <>
struct Term<DifferenceFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F m = min(q.ab * q.S, q.as * q.P);
    return (q.S + q.P) - (m + m);
  }
};

// co = L + (M - D) with D = PS + PS (the scalar tag doubles S first: the
// two differ only where PS is subnormal).
template <>
struct Term<ExclusionFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F one = F::splat(1.0f);
    const F L = ((one - q.as) * q.P) + ((one - q.ab) * q.S);
    const F M = (q.ab * q.S) + (q.as * q.P);
    const F ps = q.P * q.S;
    return L + (M - (ps + ps));
  }
};

template <>
struct Term<OverlayFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    return wPlusT(q, overlayTerm(q.ab, q.P, q.as, q.S, q.abas));
  }
};

// Hard light is overlay with backdrop and source swapped.
template <>
struct Term<HardLightFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    return wPlusT(q, overlayTerm(q.as, q.S, q.ab, q.P, q.abas));
  }
};

// All three soft-light terms in every lane, selected: a where 2S - as' < 0,
// else b where 4P < ab, else c (both strict: a lane on a threshold takes
// the next term; NaN takes c).
template <>
struct Term<SoftLightFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F one = F::splat(1.0f);
    const F d = (q.S + q.S) - q.as;
    const F m = q.ab * d;
    const F cbm = q.cb * m;
    const F ta = (one - q.cb) * cbm;
    const F cubic = ((q.cb + F::splat(-1.0f)) * ((q.cb * F::splat(16.0f)) + F::splat(4.0f))) + F::splat(7.0f);
    const F tb = cubic * cbm;
    const F tc = (sqrt(q.cb) - q.cb) * m;
    const auto selA = d < F::zero();
    const auto selB = (q.P * F::splat(4.0f)) < q.ab;
    const F term = select(selA, ta, select(selB, tb, tc));
    return wPlusT(q, (q.as * q.P) + term);
  }
};

// kInverted: the flag, fixed per call so that the plain groups carry no
// complement at all.
template <class Kernel, bool kInverted, int T0, int T1, int T3, int T4, int N>
TAVRO_LANES inline void group(Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1, const Sample<T3>* x2,
                              const Sample<T4>* a2, Floats<N> opacity) {
  using F = Floats<N>;
  using Detail::Group;
  constexpr int kVectors = Detail::kGroup / N;
  const Group<kTypeF32, N> ab = Detail::unitGroup<T1, N>(Detail::loadGroup<T1, N>(a1));
  Group<kTypeF32, N> as = Detail::unitGroup<T4, N>(Detail::loadGroup<T4, N>(a2));
  Group<kTypeF32, N> abas, ar;
  Detail::GroupMask<N> bare;
  for (int g = 0; g < kVectors; ++g) {
    as.v[g] = as.v[g] * opacity;
    abas.v[g] = ab.v[g] * as.v[g];
    ar.v[g] = (ab.v[g] + as.v[g]) - abas.v[g];
    bare.m[g] = ar.v[g] == F::zero();
  }
  const int bareBits = bare.bits();

  Group<T1, N> b = Detail::loadGroup<T1, N>(x1);
  if constexpr (kInverted) b = Detail::complementGroup<T1, N>(b);
  if (bareBits == 0xFFFF) {
    if constexpr (kInverted)
      Detail::storeGroup<T0, N>(dst, Detail::complementGroup<T0, N>(Detail::convertGroup<T0, T1, N>(b)));
    else
      Detail::storeGroup<T0, N>(dst, Detail::convertGroup<T0, T1, N>(b));
    return;
  }

  Group<T3, N> s = Detail::loadGroup<T3, N>(x2);
  if constexpr (kInverted) s = Detail::complementGroup<T3, N>(s);
  const Group<kTypeF32, N> cb = Detail::unitGroup<T1, N>(b);
  const Group<kTypeF32, N> cs = Detail::unitGroup<T3, N>(s);
  const F full = F::splat(ChannelTraits<T0>::kFullF);
  Group<kTypeF32, N> v;
  for (int g = 0; g < kVectors; ++g) {
    Quarter<F> q;
    q.ab = ab.v[g];
    q.as = as.v[g];
    q.abas = abas.v[g];
    q.cb = cb.v[g];
    q.cs = cs.v[g];
    q.P = q.cb * q.ab;
    q.S = q.cs * q.as;
    const F co = Term<Kernel>::co(q);
    // Ordered: co >= ar and NaN both give the maximum.
    const auto below = co < ar.v[g];
    v.v[g] = full;
    if (below.bits() != 0) {
      F r = co / ar.v[g];
      if constexpr (T0 != kTypeF32) r = r * full;
      v.v[g] = select(below, r, full);
    }
  }

  Group<T0, N> out;
  if constexpr (T0 == kTypeF32)
    out = v;
  else
    out = Detail::scaledGroup<T0, N>(v);
  if (bareBits != 0) out = Detail::selectGroup<T0, N>(bare, Detail::convertGroup<T0, T1, N>(b), out);
  if constexpr (kInverted) out = Detail::complementGroup<T0, N>(out);
  Detail::storeGroup<T0, N>(dst, out);
}

// The width of a mode's kernel: 256-bit lanes at most (AVX2).
template <class Kernel>
inline const LaneKernelOf<256> kLanes(Kernel::kLanesName);

// Func is the mode's scalar term, for the tail only.
template <class Kernel, class Func, int T0, int T1, int T3, int T4>
void rows(const int* extent, int step, bool inverted, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1,
          const Sample<T3>* x2, const Sample<T4>* a2, float opacity) {
  // Outside the contract (a width that is not a multiple of 16): the rest of
  // the row by the scalar arithmetic, never past the row.
  auto tail = [&](std::int64_t j, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba, const Sample<T3>* s,
                  const Sample<T4>* sa) {
    const std::int32_t one[2] = {1, 1};
    Combiner::scalarLoops<Func, T0, T1, T3, T4>(one, inverted, opacity, d + j, b + j, ba + j, s + j, sa + j);
  };
  runLanes(kLanes<Kernel>, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    const Floats<N> o = Floats<N>::splat(opacity);
    auto plain = [&](std::int64_t i, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba, const Sample<T3>* s,
                     const Sample<T4>* sa)
                     TAVRO_LANES { group<Kernel, false, T0, T1, T3, T4, N>(d + i, b + i, ba + i, s + i, sa + i, o); };
    auto complemented = [&](std::int64_t i, Sample<T0>* d, const Sample<T1>* b, const Sample<T1>* ba,
                            const Sample<T3>* s, const Sample<T4>* sa) TAVRO_LANES {
      group<Kernel, true, T0, T1, T3, T4, N>(d + i, b + i, ba + i, s + i, sa + i, o);
    };
    if (inverted)
      Detail::groupRows(extent, step, complemented, tail, dst, x1, a1, x2, a2);
    else
      Detail::groupRows(extent, step, plain, tail, dst, x1, a1, x2, a2);
  });
}

}  // namespace CombinerLanes
}  // namespace Tavro::DataStorage::Simd

// Defines the entry and the row kernel of the tag Kernel (a name in Simd::)
// whose scalar term is Func; each translation unit of the family has them.
#define TAVRO_COMBINER_KERNEL_BODIES(Kernel, Func)                                                                   \
  template <int T0, int T1, int T2, int T3, int T4>                                                                  \
  void Tavro::DataStorage::Simd::Kernel::applyStep(const int* extent, int step, bool inverted, Sample<T0>* dst,      \
                                                   const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2, \
                                                   const Sample<T4>* a2, float opacity) {                            \
    CombinerLanes::rows<Kernel, Func, T0, T1, T3, T4>(extent, step, inverted, dst, x1, a1, x2, a2, opacity);         \
  }                                                                                                                  \
  template <int T0, int T1, int T2, int T3, int T4>                                                                  \
  void Tavro::DataStorage::Simd::Kernel::apply(const int* extent, bool inverted, Sample<T0>* dst,                    \
                                               const Sample<T1>* x1, const Sample<T2>* a1, const Sample<T3>* x2,     \
                                               const Sample<T4>* a2, float opacity) {                                \
    applyStep<T0, T1, T2, T3, T4>(extent, Detail::kGroup, inverted, dst, x1, a1, x2, a2, opacity);                   \
  }
