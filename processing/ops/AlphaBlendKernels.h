#pragma once
// The alpha blend's arithmetic and its vector kernels:
//   alphaUnionOpacity (T0, T1, T2): a + k b - k a b   (modes 0 and 1)
//   alphaUnion        (T0, T1, T2): a + b - a b       (mode 2)
//   alphaScale        (T0, T2):     k b               (mode 4; input 1 is 0)
// unit(x) is x * kC8, x * kC16 or x; the union is s = A + B', p = A * B',
// r = s - p, each one rounded single-precision step.
//
// Where the element loops and the kernels differ:
// - storing r into an integer destination: the loops add 0.5 and truncate,
//   the kernels round halves to even; both saturate to 0..full;
// - alphaScale's integer opacity: the loops truncate k * full + 0.5, the
//   kernels round k * full to even (k = 0.3 gives 77 and 76 at 8 bits);
// - mode 1: the loops quantise k * b[0] once in input 2's own type, the
//   kernels form unit(b) * k per element.

#include <cstdint>

#include "processing/ChannelTraits.h"
#include "processing/ops/MultiplyKernels.h"

namespace Tavro::DataStorage {

namespace AlphaRule {

// The union of two fractions, in the kernels' order.
inline float unite(float A, float B) {
  const float s = A + B;
  const float p = A * B;
  return s - p;
}

// k x in the sample's own type, with the integer opacity K of that type
// (K8 or K16) for integer samples.
template <int T>
inline Sample<T> scale(Sample<T> x, std::uint32_t K, float k) {
  if constexpr (T == kTypeF32)
    return x * k;
  else
    return MulRule::product<T>(x, static_cast<Sample<T>>(K));
}

}  // namespace AlphaRule

namespace Simd {

template <int T0, int T1, int T2>
void alphaUnionOpacity(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k);
template <int T0, int T1, int T2>
void alphaUnion(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b);
template <int T0, int T2>
void alphaScale(const int* extent, Sample<T0>* dst, const Sample<T2>* b, float k);

namespace Reference {

template <int T0, int T1, int T2>
void alphaUnionOpacity(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k) {
  for (int y = 0; y < extent[1]; ++y, dst += 64, a += 64, b += 64)
    for (int x = 0; x < extent[0]; ++x)
      dst[x] = Channel::convertSample<T0, kTypeF32>(
          AlphaRule::unite(Channel::toUnit<T1>(a[x]), Channel::toUnit<T2>(b[x]) * k));
}

template <int T0, int T1, int T2>
void alphaUnion(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b) {
  for (int y = 0; y < extent[1]; ++y, dst += 64, a += 64, b += 64)
    for (int x = 0; x < extent[0]; ++x)
      dst[x] =
          Channel::convertSample<T0, kTypeF32>(AlphaRule::unite(Channel::toUnit<T1>(a[x]), Channel::toUnit<T2>(b[x])));
}

// The kernels' integer opacity: k * full rounded half to even, saturated.
template <int T2>
inline std::uint32_t kernelOpacity(float k) {
  if constexpr (T2 == kTypeF32)
    return 0;
  else
    return Channel::convertSample<T2, kTypeF32>(k);
}

template <int T0, int T2>
void alphaScale(const int* extent, Sample<T0>* dst, const Sample<T2>* b, float k) {
  const std::uint32_t K = kernelOpacity<T2>(k);
  for (int y = 0; y < extent[1]; ++y, dst += 64, b += 64)
    for (int x = 0; x < extent[0]; ++x) dst[x] = Channel::convertSample<T0, T2>(AlphaRule::scale<T2>(b[x], K, k));
}

}  // namespace Reference
}  // namespace Simd
}  // namespace Tavro::DataStorage
