#pragma once
// The Multiply blend term (processing/blend/Multiply.h) for the
// separable blend kernels. Included only by the Multiply blend translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerLanes {

// T = S P, as the loops.
template <>
struct Term<MultiplyFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    return wPlusT(q, q.S * q.P);
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerLanes
