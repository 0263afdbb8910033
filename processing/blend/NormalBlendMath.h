#pragma once
// The Normal blend's per-element arithmetic as the element loops do it. The
// interpolation modes share their lerp (SampleForms.h) with the
// interpolation kernels; the compositing modes mirror the compositing
// kernels' grouping. Where the loops differ from the kernels:
// - float to integer: the loops add 0.5 and truncate, the kernels round
//   halves to even; both saturate to 0..full (NaN gives 0);
// - compositing: the loops store the quotient n / ar (a float destination
//   may get 1.0000001), the kernels store exactly full once n reaches ar;
// - float results: the loops add +0.0 (no negative zero), the kernels keep
//   the sign.

#include "processing/ChannelTraits.h"
#include "processing/kernels/SampleForms.h"

namespace Tavro::DataStorage::NormalBlendMath {

using Channel::convertSampleLoop;
using Channel::toUnit;

// A result of precision P (or a fraction, P = -3) into the destination.
template <int D, int P>
inline Sample<D> store(Sample<P> r) {
  if constexpr (D == kTypeF32 && P == kTypeF32)
    return r + 0.0f;
  else
    return convertSampleLoop<D, P>(r);
}

// Compositing with source weight k: ar = (a + k) - (a k); where ar is zero
// the backdrop colour, converted; otherwise (c k + (a b)(1 - k)) / ar.
template <int D, int B, int S>
inline Sample<D> composite(Sample<B> cb, Sample<B> ab, const Sample<S>* cs, float k) {
  const float a = toUnit<B>(ab);
  const float ar = (a + k) - (a * k);
  if (ar == 0.0f) return convertSampleLoop<D, B>(cb);
  const float b = toUnit<B>(cb);
  const float c = toUnit<S>(*cs);
  const float ck = c * k;
  const float ab1 = a * b;
  const float rest = 1.0f - k;
  const float n = ck + ab1 * rest;
  const float v = n / ar;
  if constexpr (D == kTypeF32)
    return v + 0.0f;
  else
    return convertSampleLoop<D, kTypeF32>(v);
}

// Interpolation at precision P from cb to cs by w (already in P).
template <int D, int P, int B, int S>
inline Sample<D> interpolate(Sample<B> cb, Sample<S> cs, Sample<P> w) {
  return store<D, P>(Simd::Forms::lerp<P>(convertSampleLoop<P, B>(cb), convertSampleLoop<P, S>(cs), w));
}

// The weight of mode 5 at the working precision W, o the working opacity.
template <int W, int M>
inline Sample<W> maskTimesOpacity(Sample<M> m, Sample<W> o) {
  const Sample<W> mw = convertSampleLoop<W, M>(m);
  if constexpr (W == kTypeU8)
    return Simd::Forms::opacityWeight8(mw, o);
  else if constexpr (W == kTypeU16)
    return Simd::Forms::opacityWeight16(mw, o);
  else
    return mw * o;
}

}  // namespace Tavro::DataStorage::NormalBlendMath
