#pragma once
// SSE2 forms of the sample conversions, sixteen samples at a time: loading a
// step of any channel type, converting it between types, and storing it.
// They give, lane for lane, the values of the scalar forms in ChannelTraits.h
// and SampleForms.h.
//
// A step of 16 samples is held as
//   Lanes<-1>: one vector of 16 bytes,
//   Lanes<-2>: two vectors of 8 words (samples 0-7, 8-15),
//   Lanes<-3>: four vectors of 4 floats (samples 0-3, 4-7, 8-11, 12-15).

#include <emmintrin.h>

#include <cstdint>

#include "processing/ChannelTraits.h"

namespace Tavro::DataStorage::Simd::Lanes {

template <int T>
struct Step;

template <>
struct Step<-1> {
  __m128i b;
};
template <>
struct Step<-2> {
  __m128i w[2];
};
template <>
struct Step<-3> {
  __m128 f[4];
};

// How a step reaches memory: aligned loads with streaming (non-temporal)
// stores, aligned loads with ordinary stores, or unaligned throughout.
enum class Access { Stream, Aligned, Unaligned };

inline __m128i loadI(const void* p, Access a) {
  return a == Access::Unaligned ? _mm_loadu_si128(static_cast<const __m128i*>(p))
                                : _mm_load_si128(static_cast<const __m128i*>(p));
}

inline __m128 loadF(const float* p, Access a) {
  return a == Access::Unaligned ? _mm_loadu_ps(p) : _mm_load_ps(p);
}

inline void storeI(void* p, __m128i v, Access a) {
  auto* q = static_cast<__m128i*>(p);
  if (a == Access::Stream)
    _mm_stream_si128(q, v);
  else if (a == Access::Aligned)
    _mm_store_si128(q, v);
  else
    _mm_storeu_si128(q, v);
}

inline void storeF(float* p, __m128 v, Access a) {
  if (a == Access::Stream)
    _mm_stream_ps(p, v);
  else if (a == Access::Aligned)
    _mm_store_ps(p, v);
  else
    _mm_storeu_ps(p, v);
}

template <int T>
inline Step<T> load(const Sample<T>* p, Access a) {
  Step<T> s;
  if constexpr (T == -1) {
    s.b = loadI(p, a);
  } else if constexpr (T == -2) {
    s.w[0] = loadI(p, a);
    s.w[1] = loadI(p + 8, a);
  } else {
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) s.f[g] = loadF(p + 4 * g, a);
  }
  return s;
}

template <int T>
inline void store(Sample<T>* p, const Step<T>& s, Access a) {
  if constexpr (T == -1) {
    storeI(p, s.b, a);
  } else if constexpr (T == -2) {
    storeI(p, s.w[0], a);
    storeI(p + 8, s.w[1], a);
  } else {
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) storeF(p + 4 * g, s.f[g], a);
  }
}

// Eight unsigned 32-bit values of at most 65535 (two vectors) as eight words.
// SSE2 packs only with signed saturation, so the values are moved into the
// signed range and back.
inline __m128i packU32ToU16(__m128i lo, __m128i hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias)), flip);
}

// Float values already on the scale of the integer type T, rounded half to
// even (the default rounding mode) and saturated to 0..full; NaN gives 0
// (max takes its second operand when either is NaN).
template <int T>
inline Step<T> packScaled(const Step<-3>& v) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 full = _mm_set1_ps(ChannelTraits<T>::kFullF);
  __m128i n[4];
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) n[g] = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v.f[g], zero), full));
  Step<T> s;
  if constexpr (T == -1) {
    s.b = _mm_packus_epi16(_mm_packs_epi32(n[0], n[1]), _mm_packs_epi32(n[2], n[3]));
  } else {
    s.w[0] = packU32ToU16(n[0], n[1]);
    s.w[1] = packU32ToU16(n[2], n[3]);
  }
  return s;
}

// floor((x + 127) / 257) per word: saturating add, multiply-high by 65281,
// shift by 8 (the saturation never changes the result).
inline __m128i narrowWords(__m128i w) {
  const __m128i r = _mm_adds_epu16(w, _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_mulhi_epu16(r, _mm_set1_epi16(static_cast<short>(65281))), 8);
}

// One step from type From to type To, as convertSample<To, From> does it.
template <int To, int From>
inline Step<To> convert(const Step<From>& s) {
  if constexpr (To == From) {
    return s;
  } else if constexpr (To == -3) {
    const __m128i zero = _mm_setzero_si128();
    __m128i w[2];
    if constexpr (From == -1) {
      w[0] = _mm_unpacklo_epi8(s.b, zero);
      w[1] = _mm_unpackhi_epi8(s.b, zero);
    } else {
      w[0] = s.w[0];
      w[1] = s.w[1];
    }
    const __m128 scale = _mm_set1_ps(ChannelTraits<From>::kScale);
    Step<-3> f;
#pragma GCC unroll 4
    for (int h = 0; h < 2; ++h) {
      f.f[2 * h] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(w[h], zero)), scale);
      f.f[2 * h + 1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(w[h], zero)), scale);
    }
    return f;
  } else if constexpr (From == -3) {
    const __m128 full = _mm_set1_ps(ChannelTraits<To>::kFullF);
    Step<-3> v;
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) v.f[g] = _mm_mul_ps(s.f[g], full);
    return packScaled<To>(v);
  } else if constexpr (To == -2) {
    // x * 257: each byte beside itself.
    Step<-2> w;
    w.w[0] = _mm_unpacklo_epi8(s.b, s.b);
    w.w[1] = _mm_unpackhi_epi8(s.b, s.b);
    return w;
  } else {
    Step<-1> b;
    b.b = _mm_packus_epi16(narrowWords(s.w[0]), narrowWords(s.w[1]));
    return b;
  }
}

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
  const __m128i t = _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(m, b), _mm_mullo_epi16(c, a)),
                                   _mm_set1_epi16(127));
  return div255Words(t);
}

// The same on 16 bytes: even and odd bytes in their own words, merged back.
inline __m128i lerp8(__m128i a, __m128i b, __m128i m) {
  const __m128i even = _mm_set1_epi16(0x00FF);
  const __m128i re =
      lerp8Words(_mm_and_si128(a, even), _mm_and_si128(b, even), _mm_and_si128(m, even));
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

// A step holding one value in every sample.
template <int T>
inline Step<T> broadcast(Sample<T> v) {
  Step<T> s;
  if constexpr (T == -1) {
    s.b = _mm_set1_epi8(static_cast<char>(v));
  } else if constexpr (T == -2) {
    s.w[0] = s.w[1] = _mm_set1_epi16(static_cast<short>(v));
  } else {
#pragma GCC unroll 4
    for (auto& f : s.f) f = _mm_set1_ps(v);
  }
  return s;
}

}  // namespace Tavro::DataStorage::Simd::Lanes
