#pragma once
// SSE2 forms of the sample conversions, sixteen samples at a time: loading a
// step of any channel type, converting it between types, and storing it.
// One implementation serves the storage's run conversions and the pixel
// kernels, so the two convert every sample alike. The steps are the 128-bit
// lanes of core/VectorLanes.h held as raw vectors; their arithmetic is
// that header's, what is here is the steps' shapes and how they reach
// memory (aligned and streaming forms).
//
// A step of 16 samples is held as
//   Lanes<-1>: one vector of 16 bytes,
//   Lanes<-2>: two vectors of 8 words (samples 0-7, 8-15),
//   Lanes<-3>: four vectors of 4 floats (samples 0-3, 4-7, 8-11, 12-15).

#include <emmintrin.h>

#include <cstdint>

#include "storage/ChannelTraits.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage::Simd::Lanes {

template <int T>
using Element = typename ChannelTraits<T>::Element;

template <int T>
struct Step;

template <>
struct Step<kTypeU8> {
  __m128i b;
};
template <>
struct Step<kTypeU16> {
  __m128i w[2];
};
template <>
struct Step<kTypeF32> {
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

// Orders the streaming stores before the stores after it: a run that ends
// in them calls it before the run is handed on.
inline void finishStreams() {
  _mm_sfence();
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
inline Step<T> load(const Element<T>* p, Access a) {
  Step<T> s;
  if constexpr (T == kTypeU8) {
    s.b = loadI(p, a);
  } else if constexpr (T == kTypeU16) {
    s.w[0] = loadI(p, a);
    s.w[1] = loadI(p + 8, a);
  } else {
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) s.f[g] = loadF(p + 4 * g, a);
  }
  return s;
}

template <int T>
inline void store(Element<T>* p, const Step<T>& s, Access a) {
  if constexpr (T == kTypeU8) {
    storeI(p, s.b, a);
  } else if constexpr (T == kTypeU16) {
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
  return packU16(Ints<4>{lo}, Ints<4>{hi}).v;
}

// Float values already on the scale of the integer type T, rounded half to
// even (the default rounding mode) and saturated to 0..full; NaN gives 0
// (max takes its second operand when either is NaN).
template <int T>
inline Step<T> packScaled(const Step<kTypeF32>& v) {
  const Floats<4> zero = Floats<4>::zero(), full = Floats<4>::splat(ChannelTraits<T>::kFullF);
  __m128i n[4];
  // The lanes' max and min keep their first operand where the other is
  // NaN: max(0, v) is 0 for a NaN v.
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) n[g] = toIntsRounded(min(full, max(zero, Floats<4>{v.f[g]}))).v;
  Step<T> s;
  if constexpr (T == kTypeU8) {
    s.b = packU8(packS16(Ints<4>{n[0]}, Ints<4>{n[1]}), packS16(Ints<4>{n[2]}, Ints<4>{n[3]})).v;
  } else {
    s.w[0] = packU32ToU16(n[0], n[1]);
    s.w[1] = packU32ToU16(n[2], n[3]);
  }
  return s;
}

// floor((x + 127) / 257) per word: saturating add, multiply-high by 65281,
// shift by 8 (the saturation never changes the result).
inline __m128i narrowWords(__m128i w) {
  using W = Words<8>;
  return shr<8>(mulhi(addSat(W{w}, W::splat(127)), W::splat(65281))).v;
}

// One step from type From to type To: 8 to 16 bits x * 257, 16 to 8 bits
// floor((x + 127) / 257), integers to floats by the product with the scale,
// floats to integers scaled, rounded half to even and saturated.
template <int To, int From>
inline Step<To> convert(const Step<From>& s) {
  if constexpr (To == From) {
    return s;
  } else if constexpr (To == kTypeF32) {
    const __m128i zero = _mm_setzero_si128();
    __m128i w[2];
    if constexpr (From == kTypeU8) {
      w[0] = _mm_unpacklo_epi8(s.b, zero);
      w[1] = _mm_unpackhi_epi8(s.b, zero);
    } else {
      w[0] = s.w[0];
      w[1] = s.w[1];
    }
    const __m128 scale = _mm_set1_ps(ChannelTraits<From>::kScale);
    Step<kTypeF32> f;
#pragma GCC unroll 4
    for (int h = 0; h < 2; ++h) {
      f.f[2 * h] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(w[h], zero)), scale);
      f.f[2 * h + 1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(w[h], zero)), scale);
    }
    return f;
  } else if constexpr (From == kTypeF32) {
    const __m128 full = _mm_set1_ps(ChannelTraits<To>::kFullF);
    Step<kTypeF32> v;
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) v.f[g] = _mm_mul_ps(s.f[g], full);
    return packScaled<To>(v);
  } else if constexpr (To == kTypeU16) {
    // x * 257: each byte beside itself.
    Step<kTypeU16> w;
    w.w[0] = _mm_unpacklo_epi8(s.b, s.b);
    w.w[1] = _mm_unpackhi_epi8(s.b, s.b);
    return w;
  } else {
    Step<kTypeU8> b;
    b.b = _mm_packus_epi16(narrowWords(s.w[0]), narrowWords(s.w[1]));
    return b;
  }
}

// A step holding one value in every sample.
template <int T>
inline Step<T> broadcast(Element<T> v) {
  Step<T> s;
  if constexpr (T == kTypeU8) {
    s.b = _mm_set1_epi8(static_cast<char>(v));
  } else if constexpr (T == kTypeU16) {
    s.w[0] = s.w[1] = _mm_set1_epi16(static_cast<short>(v));
  } else {
#pragma GCC unroll 4
    for (auto& f : s.f) f = _mm_set1_ps(v);
  }
  return s;
}

}  // namespace Tavro::DataStorage::Simd::Lanes
