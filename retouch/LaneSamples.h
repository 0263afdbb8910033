#pragma once
// Float results in lanes into integer samples, as storeRounded and
// fromFraction make them one at a time: times the full scale, rounded half
// away from zero, limited to the type; NaN gives 0. And samples into lanes
// of fractions, as fraction() divides them. At every lane width.
#include "storage/VectorLanes.h"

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

// The lanes' fractions as samples of T at out.
template <class T, int N>
TAVRO_LANES inline void storeFractions(T* out, DataStorage::Simd::Floats<N> v) {
  using F = DataStorage::Simd::Floats<N>;
  if constexpr (std::is_same_v<T, uint8_t>) {
    const F full = F::splat(255.0f);
    roundedLanes(v * full, full).storeU8(out);
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    const F full = F::splat(65535.0f);
    roundedLanes(v * full, full).storeU16(out);
  } else {
    static_assert(std::is_same_v<T, float>, "8-bit, 16-bit or float samples");
    v.store(out);
  }
}

// Samples of T at p as fractions, each divided by the full scale as
// fraction() does (float samples as they are).
template <class T, int N>
TAVRO_LANES inline DataStorage::Simd::Floats<N> loadFractions(const T* p) {
  using F = DataStorage::Simd::Floats<N>;
  using I = DataStorage::Simd::Ints<N>;
  if constexpr (std::is_same_v<T, uint8_t>) {
    return toFloats(I::loadU8(p)) / F::splat(255.0f);
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return toFloats(I::loadU16(p)) / F::splat(65535.0f);
  } else {
    static_assert(std::is_same_v<T, float>, "8-bit, 16-bit or float samples");
    return F::load(p);
  }
}

// The samples' values (not fractions) as floats.
template <class T, int N>
TAVRO_LANES inline DataStorage::Simd::Floats<N> loadValues(const T* p) {
  using I = DataStorage::Simd::Ints<N>;
  if constexpr (std::is_same_v<T, uint8_t>) {
    return toFloats(I::loadU8(p));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return toFloats(I::loadU16(p));
  } else {
    static_assert(std::is_same_v<T, float>, "8-bit, 16-bit or float samples");
    return DataStorage::Simd::Floats<N>::load(p);
  }
}

}  // namespace Tavro::Document::Filters::Detail
