#pragma once
// The Screen composite (processing/blend/Screen.h) for the separable
// blend kernels. Included only by the Screen translation units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerLanes {

// co = (P + S) - P S, as the loops.
template <>
struct Term<ScreenFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    return (q.P + q.S) - (q.P * q.S);
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerLanes
