#pragma once
// A test-side model of the Normal blend's compositing kernels, written from
// their rule alone: every step one rounded single-precision operation in the
// stated grouping, the conversion constants taken from their bit patterns,
// and nothing shared with processing/ beyond the sample types. Out-of-range
// results saturate to the destination's range (NaN gives 0).

#include <cmath>
#include <cstdint>
#include <cstring>

#include "processing/ChannelTraits.h"

namespace Tavro::CompositeModel {

using Tavro::DataStorage::Sample;

inline float fromBits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Nearest single-precision numbers to 1/255 and 1/65535.
inline const float kC8 = fromBits(0x3B808081u);
inline const float kC16 = fromBits(0x37800080u);

template <int T>
float conv(Sample<T> v) {
  if constexpr (T == -1)
    return static_cast<float>(v) * kC8;
  else if constexpr (T == -2)
    return static_cast<float>(v) * kC16;
  else
    return v;
}

template <int D>
constexpr float kScale = D == -1 ? 255.0f : 65535.0f;

// Round to nearest, ties to even (the default environment), then saturate.
template <int D>
Sample<D> storeInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::nearbyint(v);
  if (r <= 0.0f) return 0;
  if (r >= kScale<D>) return static_cast<Sample<D>>(kScale<D>);
  return static_cast<Sample<D>>(r);
}

// The backdrop colour a transparent sample receives.
template <int D, int B>
Sample<D> backdrop(Sample<B> x1) {
  if constexpr (D == B) {
    return x1;
  } else if constexpr (D == -1 && B == -2) {
    return static_cast<Sample<D>>((static_cast<std::uint32_t>(x1) + 127u) / 257u);
  } else if constexpr (D == -2 && B == -1) {
    return static_cast<Sample<D>>(static_cast<std::uint32_t>(x1) * 257u);
  } else if constexpr (B == -3) {
    return storeInt<D>(x1 * kScale<D>);
  } else {
    return conv<B>(x1);
  }
}

// One sample with source weight k.
template <int D, int B, int S>
Sample<D> composite(Sample<B> x1, Sample<B> a1, Sample<S> x2, float k) {
  const float a = conv<B>(a1);
  const float sum = a + k;
  const float prod = a * k;
  const float ar = sum - prod;
  if (ar == 0.0f) return backdrop<D, B>(x1);
  const float c = conv<B>(x1);
  const float s = conv<S>(x2) * k;
  const float p = a * c;
  const float rest = 1.0f - k;
  const float kept = rest * p;
  const float num = kept + s;
  if constexpr (D == -3) {
    return num < ar ? num / ar : 1.0f;
  } else {
    if (!(num < ar)) return static_cast<Sample<D>>(kScale<D>);
    const float q = num / ar;
    return storeInt<D>(q * kScale<D>);
  }
}

// The source weight of the three modes.
template <int M>
float weightMasked(Sample<M> a2) {
  return conv<M>(a2);
}
template <int M>
float weightMaskedOpacity(Sample<M> a2, float opacity) {
  return conv<M>(a2) * opacity;
}

}  // namespace Tavro::CompositeModel
