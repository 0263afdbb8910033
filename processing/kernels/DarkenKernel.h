#pragma once
// The Darken term (processing/blend/Darken.h) for the separable blend
// kernels. Included only by the Darken translation units.

#include "processing/kernels/CombinerKernelsImpl.h"

namespace Tavro::DataStorage::Simd::CombinerLanes {

// min(t0, t1) gives t1 where the products are equal or either is NaN; the
// loops give t0 there.
template <>
struct Term<DarkenFn> {
  template <class F>
  TAVRO_LANES static F co(const Quarter<F>& q) {
    const F t0 = q.as * q.P;
    const F t1 = q.ab * q.S;
    return wPlusT(q, min(t1, t0));
  }
};

}  // namespace Tavro::DataStorage::Simd::CombinerLanes
