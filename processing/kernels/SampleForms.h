#pragma once
// The per-sample forms of the interpolation kernels: the working precision a
// member computes in, the lerp of each precision and the loads that move a
// sample between precisions. The scalar reference applies them one sample at
// a time; the SSE2 kernels apply the same forms sixteen samples at a time and
// must agree bit for bit.

#include <algorithm>
#include <cstdint>

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage::Simd {

// Working precision of lerpMasked and lerpUniform: the two colours alone
// decide (float only when both are float, else 16-bit when either is).
constexpr int colourPrecision(int a, int b) {
  return (a == kTypeF32 && b == kTypeF32) ? -3 : (a == kTypeU16 || b == kTypeU16) ? -2 : -1;
}

// Working precision of lerpMaskedOpacity: the weight counts as much as the
// colours (16-bit when any is, else 8-bit when any is, else float).
constexpr int workingPrecision(int a, int b, int m) {
  return (a == kTypeU16 || b == kTypeU16 || m == kTypeU16) ? kTypeU16
         : (a == kTypeU8 || b == kTypeU8 || m == kTypeU8)  ? kTypeU8
                                                           : kTypeF32;
}

// The opacity argument of lerpMaskedOpacity: an integer whose low 8 or 16
// bits carry it in the integer precisions, a float in the float precision.
template <int A, int B, int M>
using OpacityArg = std::conditional_t<workingPrecision(A, B, M) == -3, float, int>;

namespace Forms {

// floor(((255 - m) * a + m * b + 127) / 255): never a tie, 255 being odd.
inline std::uint8_t lerp8(std::uint32_t a, std::uint32_t b, std::uint32_t m) {
  const std::uint32_t c = 255u - m;
  const std::uint32_t t = m * b + c * a + 127u;
  return static_cast<std::uint8_t>(Channel::div255(t));
}

// floor(((65535 - m) * a + m * b + 32767) / 65535), formed exactly in 32 bits.
inline std::uint16_t lerp16(std::uint32_t a, std::uint32_t b, std::uint32_t m) {
  const std::uint32_t t = (65535u - m) * a + m * b;
  return static_cast<std::uint16_t>(Channel::div65535(t + 32767u));
}

// a * (1 - m) + b * m in four rounded steps; a + (b - a) * m would differ in
// the last bit for about three inputs in ten.
inline float lerpF(float a, float b, float m) {
  const float c = 1.0f - m;
  const float p = c * a;
  const float q = b * m;
  return q + p;
}

// The lerp of working precision P on samples already in that precision.
template <int P>
inline Sample<P> lerp(Sample<P> a, Sample<P> b, Sample<P> m) {
  if constexpr (P == kTypeU8)
    return lerp8(a, b, m);
  else if constexpr (P == kTypeU16)
    return lerp16(a, b, m);
  else
    return lerpF(a, b, m);
}

// The 8-bit opacity weight: round(m8 * o / 255) as floor((m8 * o + 127) / 255).
inline std::uint8_t opacityWeight8(std::uint32_t m8, std::uint32_t o) {
  return static_cast<std::uint8_t>(Channel::div255(m8 * o + 127u));
}

// The 16-bit opacity weight: round(m16 * o / 65535).
inline std::uint16_t opacityWeight16(std::uint32_t m16, std::uint32_t o) {
  return static_cast<std::uint16_t>(Channel::div65535(m16 * o + 32767u));
}

}  // namespace Forms
}  // namespace Tavro::DataStorage::Simd
