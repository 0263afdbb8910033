#include "storage/ChannelTraits.h"
#include "storage/Simd.h"

#include <emmintrin.h>

namespace Tavro::DataStorage::Simd {

namespace {

// Loads and stores of one kernel copy: aligned loads with streaming stores
// when both buffers are 16-byte aligned, unaligned otherwise. The arithmetic
// is the same in both copies.
template <bool Aligned>
struct Io {
  static __m128i loadI(const void* p) {
    return Aligned ? _mm_load_si128(static_cast<const __m128i*>(p)) : _mm_loadu_si128(static_cast<const __m128i*>(p));
  }
  static __m128 loadF(const void* p) {
    return Aligned ? _mm_load_ps(static_cast<const float*>(p)) : _mm_loadu_ps(static_cast<const float*>(p));
  }
  static void storeI(void* p, __m128i v) {
    if (Aligned)
      _mm_stream_si128(static_cast<__m128i*>(p), v);
    else
      _mm_storeu_si128(static_cast<__m128i*>(p), v);
  }
  static void storeF(void* p, __m128 v) {
    if (Aligned)
      _mm_stream_ps(static_cast<float*>(p), v);
    else
      _mm_storeu_ps(static_cast<float*>(p), v);
  }
};

bool aligned16(const void* a, const void* b) {
  return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & 15) == 0;
}

// Runs Block<Aligned>::run(dst, src, i) for every block of 16 samples.
template <template <bool> class Block>
int runBlocks(int count, void* dst, const void* src) {
  if (count < 16) return 0;
  const int n = count / 16 * 16;
  if (aligned16(dst, src)) {
    for (int i = 0; i < n; i += 16) Block<true>::run(dst, src, i);
    _mm_sfence();
  } else {
    for (int i = 0; i < n; i += 16) Block<false>::run(dst, src, i);
  }
  return n;
}

// Clamp to [0, 1]; maxps answers its second operand for a NaN, so NaN -> 0.
inline __m128 clampUnit(__m128 x) { return _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(1.0f)); }

template <bool A>
struct U16ToU8 {
  static void run(void* dst, const void* src, int i) {
    const auto* s = static_cast<const uint16_t*>(src) + i;
    const __m128i k127 = _mm_set1_epi16(127);
    const __m128i k65281 = _mm_set1_epi16(short(65281));
    __m128i lo = Io<A>::loadI(s), hi = Io<A>::loadI(s + 8);
    // floor((x + 127) / 257) == ((sat(x + 127) * 65281) >> 16) >> 8 for all 16-bit x.
    lo = _mm_srli_epi16(_mm_mulhi_epu16(_mm_adds_epu16(lo, k127), k65281), 8);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(_mm_adds_epu16(hi, k127), k65281), 8);
    Io<A>::storeI(static_cast<uint8_t*>(dst) + i, _mm_packus_epi16(lo, hi));
  }
};

template <bool A>
struct U8ToU16 {
  static void run(void* dst, const void* src, int i) {
    const __m128i v = Io<A>::loadI(static_cast<const uint8_t*>(src) + i);
    auto* d = static_cast<uint16_t*>(dst) + i;
    Io<A>::storeI(d, _mm_unpacklo_epi8(v, v));
    Io<A>::storeI(d + 8, _mm_unpackhi_epi8(v, v));
  }
};

// Four floats clamped, scaled and rounded to nearest (ties to even).
template <bool A>
inline __m128i scaled(const float* s, __m128 scale) {
  return _mm_cvtps_epi32(_mm_mul_ps(clampUnit(Io<A>::loadF(s)), scale));
}

template <bool A>
struct FloatToU8 {
  static void run(void* dst, const void* src, int i) {
    const auto* s = static_cast<const float*>(src) + i;
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128i n0 = scaled<A>(s, scale), n1 = scaled<A>(s + 4, scale);
    const __m128i n2 = scaled<A>(s + 8, scale), n3 = scaled<A>(s + 12, scale);
    const __m128i w0 = _mm_packs_epi32(n0, n1);
    const __m128i w1 = _mm_packs_epi32(n2, n3);
    Io<A>::storeI(static_cast<uint8_t*>(dst) + i, _mm_packus_epi16(w0, w1));
  }
};

// Low 16 bits of four 32-bit lanes, packed: sign-extend the low half first
// so the saturating pack keeps it unchanged.
inline __m128i packLow16(__m128i a, __m128i b) {
  a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
  b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
  return _mm_packs_epi32(a, b);
}

template <bool A>
struct FloatToU16 {
  static void run(void* dst, const void* src, int i) {
    const auto* s = static_cast<const float*>(src) + i;
    const __m128 scale = _mm_set1_ps(65535.0f);
    const __m128i n0 = scaled<A>(s, scale), n1 = scaled<A>(s + 4, scale);
    const __m128i n2 = scaled<A>(s + 8, scale), n3 = scaled<A>(s + 12, scale);
    auto* d = static_cast<uint16_t*>(dst) + i;
    Io<A>::storeI(d, packLow16(n0, n1));
    Io<A>::storeI(d + 8, packLow16(n2, n3));
  }
};

// Widens two vectors of eight 16-bit lanes to 32 bits and stores their
// products with c as four float vectors.
template <bool A>
inline void storeQuarters(float* d, __m128i lo, __m128i hi, __m128 c) {
  const __m128i z = _mm_setzero_si128();
  Io<A>::storeF(d, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), c));
  Io<A>::storeF(d + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)), c));
  Io<A>::storeF(d + 8, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), c));
  Io<A>::storeF(d + 12, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)), c));
}

template <bool A>
struct U8ToFloat {
  static void run(void* dst, const void* src, int i) {
    const __m128i v = Io<A>::loadI(static_cast<const uint8_t*>(src) + i);
    const __m128i z = _mm_setzero_si128();
    const __m128 c = _mm_set1_ps(kScaleU8ToF32);
    const __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
    storeQuarters<A>(static_cast<float*>(dst) + i, lo, hi, c);
  }
};

template <bool A>
struct U16ToFloat {
  static void run(void* dst, const void* src, int i) {
    const auto* s = static_cast<const uint16_t*>(src) + i;
    const __m128 c = _mm_set1_ps(kScaleU16ToF32);
    const __m128i lo = Io<A>::loadI(s), hi = Io<A>::loadI(s + 8);
    storeQuarters<A>(static_cast<float*>(dst) + i, lo, hi, c);
  }
};

}  // namespace

int convertU16ToU8(int count, void* dst, const void* src) { return runBlocks<U16ToU8>(count, dst, src); }
int convertFloatToU8(int count, void* dst, const void* src) { return runBlocks<FloatToU8>(count, dst, src); }
int convertU8ToU16(int count, void* dst, const void* src) { return runBlocks<U8ToU16>(count, dst, src); }
int convertFloatToU16(int count, void* dst, const void* src) { return runBlocks<FloatToU16>(count, dst, src); }
int convertU8ToFloat(int count, void* dst, const void* src) { return runBlocks<U8ToFloat>(count, dst, src); }
int convertU16ToFloat(int count, void* dst, const void* src) { return runBlocks<U16ToFloat>(count, dst, src); }

}  // namespace Tavro::DataStorage::Simd
