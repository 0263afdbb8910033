#pragma once
// The SSE2 Color Dodge composite (processing/blend/ColorDodge.h) for the
// separable blend kernels. Included only by the Color Dodge translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerSse {

// P == 0 first: co = S (1 - ab). Elsewhere B = min(cb / (1 - cs), 1) where
// S < as' (a NaN quotient gives 1) and 1 in the other lanes, co = W + (ab
// as') B. The loops test as' > S first; the two orders part only where ab cb
// underflows to 0. A quarter with no lane where S < as' divides nothing, and
// one whose P are all 0 forms no term.
template <>
struct Term<ColorDodgeFn> {
  static __m128 co(const Quarter& q) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zeroP = _mm_cmpeq_ps(q.P, _mm_setzero_ps());
    const __m128 source = _mm_mul_ps(q.S, _mm_sub_ps(one, q.ab));
    if (_mm_movemask_ps(zeroP) == 0xF) return source;
    __m128 b = one;
    const __m128 below = _mm_cmplt_ps(q.S, q.as);
    if (_mm_movemask_ps(below) != 0) {
      // Lanes outside below may divide by 0; their quotients are dropped.
      const __m128 d = _mm_div_ps(q.cb, _mm_sub_ps(one, q.cs));
      b = select(below, _mm_min_ps(d, one), one);
    }
    return select(zeroP, source, wPlusT(q, _mm_mul_ps(q.abas, b)));
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerSse
