#pragma once
// The SSE2 Multiply blend term (processing/blend/Multiply.h) for the
// separable blend kernels. Included only by the Multiply blend translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerSse {

// T = S P, as the loops.
template <>
struct Term<MultiplyFn> {
  static __m128 co(const Quarter& q) { return wPlusT(q, _mm_mul_ps(q.S, q.P)); }
};

}  // namespace Tavro::DataStorage::Simd::CombinerSse
