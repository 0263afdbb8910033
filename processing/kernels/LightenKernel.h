#pragma once
// The SSE2 Lighten term (processing/blend/Lighten.h) for the separable
// blend kernels. Included only by the Lighten translation units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerSse {

// max(t0, t1) gives t1 where the products are equal or either is NaN; the
// loops give t0 there.
template <>
struct Term<LightenFn> {
  static __m128 co(const Quarter& q) {
    const __m128 t0 = _mm_mul_ps(q.as, q.P);
    const __m128 t1 = _mm_mul_ps(q.ab, q.S);
    return wPlusT(q, _mm_max_ps(t0, t1));
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerSse
