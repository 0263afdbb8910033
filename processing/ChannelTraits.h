#pragma once
// Everything that depends on a channel type (-1 8-bit, -2 16-bit, -3 float):
// the element types and full scales (shared with the storage), the
// conversions between types and the two float-to-integer roundings. Every
// pixel family takes its type knowledge from here, so no formula switches on
// a type code.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The per-type traits themselves (element types, full scales, kC8/kC16)
// are shared with the storage.
#include "storage/ChannelTraits.h"

namespace Tavro::DataStorage {

template <int T>
using Sample = typename ChannelTraits<T>::Element;

// Codes in the order used by every family's member index (-1, -2, -3).
constexpr int kChannelTypes[3] = {kTypeU8, kTypeU16, kTypeF32};

namespace Channel {

inline std::uint32_t floatBits(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline float bitsFloat(std::uint32_t u) {
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Float to an integer sample, saturated to 0..full: NaN and everything below
// zero give 0, everything at or above full gives full. In range, the vector
// kernels round halves to even (the processor's default rounding)...
template <int T>
inline Sample<T> roundEvenSaturated(float scaled) {
  static_assert(!ChannelTraits<T>::kIsFloat, "integer channel types only");
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= ChannelTraits<T>::kFullF) return static_cast<Sample<T>>(ChannelTraits<T>::kFull);
  return static_cast<Sample<T>>(std::nearbyint(scaled));
}

// ...while the element loops add one half in single precision and truncate.
// Both saturate: a wrapped low byte is never a meaningful sample.
template <int T>
inline Sample<T> roundHalfUpSaturated(float scaled) {
  static_assert(!ChannelTraits<T>::kIsFloat, "integer channel types only");
  const float t = scaled + 0.5f;
  if (!(t > 0.0f)) return 0;
  if (t >= ChannelTraits<T>::kFullF) return static_cast<Sample<T>>(ChannelTraits<T>::kFull);
  return static_cast<Sample<T>>(static_cast<std::int32_t>(t));
}

// The fraction a sample stands for: one rounded product for integer
// samples, the stored value (unclamped) for floats.
template <int T>
inline float toUnit(Sample<T> v) {
  if constexpr (ChannelTraits<T>::kIsFloat)
    return v;
  else
    return static_cast<float>(v) * ChannelTraits<T>::kScale;
}

// floor((x + 127) / 257): 127, not 128, so 129 gives 0 and 130 gives 1.
inline std::uint8_t narrow16to8(std::uint16_t x) {
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(x + 127u) * 16711936u) >> 32);
}

inline std::uint16_t widen8to16(std::uint8_t x) {
  return static_cast<std::uint16_t>(x * 257u);
}

// One sample from type From to type To, as the vector kernels convert:
// integer widening x * 257, narrowing floor((x + 127) / 257), integers to
// fractions, fractions to integers rounded half to even and saturated.
template <int To, int From>
inline Sample<To> convertSample(Sample<From> v) {
  if constexpr (To == From)
    return v;
  else if constexpr (To == kTypeF32)
    return toUnit<From>(v);
  else if constexpr (From == kTypeF32)
    return roundEvenSaturated<To>(v * ChannelTraits<To>::kFullF);
  else if constexpr (To == kTypeU16)
    return widen8to16(v);
  else
    return narrow16to8(v);
}

// The same conversions as the element loops do them: only float to integer
// differs (one half added, then truncated).
template <int To, int From>
inline Sample<To> convertSampleLoop(Sample<From> v) {
  if constexpr (From == kTypeF32 && To != kTypeF32)
    return roundHalfUpSaturated<To>(v * ChannelTraits<To>::kFullF);
  else
    return convertSample<To, From>(v);
}

// Normalised products of two samples.
inline std::uint8_t mul8(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint8_t>((a * b * 32897u + 4177919u) >> 23);
}

inline std::uint16_t mul16(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint16_t>((a * b + 32767u) / 65535u);
}

// Exact floor(S / 65535) for every S up to 65535^2 + 32767 with shifts and
// adds only; every 16-bit rounded quotient of the kernels goes through it.
inline std::uint32_t div65535(std::uint32_t s) {
  return (s + (s >> 16) + (((s & 0xFFFFu) + (s >> 15)) >> 16)) >> 16;
}

// floor(t / 255) for every t up to 65535, as multiply-high and shift.
inline std::uint32_t div255(std::uint32_t t) {
  return (t * 32897u) >> 23;
}

}  // namespace Channel
}  // namespace Tavro::DataStorage
