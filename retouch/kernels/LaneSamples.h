#pragma once
// Float results in lanes into integer samples, as storeRounded and
// fromFraction make them one at a time: times the full scale, rounded half
// away from zero, limited to the type; NaN gives 0. And samples into lanes
// of fractions, as fraction() divides them. At every lane width.
#include "core/VectorLanes.h"

#include <cstdint>
#include <type_traits>

namespace Tavro::Document::Filters::Detail {

// x already times the full scale; integers of 0..full.
template <int N>
TAVRO_LANES inline DataStorage::Simd::Ints<N> roundedLanes(DataStorage::Simd::Floats<N> x,
                                                           DataStorage::Simd::Floats<N> full) {
  using F = DataStorage::Simd::Floats<N>;
  const F zero = F::zero();
  const F t = x + select(x >= zero, F::splat(0.5f), F::splat(-0.5f));
  // The full scale for t >= full; t <= 0 and NaN give 0.
  const auto n = toIntsTruncated(min(full, t));
  return select(t > zero, n, DataStorage::Simd::Ints<N>::zero());
}

// The kernels over samples take 2 N of them a step, two vectors, as the
// narrow types convert to and from lanes in pairs.

// Two vectors of fractions as samples of T at out.
template <class T, int N>
TAVRO_LANES inline void storeFractions(T* out, DataStorage::Simd::Floats<N> lo, DataStorage::Simd::Floats<N> hi) {
  using F = DataStorage::Simd::Floats<N>;
  if constexpr (std::is_same_v<T, uint8_t>) {
    const F full = F::splat(255.0f);
    storeU8(out, roundedLanes(lo * full, full), roundedLanes(hi * full, full));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    const F full = F::splat(65535.0f);
    storeU16(out, roundedLanes(lo * full, full), roundedLanes(hi * full, full));
  } else {
    static_assert(std::is_same_v<T, float>, "8-bit, 16-bit or float samples");
    lo.store(out);
    hi.store(out + N);
  }
}

// 2 N samples of T at p as floats: their values (not fractions).
template <class T, int N>
TAVRO_LANES inline void loadValues(const T* p, DataStorage::Simd::Floats<N>& lo, DataStorage::Simd::Floats<N>& hi) {
  using F = DataStorage::Simd::Floats<N>;
  if constexpr (std::is_same_v<T, float>) {
    lo = F::load(p);
    hi = F::load(p + N);
  } else {
    static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t>, "8-bit, 16-bit or float samples");
    DataStorage::Simd::Ints<N> a, b;
    if constexpr (std::is_same_v<T, uint8_t>)
      loadU8(p, a, b);
    else
      loadU16(p, a, b);
    lo = toFloats(a);
    hi = toFloats(b);
  }
}

// The same as fractions, each divided by the full scale as fraction() does
// (float samples as they are).
template <class T, int N>
TAVRO_LANES inline void loadFractions(const T* p, DataStorage::Simd::Floats<N>& lo, DataStorage::Simd::Floats<N>& hi) {
  using F = DataStorage::Simd::Floats<N>;
  loadValues<T, N>(p, lo, hi);
  if constexpr (!std::is_same_v<T, float>) {
    const F full = F::splat(std::is_same_v<T, uint8_t> ? 255.0f : 65535.0f);
    lo = lo / full;
    hi = hi / full;
  }
}

}  // namespace Tavro::Document::Filters::Detail
