#pragma once
// What the resampling families need to know about a sample type: the value
// of an opaque alpha sample, how an alpha sample weighs a tap, the default
// background, the type of block sums, and the ways a computed float value
// is stored back into a sample.

#include "storage/ChannelTraits.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Tavro::DataStorage {

// Built on the channel traits, so the scale of each type is stated once.
template <class T>
struct ResampleTraits : ChannelTraits<channelTypeOf<T>()> {
  using Base = ChannelTraits<channelTypeOf<T>()>;
  static constexpr float kOpaqueF = Base::kFullF;
  static constexpr T kOpaque = static_cast<T>(kOpaqueF);
  static constexpr double kMax = kOpaqueF;
  // Integer block sums are 64-bit: a large box of 16-bit samples overflows 32 bits.
  using BlockSum = std::conditional_t<Base::kIsFloat, float, std::uint64_t>;
  static float alphaWeight(T a) {
    if constexpr (Base::kIsFloat)
      return a;
    else
      return static_cast<float>(a) / kOpaqueF;
  }
};

template <class T>
using BlockSum = typename ResampleTraits<T>::BlockSum;

namespace Resample {

// v + 0.5 (v - 0.5 below zero) truncated toward zero, limited to the
// sample range. NaN stores 0: a float that is not a number never reaches an
// integer conversion.
template <class T>
inline T storeRounded(float v) {
  static_assert(!ResampleTraits<T>::kIsFloat, "integer samples only");
  const float r = v < 0.0f ? v - 0.5f : v + 0.5f;
  if (!(r > 0.0f)) return 0;
  if (r >= static_cast<float>(ResampleTraits<T>::kMax)) return ResampleTraits<T>::kOpaque;
  return static_cast<T>(static_cast<std::int32_t>(r));
}

// Integer samples round and clamp; floats are stored as computed, or limited
// to [0, 1] when clampUnit is set.
template <class T>
inline T storeValue(float v, bool clampUnit) {
  if constexpr (ResampleTraits<T>::kIsFloat) {
    if (clampUnit) {
      if (v < 0.0f) return 0.0f;
      if (v > 1.0f) return 1.0f;
    }
    return v;
  } else {
    return storeRounded<T>(v);
  }
}

// The bicubic store: floats take min(1, v), then 0 when below 0.
template <class T>
inline T storeLimited(float v) {
  if constexpr (ResampleTraits<T>::kIsFloat) {
    float r = std::fmin(1.0f, v);
    if (r < 0.0f) r = 0.0f;
    return r;
  } else {
    return storeRounded<T>(v);
  }
}

}  // namespace Resample
}  // namespace Tavro::DataStorage
