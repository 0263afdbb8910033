#pragma once
// The multiply's per-element rule and its vector kernels, one per type triple
// (destination T0, inputs T1 and T2). The computation type C is float when
// both inputs are float, 16-bit when either is 16-bit, else 8-bit; both
// inputs go to C, are multiplied and normalised there, and the product goes
// to T0.
//
// Where the element loop and the kernel differ:
// - float to integer: the loop adds 0.5 and truncates, the kernel rounds
//   halves to even; both saturate to 0..full (NaN gives 0);
// - a float zero product: the loop stores +0.0, the kernel keeps -0.0.
// Every triple without a float input gives the same value on both paths.

#include <cstdint>

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage {

namespace MulRule {

constexpr int computation(int t1, int t2) {
  return (t1 == kTypeF32 && t2 == kTypeF32) ? kTypeF32 : (t1 == kTypeU16 || t2 == kTypeU16) ? kTypeU16 : kTypeU8;
}

// The normalised product in C.
template <int C>
inline Sample<C> product(Sample<C> a, Sample<C> b) {
  if constexpr (C == kTypeU8)
    return Channel::mul8(a, b);
  else if constexpr (C == kTypeU16)
    return static_cast<Sample<C>>(Channel::div65535(std::uint32_t(a) * b + 32767u));
  else
    return a * b;
}

// kLoop: the element loop's conversions (half up, + 0.0 on a float
// product); otherwise the kernel's (half to even, sign of zero kept).
template <int T0, int T1, int T2, bool kLoop>
inline Sample<T0> element(Sample<T1> a, Sample<T2> b) {
  constexpr int C = computation(T1, T2);
  if constexpr (kLoop) {
    Sample<C> p = product<C>(Channel::convertSampleLoop<C, T1>(a), Channel::convertSampleLoop<C, T2>(b));
    if constexpr (C == kTypeF32) p = p + 0.0f;
    return Channel::convertSampleLoop<T0, C>(p);
  } else {
    return Channel::convertSample<T0, C>(
        product<C>(Channel::convertSample<C, T1>(a), Channel::convertSample<C, T2>(b)));
  }
}

}  // namespace MulRule

namespace Simd {

// extent {w, h}, w a positive multiple of 16; rows 64 elements apart.
template <int T0, int T1, int T2>
void mul(const int* extent, Sample<T0>* dst, const Sample<T1>* src1, const Sample<T2>* src2);

namespace Reference {
// The kernel's values one element at a time.
template <int T0, int T1, int T2>
void mul(const int* extent, Sample<T0>* dst, const Sample<T1>* src1, const Sample<T2>* src2) {
  for (int y = 0; y < extent[1]; ++y, dst += 64, src1 += 64, src2 += 64)
    for (int x = 0; x < extent[0]; ++x) dst[x] = MulRule::element<T0, T1, T2, false>(src1[x], src2[x]);
}
}  // namespace Reference

}  // namespace Simd
}  // namespace Tavro::DataStorage
