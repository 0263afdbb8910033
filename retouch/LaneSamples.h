#pragma once
// Four float results at a time into integer samples, as storeRounded and
// fromFraction make them one at a time: times the full scale, rounded half
// away from zero, limited to the type; NaN gives 0.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

namespace Tavro::Document::Filters::Detail {

// x already times the full scale; four 32-bit integers.
inline __m128i roundedLanes(__m128 x, __m128 full) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 upward = _mm_cmpge_ps(x, zero);
  const __m128 half = _mm_or_ps(_mm_and_ps(upward, _mm_set1_ps(0.5f)), _mm_andnot_ps(upward, _mm_set1_ps(-0.5f)));
  const __m128 t = _mm_add_ps(x, half);
  // min with full first picks full for t >= full; t <= 0 and NaN give 0.
  const __m128i n = _mm_cvttps_epi32(_mm_min_ps(t, full));
  return _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(t, zero)), n);
}

// Eight fractions (two vectors) as samples of T at out.
template <class T>
inline void storeFractions8(T* out, __m128 lo, __m128 hi) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128i words = _mm_packs_epi32(roundedLanes(_mm_mul_ps(lo, full), full),
                                          roundedLanes(_mm_mul_ps(hi, full), full));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    // Words past 32767 do not survive a signed pack: shifted down first and
    // back after.
    const __m128 full = _mm_set1_ps(65535.0f);
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i a = _mm_sub_epi32(roundedLanes(_mm_mul_ps(lo, full), full), bias);
    const __m128i b = _mm_sub_epi32(roundedLanes(_mm_mul_ps(hi, full), full), bias);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_xor_si128(_mm_packs_epi32(a, b), _mm_set1_epi16(int16_t(-32768))));
  } else {
    static_assert(std::is_same_v<T, float>, "8-bit, 16-bit or float samples");
    _mm_storeu_ps(out, lo);
    _mm_storeu_ps(out + 4, hi);
  }
}

// Eight samples of T at p as floats, each divided by the full scale as
// fraction() does (float samples as they are).
template <class T>
inline void loadFractions8(const T* p, __m128* lo, __m128* hi) {
  if constexpr (std::is_same_v<T, float>) {
    *lo = _mm_loadu_ps(p);
    *hi = _mm_loadu_ps(p + 4);
  } else {
    __m128i words;
    __m128 full;
    if constexpr (std::is_same_v<T, uint8_t>) {
      words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
      full = _mm_set1_ps(255.0f);
    } else {
      words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      full = _mm_set1_ps(65535.0f);
    }
    *lo = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128())), full);
    *hi = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(words, _mm_setzero_si128())), full);
  }
}

}  // namespace Tavro::Document::Filters::Detail
