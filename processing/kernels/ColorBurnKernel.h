#pragma once
// The Color Burn composite (processing/blend/ColorBurn.h) for the
// separable blend kernels. Included only by the Color Burn translation
// units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerLanes {

// c0 = (ab as' where P == ab, else 0) + (1 - as') P, the composite where
// S == 0; c1 = ((T + (1 - ab) S) + ab as') - m ab as' with m = min(q, 1), q =
// (1 - cb) / cs (a NaN q gives 1), elsewhere. A quarter whose S are all 0
// divides nothing.
template <>
struct Term<ColorBurnFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F one = F::splat(1.0f);
    const F t = (one - q.as) * q.P;
    const F c0 = select(q.P == q.ab, q.abas, F::zero()) + t;
    const auto zeroS = q.S == F::zero();
    if (all(zeroS)) return c0;
    // Lanes with S == 0 may divide by 0 here; their quotients are dropped.
    const F m = min(one, (one - q.cb) / q.cs);
    const F c1 = ((t + ((one - q.ab) * q.S)) + q.abas) - (m * q.abas);
    return select(zeroS, c0, c1);
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerLanes
