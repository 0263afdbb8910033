#pragma once
// The lerps' integer and float arithmetic on SSE2 steps, beside the lane
// loads, stores and conversions they share with the storage. They give,
// lane for lane, the values of the scalar forms in SampleForms.h.

#include <emmintrin.h>

#include "processing/ChannelTraits.h"
#include "storage/SimdLanes.h"

namespace Tavro::DataStorage::Simd::Lanes {

// ---- Integer arithmetic of the lerps ----------------------------------------

// floor(S / 65535) per unsigned 32-bit lane, exact for S up to 65535^2 + 32767.
inline __m128i div65535(__m128i s) {
  const __m128i low = _mm_set1_epi32(0xFFFF);
  const __m128i t = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(s, low), _mm_srli_epi32(s, 15)), 16);
  return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(s, _mm_srli_epi32(s, 16)), t), 16);
}

// Exact 32-bit products of eight word pairs, lanes 0-3 and 4-7.
inline void mulWords(__m128i x, __m128i y, __m128i& lo4, __m128i& hi4) {
  const __m128i lo = _mm_mullo_epi16(x, y);
  const __m128i hi = _mm_mulhi_epu16(x, y);
  lo4 = _mm_unpacklo_epi16(lo, hi);
  hi4 = _mm_unpackhi_epi16(lo, hi);
}

// round(m * o / 65535) per word: floor((m * o + 32767) / 65535).
inline __m128i opacityWeight16(__m128i m, __m128i o) {
  __m128i lo4, hi4;
  mulWords(m, o, lo4, hi4);
  const __m128i half = _mm_set1_epi32(32767);
  return packU32ToU16(div65535(_mm_add_epi32(lo4, half)), div65535(_mm_add_epi32(hi4, half)));
}

// The 16-bit lerp on eight words: floor(((65535 - m) a + m b + 32767) / 65535).
inline __m128i lerp16(__m128i a, __m128i b, __m128i m) {
  const __m128i c = _mm_xor_si128(m, _mm_set1_epi32(-1));
  __m128i ca0, ca1, mb0, mb1;
  mulWords(c, a, ca0, ca1);
  mulWords(m, b, mb0, mb1);
  const __m128i half = _mm_set1_epi32(32767);
  const __m128i s0 = _mm_add_epi32(_mm_add_epi32(ca0, mb0), half);
  const __m128i s1 = _mm_add_epi32(_mm_add_epi32(ca1, mb1), half);
  return packU32ToU16(div65535(s0), div65535(s1));
}

// floor(t / 255) per word for t up to 65535: multiply-high by 32897, shift 7.
inline __m128i div255Words(__m128i t) {
  return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(32897))), 7);
}

// The 8-bit lerp on words holding bytes (0..255): floor(((255 - m) a + m b + 127) / 255).
inline __m128i lerp8Words(__m128i a, __m128i b, __m128i m) {
  const __m128i c = _mm_sub_epi16(_mm_set1_epi16(255), m);
  const __m128i t = _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(m, b), _mm_mullo_epi16(c, a)), _mm_set1_epi16(127));
  return div255Words(t);
}

// The same on 16 bytes: even and odd bytes in their own words, merged back.
inline __m128i lerp8(__m128i a, __m128i b, __m128i m) {
  const __m128i even = _mm_set1_epi16(0x00FF);
  const __m128i re = lerp8Words(_mm_and_si128(a, even), _mm_and_si128(b, even), _mm_and_si128(m, even));
  const __m128i ro = lerp8Words(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8), _mm_srli_epi16(m, 8));
  return _mm_or_si128(re, _mm_slli_epi16(ro, 8));
}

// round(m * o / 255) on 16 bytes, o in every word.
inline __m128i opacityWeight8(__m128i m, __m128i o) {
  const __m128i even = _mm_set1_epi16(0x00FF);
  const __m128i half = _mm_set1_epi16(127);
  const __m128i we = div255Words(_mm_adds_epu16(_mm_mullo_epi16(_mm_and_si128(m, even), o), half));
  const __m128i wo = div255Words(_mm_adds_epu16(_mm_mullo_epi16(_mm_srli_epi16(m, 8), o), half));
  return _mm_or_si128(we, _mm_slli_epi16(wo, 8));
}

// The float lerp: (1 - m) * a, b * m, then their sum; no fused steps.
inline __m128 lerpF(__m128 a, __m128 b, __m128 m) {
  const __m128 c = _mm_sub_ps(_mm_set1_ps(1.0f), m);
  const __m128 p = _mm_mul_ps(c, a);
  const __m128 q = _mm_mul_ps(b, m);
  return _mm_add_ps(q, p);
}

// The lerp of working precision P on a whole step.
template <int P>
inline Step<P> lerp(const Step<P>& a, const Step<P>& b, const Step<P>& m) {
  Step<P> r;
  if constexpr (P == -1) {
    r.b = lerp8(a.b, b.b, m.b);
  } else if constexpr (P == -2) {
#pragma GCC unroll 4
    for (int h = 0; h < 2; ++h) r.w[h] = lerp16(a.w[h], b.w[h], m.w[h]);
  } else {
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) r.f[g] = lerpF(a.f[g], b.f[g], m.f[g]);
  }
  return r;
}

}  // namespace Tavro::DataStorage::Simd::Lanes
