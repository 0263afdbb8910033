#pragma once
// The SSE2 Color Burn composite (processing/blend/ColorBurn.h) for the
// separable blend kernels. Included only by the Color Burn translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerSse {

// c0 = (ab as' where P == ab, else 0) + (1 - as') P, the composite where
// S == 0; c1 = ((T + (1 - ab) S) + ab as') - m ab as' with m = min(q, 1), q =
// (1 - cb) / cs (a NaN q gives 1), elsewhere. A quarter whose S are all 0
// divides nothing.
template <>
struct Term<ColorBurnFn> {
  static __m128 co(const Quarter& q) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 t = _mm_mul_ps(_mm_sub_ps(one, q.as), q.P);
    const __m128 c0 = _mm_add_ps(_mm_and_ps(_mm_cmpeq_ps(q.P, q.ab), q.abas), t);
    const __m128 zeroS = _mm_cmpeq_ps(q.S, _mm_setzero_ps());
    if (_mm_movemask_ps(zeroS) == 0xF) return c0;
    // Lanes with S == 0 may divide by 0 here; their quotients are dropped.
    const __m128 m = _mm_min_ps(_mm_div_ps(_mm_sub_ps(one, q.cb), q.cs), one);
    const __m128 c1 =
        _mm_sub_ps(_mm_add_ps(_mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(one, q.ab), q.S)), q.abas), _mm_mul_ps(m, q.abas));
    return select(zeroS, c0, c1);
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerSse
