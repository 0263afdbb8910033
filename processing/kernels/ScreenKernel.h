#pragma once
// The SSE2 Screen composite (processing/blend/Screen.h) for the separable
// blend kernels. Included only by the Screen translation units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerSse {

// co = (P + S) - P S, as the loops.
template <>
struct Term<ScreenFn> {
  static __m128 co(const Quarter& q) { return _mm_sub_ps(_mm_add_ps(q.P, q.S), _mm_mul_ps(q.P, q.S)); }
};

}  // namespace Tavro::DataStorage::Simd::CombinerSse
