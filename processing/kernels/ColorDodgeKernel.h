#pragma once
// The Color Dodge composite (processing/blend/ColorDodge.h) for the
// separable blend kernels. Included only by the Color Dodge translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerLanes {

// P == 0 first: co = S (1 - ab). Elsewhere B = min(cb / (1 - cs), 1) where
// S < as' (a NaN quotient gives 1) and 1 in the other lanes, co = W + (ab
// as') B. The loops test as' > S first; the two orders part only where ab cb
// underflows to 0. A quarter with no lane where S < as' divides nothing, and
// one whose P are all 0 forms no term.
template <>
struct Term<ColorDodgeFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F one = F::splat(1.0f);
    const auto zeroP = q.P == F::zero();
    const F source = q.S * (one - q.ab);
    if (all(zeroP)) return source;
    F b = one;
    const auto below = q.S < q.as;
    if (below.bits() != 0) {
      // Lanes outside below may divide by 0; their quotients are dropped.
      const F d = q.cb / (one - q.cs);
      b = select(below, min(one, d), one);
    }
    return select(zeroP, source, wPlusT(q, q.abas * b));
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerLanes
