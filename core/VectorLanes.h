#pragma once
// Lanes of 4, 8 or 16 floats, of as many 32-bit integers, of twice as many
// 16-bit and four times as many 8-bit unsigned integers (Words, Bytes), and
// their masks, with one set of operations at every width, so that a vector kernel is
// written once, as a template over the width, and runs in 128-bit (SSE2),
// 256-bit (AVX2) or 512-bit (AVX-512 F, BW, VL) lanes as laneBits() allows
// (runLanes below). Beside storage/SimdLanes.h, which holds the steps of 16
// samples of the storage's conversions.
//
// Each operation gives every lane the bits of the scalar operation it is
// named after, at every width:
//   - arithmetic and sqrt round once each, as in single precision;
//   - min(a, b) and max(a, b) pick as std::min and std::max do: b only where
//     it is strictly less (greater), so a NaN in either and equal zeros of
//     either sign give a;
//   - <, <=, >, >= and == are false where either side is NaN, != is true;
//   - toIntsTruncated truncates toward zero, toIntsRounded rounds half to
//     even (both give INT_MIN out of range, as the instructions do);
//   - select(m, a, b) is a where m holds, else b, bit for bit.
// The narrow stores (storeU8, storeU16) take lanes already within their
// type's range. Words and Bytes wrap in +, - and mullo, saturate in addSat
// and subSat, and compare, min and max as unsigned; the masks of their lanes
// read out kBitsPerLane bits a lane (a vector's byte mask at 128 and 256
// bits, one bit at 512), so a kernel counts lanes through it.
//
// Writing a kernel: the body is a lambda over the width tag, marked
// TAVRO_LANES, and every template it calls that takes or makes lanes is
// marked TAVRO_LANES too. Each width's operations are compiled for that
// width's instructions; the marked bodies are inlined into a function
// compiled for them, so no lane value ever crosses a call between functions
// compiled for different instructions (where wide vectors travel
// differently).

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "core/LaneWidth.h"

// A lane-generic function or lambda, always inlined into the width's own
// function (a function also needs inline: TAVRO_LANES inline).
#define TAVRO_LANES __attribute__((always_inline))

// The instructions each width may use, named once; a region compiled for a
// width opens with TAVRO_LANES_TARGET(bits) and closes with
// TAVRO_LANES_TARGET_END.
#define TAVRO_LANES_ISA_256 "avx2"
#define TAVRO_LANES_ISA_512 "avx512f,avx512bw,avx512vl"
#define TAVRO_LANES_PRAGMA(text) _Pragma(#text)
#define TAVRO_LANES_TARGET_ISA(isa) _Pragma("GCC push_options") TAVRO_LANES_PRAGMA(GCC target(isa))
#define TAVRO_LANES_TARGET(bits) TAVRO_LANES_TARGET_ISA(TAVRO_LANES_ISA_##bits)
#define TAVRO_LANES_TARGET_END _Pragma("GCC pop_options")

// clang (the fuzzing build alone) refuses to inline a lane operation of a
// wider width into a lane-generic body before that body is inlined into the
// width's own function: it gets the 128-bit lanes only.
#if defined(__clang__)
#define TAVRO_LANES_WIDE 0
#else
#define TAVRO_LANES_WIDE 1
#endif

// Lane values pass by value only between functions of one width, once the
// lane-generic ones are inlined (see above): GCC's note that wide vectors
// pass differently without the wide instructions does not apply, in this
// header or in the kernels that include it. The build turns it off
// (-Wno-psabi, CMakeLists.txt), as no pragma reaches it.

namespace Tavro::DataStorage::Simd {

// Asks for the line at p in every cache level, ahead of its use.
inline void prefetch(const void* p) {
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
}

template <int N>
struct Floats;
template <int N>
struct Ints;
template <int N>
struct Mask;
template <int M>
struct Bytes;
template <int M>
struct Words;
template <int M>
struct ByteMask;
template <int M>
struct WordMask;

// The tag a kernel body is called with: N lanes of 32 bits, or as wide
// vectors of 2 N lanes of 16 bits and 4 N of 8 bits (unsigned).
template <int N>
struct Width {
  static constexpr int kCount = N;
  static constexpr int kBits = 32 * N;
  using F = Floats<N>;
  using I = Ints<N>;
  using M = Mask<N>;
  using W = Words<2 * N>;
  using WM = WordMask<2 * N>;
  using B = Bytes<4 * N>;
  using BM = ByteMask<4 * N>;
};

// ---- 128 bits: SSE2, the x86-64 baseline -------------------------------------

template <>
struct Mask<4> {
  __m128 v;
  // The first count lanes (0..4).
  static Mask first(int count) { return fromBits((1 << count) - 1); }
  // Lane l where bit l is set.
  static Mask fromBits(int bits) {
    const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
    return {_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), bit), bit))};
  }
  // Bit l for lane l.
  int bits() const { return _mm_movemask_ps(v); }
  Mask operator&(Mask o) const { return {_mm_and_ps(v, o.v)}; }
  Mask operator|(Mask o) const { return {_mm_or_ps(v, o.v)}; }
  Mask operator~() const { return {_mm_xor_ps(v, _mm_castsi128_ps(_mm_set1_epi32(-1)))}; }
};

template <>
struct Ints<4> {
  __m128i v;
  static Ints splat(int32_t x) { return {_mm_set1_epi32(x)}; }
  static Ints zero() { return {_mm_setzero_si128()}; }
  // first, first + 1, ...
  static Ints ramp(int32_t first) { return {_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3))}; }
  static Ints load(const int32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  static Ints loadU8(const uint8_t* p) {
    int32_t four;
    std::memcpy(&four, p, sizeof four);
    const __m128i z = _mm_setzero_si128();
    return {_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), z), z)};
  }
  static Ints loadU16(const uint16_t* p) {
    return {_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128())};
  }
  void store(int32_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Lanes of 0..255.
  void storeU8(uint8_t* p) const {
    const __m128i w = _mm_packs_epi32(v, v);
    const int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
    std::memcpy(p, &four, sizeof four);
  }
  // Lanes of 0..65535; SSE2 packs with signed saturation only, so the
  // values are moved into the signed range and back.
  void storeU16(uint16_t* p) const {
    const __m128i s = _mm_sub_epi32(v, _mm_set1_epi32(32768));
    const __m128i w = _mm_xor_si128(_mm_packs_epi32(s, s), _mm_set1_epi16(int16_t(-32768)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), w);
  }
  int32_t firstLane() const { return _mm_cvtsi128_si32(v); }
  Ints operator+(Ints o) const { return {_mm_add_epi32(v, o.v)}; }
  Ints operator-(Ints o) const { return {_mm_sub_epi32(v, o.v)}; }
  Ints operator&(Ints o) const { return {_mm_and_si128(v, o.v)}; }
  Ints operator|(Ints o) const { return {_mm_or_si128(v, o.v)}; }
  Ints operator^(Ints o) const { return {_mm_xor_si128(v, o.v)}; }
  Mask<4> operator==(Ints o) const { return {_mm_castsi128_ps(_mm_cmpeq_epi32(v, o.v))}; }
  // Signed.
  Mask<4> operator>(Ints o) const { return {_mm_castsi128_ps(_mm_cmpgt_epi32(v, o.v))}; }
  Mask<4> operator<(Ints o) const { return o > *this; }
};

// The low 32 bits of each product.
inline Ints<4> mullo(Ints<4> a, Ints<4> b) {
  const __m128i even = _mm_mul_epu32(a.v, b.v);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a.v, 32), _mm_srli_epi64(b.v, 32));
  return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08))};
}
// (x * kInverse) >> kShift of each unsigned lane as 64-bit products, for a
// shift of at least 32: the quotient by the constant kInverse stands for.
template <uint32_t kInverse, int kShift>
inline Ints<4> divideByConstant(Ints<4> x) {
  static_assert(kShift >= 32, "the quotient is the high part of the product");
  const __m128i m = _mm_set1_epi32(int32_t(kInverse));
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x.v, m), kShift);
  const __m128i odd = _mm_slli_epi64(_mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(x.v, 32), m), kShift), 32);
  return {_mm_or_si128(even, odd)};
}
inline Ints<4> select(Mask<4> m, Ints<4> a, Ints<4> b) {
  const __m128i k = _mm_castps_si128(m.v);
  return {_mm_or_si128(_mm_and_si128(k, a.v), _mm_andnot_si128(k, b.v))};
}
inline Ints<4> min(Ints<4> a, Ints<4> b) {
  return select(a > b, b, a);
}
inline Ints<4> max(Ints<4> a, Ints<4> b) {
  return select(b > a, b, a);
}
// Shifts by a constant: left, right logical, right arithmetic.
template <int kBits>
inline Ints<4> shl(Ints<4> x) {
  return {_mm_slli_epi32(x.v, kBits)};
}
template <int kBits>
inline Ints<4> shr(Ints<4> x) {
  return {_mm_srli_epi32(x.v, kBits)};
}
template <int kBits>
inline Ints<4> sra(Ints<4> x) {
  return {_mm_srai_epi32(x.v, kBits)};
}

// Pairs of vectors from and to narrow samples: 2 N of them at p, the first N
// in lo, the next in hi (lanes within the type's range on the way back).
// One conversion for both where the instructions have it.
inline void loadU8(const uint8_t* p, Ints<4>& lo, Ints<4>& hi) {
  const __m128i z = _mm_setzero_si128();
  const __m128i w = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), z);
  lo = {_mm_unpacklo_epi16(w, z)}, hi = {_mm_unpackhi_epi16(w, z)};
}
inline void loadU16(const uint16_t* p, Ints<4>& lo, Ints<4>& hi) {
  const __m128i z = _mm_setzero_si128();
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  lo = {_mm_unpacklo_epi16(w, z)}, hi = {_mm_unpackhi_epi16(w, z)};
}
inline void storeU8(uint8_t* p, Ints<4> lo, Ints<4> hi) {
  const __m128i w = _mm_packs_epi32(lo.v, hi.v);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
}
inline void storeU16(uint16_t* p, Ints<4> lo, Ints<4> hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i w = _mm_packs_epi32(_mm_sub_epi32(lo.v, bias), _mm_sub_epi32(hi.v, bias));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_xor_si128(w, _mm_set1_epi16(int16_t(-32768))));
}

template <>
struct Floats<4> {
  __m128 v;
  static Floats splat(float x) { return {_mm_set1_ps(x)}; }
  static Floats zero() { return {_mm_setzero_ps()}; }
  // Every lane holding the bit pattern.
  static Floats bits(uint32_t pattern) { return {_mm_castsi128_ps(_mm_set1_epi32(int32_t(pattern)))}; }
  static Floats set(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
  static Floats load(const float* p) { return {_mm_loadu_ps(p)}; }
  // (a[0], a[1], b[0], b[1]).
  static Floats pairs(const float* a, const float* b) {
    return {_mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                         reinterpret_cast<const __m64*>(b))};
  }
  // base[at[l]] in lane l.
  static Floats gather(const float* base, const int32_t* at) {
    return {_mm_setr_ps(base[at[0]], base[at[1]], base[at[2]], base[at[3]])};
  }
  void store(float* p) const { _mm_storeu_ps(p, v); }
  // The 128-bit quarter q (0 here).
  Floats<4> quarter(int) const { return *this; }
  Floats operator+(Floats o) const { return {_mm_add_ps(v, o.v)}; }
  Floats operator-(Floats o) const { return {_mm_sub_ps(v, o.v)}; }
  Floats operator*(Floats o) const { return {_mm_mul_ps(v, o.v)}; }
  Floats operator/(Floats o) const { return {_mm_div_ps(v, o.v)}; }
  // Bitwise.
  Floats operator&(Floats o) const { return {_mm_and_ps(v, o.v)}; }
  Floats operator|(Floats o) const { return {_mm_or_ps(v, o.v)}; }
  Mask<4> operator<(Floats o) const { return {_mm_cmplt_ps(v, o.v)}; }
  Mask<4> operator<=(Floats o) const { return {_mm_cmple_ps(v, o.v)}; }
  Mask<4> operator>(Floats o) const { return {_mm_cmpgt_ps(v, o.v)}; }
  Mask<4> operator>=(Floats o) const { return {_mm_cmpge_ps(v, o.v)}; }
  Mask<4> operator==(Floats o) const { return {_mm_cmpeq_ps(v, o.v)}; }
  Mask<4> operator!=(Floats o) const { return {_mm_cmpneq_ps(v, o.v)}; }
};

inline Floats<4> sqrt(Floats<4> x) {
  return {_mm_sqrt_ps(x.v)};
}
inline Floats<4> min(Floats<4> a, Floats<4> b) {
  return {_mm_min_ps(b.v, a.v)};
}
inline Floats<4> max(Floats<4> a, Floats<4> b) {
  return {_mm_max_ps(b.v, a.v)};
}
inline Floats<4> abs(Floats<4> x) {
  return x & Floats<4>::bits(0x7FFFFFFFu);
}
inline Floats<4> select(Mask<4> m, Floats<4> a, Floats<4> b) {
  return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
}
// Neither a nor b is NaN.
inline Mask<4> ordered(Floats<4> a, Floats<4> b) {
  return {_mm_cmpord_ps(a.v, b.v)};
}
// Lanes whose sign bit is set (negative numbers, -0, NaNs with it).
inline Mask<4> signBit(Floats<4> x) {
  return {_mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x.v), 31))};
}
inline Ints<4> toIntsTruncated(Floats<4> x) {
  return {_mm_cvttps_epi32(x.v)};
}
inline Ints<4> toIntsRounded(Floats<4> x) {
  return {_mm_cvtps_epi32(x.v)};
}
inline Floats<4> toFloats(Ints<4> x) {
  return {_mm_cvtepi32_ps(x.v)};
}
inline Ints<4> asInts(Floats<4> x) {
  return {_mm_castps_si128(x.v)};
}
inline Floats<4> asFloats(Ints<4> x) {
  return {_mm_castsi128_ps(x.v)};
}
// float(c - double(x)) in every lane.
inline Floats<4> subtractFromDouble(double c, Floats<4> x) {
  const __m128d k = _mm_set1_pd(c);
  const __m128 lo = _mm_cvtpd_ps(_mm_sub_pd(k, _mm_cvtps_pd(x.v)));
  const __m128 hi = _mm_cvtpd_ps(_mm_sub_pd(k, _mm_cvtps_pd(_mm_movehl_ps(x.v, x.v))));
  return {_mm_movelh_ps(lo, hi)};
}
// The first count lanes of x at p (0 <= count <= 4); nothing else is touched.
inline void storeFirst(float* p, Floats<4> x, int count) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, x.v);
  std::memcpy(p, lanes, sizeof(float) * unsigned(count));
}
// even[l] = p[2 l], odd[l] = p[2 l + 1].
inline void deinterleave(const float* p, Floats<4>& even, Floats<4>& odd) {
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  even = {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))};
  odd = {_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}
// Within every 128-bit quarter the transpose of the 4 x 4 block whose rows
// are a, b, c, d.
inline void transposeQuads(Floats<4>& a, Floats<4>& b, Floats<4>& c, Floats<4>& d) {
  _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v);
}
// Lane l of cj is element j of q[l]: four values per lane, one vector each.
inline void fromQuads(const Floats<4>* q, Floats<4>& c0, Floats<4>& c1, Floats<4>& c2, Floats<4>& c3) {
  c0 = q[0], c1 = q[1], c2 = q[2], c3 = q[3];
  transposeQuads(c0, c1, c2, c3);
}

// ---- 128 bits: lanes of 8 and 16 bits ----

// A mask of byte lanes: every lane all ones or zero.
template <>
struct ByteMask<16> {
  __m128i v;
  // Bits per lane in bits(): one.
  static constexpr int kBitsPerLane = 1;
  // The first count lanes (0..16).
  static ByteMask first(int count) {
    return {_mm_cmpgt_epi8(_mm_set1_epi8(char(count)),
                           _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15))};
  }
  // Bit l for lane l.
  uint32_t bits() const { return uint32_t(_mm_movemask_epi8(v)); }
  ByteMask operator&(ByteMask o) const { return {_mm_and_si128(v, o.v)}; }
  ByteMask operator|(ByteMask o) const { return {_mm_or_si128(v, o.v)}; }
  ByteMask operator~() const { return {_mm_xor_si128(v, _mm_set1_epi32(-1))}; }
};

// A mask of word lanes, read out as the byte mask of the vector: two bits
// per lane.
template <>
struct WordMask<8> {
  __m128i v;
  static constexpr int kBitsPerLane = 2;
  // The first count lanes (0..8).
  static WordMask first(int count) {
    return {_mm_cmpgt_epi16(_mm_set1_epi16(int16_t(count)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7))};
  }
  // Bits 2 l and 2 l + 1 for lane l.
  uint32_t bits() const { return uint32_t(_mm_movemask_epi8(v)); }
  WordMask operator&(WordMask o) const { return {_mm_and_si128(v, o.v)}; }
  WordMask operator|(WordMask o) const { return {_mm_or_si128(v, o.v)}; }
  WordMask operator~() const { return {_mm_xor_si128(v, _mm_set1_epi32(-1))}; }
};

template <>
struct Bytes<16> {
  __m128i v;
  static Bytes splat(uint8_t x) { return {_mm_set1_epi8(char(x))}; }
  static Bytes zero() { return {_mm_setzero_si128()}; }
  static Bytes load(const uint8_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  // The first count (0..16) lanes from p, nothing read past them; the
  // others 0.
  static Bytes loadFirst(const uint8_t* p, int count) {
    alignas(16) uint8_t t[16] = {};
    std::memcpy(t, p, unsigned(count));
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(t))};
  }
  void store(uint8_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // The first count (0..16) lanes at p; nothing else is written.
  void storeFirst(uint8_t* p, int count) const {
    alignas(16) uint8_t t[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), v);
    std::memcpy(p, t, unsigned(count));
  }
  // Modulo 256.
  Bytes operator+(Bytes o) const { return {_mm_add_epi8(v, o.v)}; }
  Bytes operator-(Bytes o) const { return {_mm_sub_epi8(v, o.v)}; }
  Bytes operator&(Bytes o) const { return {_mm_and_si128(v, o.v)}; }
  Bytes operator|(Bytes o) const { return {_mm_or_si128(v, o.v)}; }
  Bytes operator^(Bytes o) const { return {_mm_xor_si128(v, o.v)}; }
  ByteMask<16> operator==(Bytes o) const { return {_mm_cmpeq_epi8(v, o.v)}; }
  // Unsigned.
  ByteMask<16> operator>(Bytes o) const {
    const __m128i s = _mm_set1_epi8(char(0x80));
    return {_mm_cmpgt_epi8(_mm_xor_si128(v, s), _mm_xor_si128(o.v, s))};
  }
  ByteMask<16> operator<(Bytes o) const { return o > *this; }
};

template <>
struct Words<8> {
  __m128i v;
  static Words splat(uint16_t x) { return {_mm_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm_setzero_si128()}; }
  static Words load(const uint16_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  static Words loadFirst(const uint16_t* p, int count) {
    alignas(16) uint16_t t[8] = {};
    std::memcpy(t, p, sizeof(uint16_t) * unsigned(count));
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(t))};
  }
  // As many bytes, zero-extended.
  static Words loadU8(const uint8_t* p) {
    return {_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128())};
  }
  static Words loadU8First(const uint8_t* p, int count) {
    alignas(16) uint8_t t[16] = {};
    std::memcpy(t, p, unsigned(count));
    return loadU8(t);
  }
  void store(uint16_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  void storeFirst(uint16_t* p, int count) const {
    alignas(16) uint16_t t[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), v);
    std::memcpy(p, t, sizeof(uint16_t) * unsigned(count));
  }
  // Lanes of 0..255, as bytes.
  void storeU8(uint8_t* p) const { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v)); }
  void storeU8First(uint8_t* p, int count) const {
    alignas(16) uint8_t t[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), _mm_packus_epi16(v, v));
    std::memcpy(p, t, unsigned(count));
  }
  // Modulo 65536.
  Words operator+(Words o) const { return {_mm_add_epi16(v, o.v)}; }
  Words operator-(Words o) const { return {_mm_sub_epi16(v, o.v)}; }
  Words operator&(Words o) const { return {_mm_and_si128(v, o.v)}; }
  Words operator|(Words o) const { return {_mm_or_si128(v, o.v)}; }
  Words operator^(Words o) const { return {_mm_xor_si128(v, o.v)}; }
  WordMask<8> operator==(Words o) const { return {_mm_cmpeq_epi16(v, o.v)}; }
  // Unsigned.
  WordMask<8> operator>(Words o) const {
    const __m128i s = _mm_set1_epi16(int16_t(-32768));
    return {_mm_cmpgt_epi16(_mm_xor_si128(v, s), _mm_xor_si128(o.v, s))};
  }
  WordMask<8> operator<(Words o) const { return o > *this; }
};

inline Bytes<16> select(ByteMask<16> m, Bytes<16> a, Bytes<16> b) {
  return {_mm_or_si128(_mm_and_si128(m.v, a.v), _mm_andnot_si128(m.v, b.v))};
}
inline Words<8> select(WordMask<8> m, Words<8> a, Words<8> b) {
  return {_mm_or_si128(_mm_and_si128(m.v, a.v), _mm_andnot_si128(m.v, b.v))};
}
// ~a & b.
inline Bytes<16> andNot(Bytes<16> a, Bytes<16> b) {
  return {_mm_andnot_si128(a.v, b.v)};
}
inline Words<8> andNot(Words<8> a, Words<8> b) {
  return {_mm_andnot_si128(a.v, b.v)};
}
// Unsigned, saturated to 0..255 (0..65535).
inline Bytes<16> addSat(Bytes<16> a, Bytes<16> b) {
  return {_mm_adds_epu8(a.v, b.v)};
}
inline Bytes<16> subSat(Bytes<16> a, Bytes<16> b) {
  return {_mm_subs_epu8(a.v, b.v)};
}
inline Words<8> addSat(Words<8> a, Words<8> b) {
  return {_mm_adds_epu16(a.v, b.v)};
}
inline Words<8> subSat(Words<8> a, Words<8> b) {
  return {_mm_subs_epu16(a.v, b.v)};
}
// Unsigned.
inline Bytes<16> min(Bytes<16> a, Bytes<16> b) {
  return {_mm_min_epu8(a.v, b.v)};
}
inline Bytes<16> max(Bytes<16> a, Bytes<16> b) {
  return {_mm_max_epu8(a.v, b.v)};
}
// (a + b + 1) / 2, without overflow.
inline Bytes<16> averageUp(Bytes<16> a, Bytes<16> b) {
  return {_mm_avg_epu8(a.v, b.v)};
}
// The sum of each run of 8 bytes, in the low 32-bit lane of each pair (the
// high one 0); the pairs of lanes added as 64-bit integers.
inline Ints<4> sumsOfEights(Bytes<16> x) {
  return {_mm_sad_epu8(x.v, _mm_setzero_si128())};
}
inline Ints<4> add64(Ints<4> a, Ints<4> b) {
  return {_mm_add_epi64(a.v, b.v)};
}
// Within each 128-bit block, byte k of the result is x's byte index[k] & 15
// of the same block, or 0 where index[k] has its top bit set. SSE2 has no
// byte shuffle: it is done byte by byte here, so kernels take it from 256
// bits on.
inline Bytes<16> shuffleInBlocks(Bytes<16> x, Bytes<16> index) {
  alignas(16) uint8_t from[16], at[16], out[16];
  x.store(from);
  index.store(at);
  for (int k = 0; k < 16; ++k) out[k] = at[k] & 0x80 ? 0 : from[at[k] & 15];
  return Bytes<16>::load(out);
}
// Blocks of 16 bytes from and to memory: block k at p + k * stride; the
// 16 bytes at p in every block.
template <int M>
inline Bytes<M> loadBlocks(const uint8_t* p, size_t stride);
template <>
inline Bytes<16> loadBlocks<16>(const uint8_t* p, size_t) {
  return Bytes<16>::load(p);
}
inline void storeBlocks(uint8_t* p, size_t, Bytes<16> x) {
  x.store(p);
}
template <int M>
inline Bytes<M> splatBlock(const uint8_t* p);
template <>
inline Bytes<16> splatBlock<16>(const uint8_t* p) {
  return Bytes<16>::load(p);
}
// SSE2 has the signed forms alone: a - (a - b saturated) is the smaller.
inline Words<8> min(Words<8> a, Words<8> b) {
  return {_mm_sub_epi16(a.v, _mm_subs_epu16(a.v, b.v))};
}
inline Words<8> max(Words<8> a, Words<8> b) {
  return {_mm_add_epi16(b.v, _mm_subs_epu16(a.v, b.v))};
}
// The low and the high 16 bits of each unsigned product.
inline Words<8> mullo(Words<8> a, Words<8> b) {
  return {_mm_mullo_epi16(a.v, b.v)};
}
inline Words<8> mulhi(Words<8> a, Words<8> b) {
  return {_mm_mulhi_epu16(a.v, b.v)};
}
// x + 1 where m holds, x elsewhere (modulo 65536).
inline Words<8> addOneWhere(WordMask<8> m, Words<8> x) {
  return {_mm_sub_epi16(x.v, m.v)};
}
// Shifts by a constant: left, right logical, right arithmetic (the lanes
// taken as signed).
template <int kBits>
inline Words<8> shl(Words<8> x) {
  return {_mm_slli_epi16(x.v, kBits)};
}
template <int kBits>
inline Words<8> shr(Words<8> x) {
  return {_mm_srli_epi16(x.v, kBits)};
}
template <int kBits>
inline Words<8> sra(Words<8> x) {
  return {_mm_srai_epi16(x.v, kBits)};
}
// Whether every bit of x is clear; whether every lane of x holds every bit
// of bits.
inline bool noneSet(Bytes<16> x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(x.v, _mm_setzero_si128())) == 0xFFFF;
}
inline bool allSet(Bytes<16> x, Bytes<16> bits) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_andnot_si128(x.v, bits.v), _mm_setzero_si128())) == 0xFFFF;
}
inline bool noneSet(Words<8> x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(x.v, _mm_setzero_si128())) == 0xFFFF;
}
inline bool allSet(Words<8> x, Words<8> bits) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_andnot_si128(x.v, bits.v), _mm_setzero_si128())) == 0xFFFF;
}

// Interleaving, packing and pair products work within each 128-bit block,
// as the instructions do (one block here): zipLo(a, b) holds a0 b0 a1 b1 ...
// of each block's first half, zipHi of its second half; pack*(lo, hi)
// holds lo's block then hi's block, narrowed, in each block of the result.
// widen and narrow keep the lanes' order at every width.
inline Bytes<16> zipLo(Bytes<16> a, Bytes<16> b) {
  return {_mm_unpacklo_epi8(a.v, b.v)};
}
inline Bytes<16> zipHi(Bytes<16> a, Bytes<16> b) {
  return {_mm_unpackhi_epi8(a.v, b.v)};
}
inline Words<8> zipLo(Words<8> a, Words<8> b) {
  return {_mm_unpacklo_epi16(a.v, b.v)};
}
inline Words<8> zipHi(Words<8> a, Words<8> b) {
  return {_mm_unpackhi_epi16(a.v, b.v)};
}
// The words of 2 M samples in order (a the first M, b the next) moved to the
// lanes where zipLo and zipHi put the samples' bytes.
inline void zipOrder(Words<8> a, Words<8> b, Words<8>& lo, Words<8>& hi) {
  lo = a, hi = b;
}
// Signed words: a0 b0 + a1 b1 of each pair, in 32-bit lanes.
inline Ints<4> mulAddPairs(Words<8> a, Words<8> b) {
  return {_mm_madd_epi16(a.v, b.v)};
}
// Unsigned bytes a by signed bytes s: a0 s0 + a1 s1 of each pair in signed
// words, saturated. SSE2 has it only in words: each product fits one.
inline Words<8> mulAddPairs(Bytes<16> a, Bytes<16> s) {
  const __m128i even =
      _mm_mullo_epi16(_mm_and_si128(a.v, _mm_set1_epi16(0xFF)), _mm_srai_epi16(_mm_slli_epi16(s.v, 8), 8));
  const __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(a.v, 8), _mm_srai_epi16(s.v, 8));
  return {_mm_adds_epi16(even, odd)};
}
// The same in a kernel of width w, with that width's instructions (a wider
// kernel working on 16 bytes at a time).
inline Words<8> mulAddPairs(Width<4>, Bytes<16> a, Bytes<16> s) {
  return mulAddPairs(a, s);
}
// Signed words saturated to 0..255; signed 32-bit lanes saturated to
// 0..65535 (SSE2 packs them with signed saturation only, so they are moved
// into the signed range and back: lanes below INT32_MIN + 32768 give 65535)
// or to -32768..32767.
inline Bytes<16> packU8(Words<8> lo, Words<8> hi) {
  return {_mm_packus_epi16(lo.v, hi.v)};
}
inline Words<8> packU16(Ints<4> lo, Ints<4> hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i w = _mm_packs_epi32(_mm_sub_epi32(lo.v, bias), _mm_sub_epi32(hi.v, bias));
  return {_mm_xor_si128(w, _mm_set1_epi16(int16_t(-32768)))};
}
inline Words<8> packS16(Ints<4> lo, Ints<4> hi) {
  return {_mm_packs_epi32(lo.v, hi.v)};
}
// The first and the second half of the lanes, zero-extended; two vectors
// narrowed back as pack* does, in order.
inline void widen(Bytes<16> x, Words<8>& lo, Words<8>& hi) {
  const __m128i z = _mm_setzero_si128();
  lo = {_mm_unpacklo_epi8(x.v, z)}, hi = {_mm_unpackhi_epi8(x.v, z)};
}
inline void widen(Words<8> x, Ints<4>& lo, Ints<4>& hi) {
  const __m128i z = _mm_setzero_si128();
  lo = {_mm_unpacklo_epi16(x.v, z)}, hi = {_mm_unpackhi_epi16(x.v, z)};
}
inline Bytes<16> narrowU8(Words<8> lo, Words<8> hi) {
  return packU8(lo, hi);
}
inline Words<8> narrowU16(Ints<4> lo, Ints<4> hi) {
  return packU16(lo, hi);
}

namespace Detail {
template <class Body>
__attribute__((flatten)) inline decltype(auto) runAt128(Body& body) {
  return body(Width<4>());
}
}  // namespace Detail

// ---- 256 bits: AVX2 ------------------------------------------------------------

#if TAVRO_LANES_WIDE
TAVRO_LANES_TARGET(256)

template <>
struct Mask<8> {
  __m256 v;
  static Mask first(int count) { return fromBits((1 << count) - 1); }
  static Mask fromBits(int bits) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return {_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), bit), bit))};
  }
  int bits() const { return _mm256_movemask_ps(v); }
  Mask operator&(Mask o) const { return {_mm256_and_ps(v, o.v)}; }
  Mask operator|(Mask o) const { return {_mm256_or_ps(v, o.v)}; }
  Mask operator~() const { return {_mm256_xor_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(-1)))}; }
};

template <>
struct Ints<8> {
  __m256i v;
  static Ints splat(int32_t x) { return {_mm256_set1_epi32(x)}; }
  static Ints zero() { return {_mm256_setzero_si256()}; }
  static Ints ramp(int32_t first) {
    return {_mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))};
  }
  static Ints load(const int32_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  static Ints loadU8(const uint8_t* p) {
    return {_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))};
  }
  static Ints loadU16(const uint16_t* p) {
    return {_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
  }
  void store(int32_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  void storeU8(uint8_t* p) const {
    const __m128i w = _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
  }
  void storeU16(uint16_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
  }
  int32_t firstLane() const { return _mm256_cvtsi256_si32(v); }
  Ints operator+(Ints o) const { return {_mm256_add_epi32(v, o.v)}; }
  Ints operator-(Ints o) const { return {_mm256_sub_epi32(v, o.v)}; }
  Ints operator&(Ints o) const { return {_mm256_and_si256(v, o.v)}; }
  Ints operator|(Ints o) const { return {_mm256_or_si256(v, o.v)}; }
  Ints operator^(Ints o) const { return {_mm256_xor_si256(v, o.v)}; }
  Mask<8> operator==(Ints o) const { return {_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, o.v))}; }
  Mask<8> operator>(Ints o) const { return {_mm256_castsi256_ps(_mm256_cmpgt_epi32(v, o.v))}; }
  Mask<8> operator<(Ints o) const { return o > *this; }
};

inline Ints<8> mullo(Ints<8> a, Ints<8> b) {
  return {_mm256_mullo_epi32(a.v, b.v)};
}
template <uint32_t kInverse, int kShift>
inline Ints<8> divideByConstant(Ints<8> x) {
  static_assert(kShift >= 32, "the quotient is the high part of the product");
  // The odd lanes' quotients are shifted into the high halves and blended
  // in, one step less than moving them back up.
  const __m256i m = _mm256_set1_epi32(int32_t(kInverse));
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x.v, m), kShift);
  const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x.v, 32), m), kShift - 32);
  return {_mm256_blend_epi32(even, odd, 0xAA)};
}
inline Ints<8> select(Mask<8> m, Ints<8> a, Ints<8> b) {
  return {_mm256_blendv_epi8(b.v, a.v, _mm256_castps_si256(m.v))};
}
inline Ints<8> min(Ints<8> a, Ints<8> b) {
  return {_mm256_min_epi32(a.v, b.v)};
}
inline Ints<8> max(Ints<8> a, Ints<8> b) {
  return {_mm256_max_epi32(a.v, b.v)};
}
template <int kBits>
inline Ints<8> shl(Ints<8> x) {
  return {_mm256_slli_epi32(x.v, kBits)};
}
template <int kBits>
inline Ints<8> shr(Ints<8> x) {
  return {_mm256_srli_epi32(x.v, kBits)};
}
template <int kBits>
inline Ints<8> sra(Ints<8> x) {
  return {_mm256_srai_epi32(x.v, kBits)};
}

inline void loadU8(const uint8_t* p, Ints<8>& lo, Ints<8>& hi) {
  lo = Ints<8>::loadU8(p), hi = Ints<8>::loadU8(p + 8);
}
inline void loadU16(const uint16_t* p, Ints<8>& lo, Ints<8>& hi) {
  lo = Ints<8>::loadU16(p), hi = Ints<8>::loadU16(p + 8);
}
inline void storeU8(uint8_t* p, Ints<8> lo, Ints<8> hi) {
  // Words in the order 0-3, 8-11, 4-7, 12-15; the permute puts them back.
  const __m256i w = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo.v, hi.v), 0xD8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                   _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)));
}
// Two such pairs, (lo, hi) at p and (lo2, hi2) at q, in one pack: the
// bytes of two channels cost one permute instead of two.
inline void storeU8(uint8_t* p, Ints<8> lo, Ints<8> hi, uint8_t* q, Ints<8> lo2, Ints<8> hi2) {
  // Quads in the order lo 0-3, hi 0-3, lo2 0-3, hi2 0-3, then the 4-7 of
  // each; one permute puts each pair's four in a row.
  const __m256i b = _mm256_packus_epi16(_mm256_packs_epi32(lo.v, hi.v), _mm256_packs_epi32(lo2.v, hi2.v));
  const __m256i in = _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm256_extracti128_si256(in, 1));
}
inline void storeU16(uint16_t* p, Ints<8> lo, Ints<8> hi) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_permute4x64_epi64(_mm256_packus_epi32(lo.v, hi.v), 0xD8));
}

template <>
struct Floats<8> {
  __m256 v;
  static Floats splat(float x) { return {_mm256_set1_ps(x)}; }
  static Floats zero() { return {_mm256_setzero_ps()}; }
  static Floats bits(uint32_t pattern) { return {_mm256_castsi256_ps(_mm256_set1_epi32(int32_t(pattern)))}; }
  static Floats load(const float* p) { return {_mm256_loadu_ps(p)}; }
  static Floats gather(const float* base, const int32_t* at) {
    return {_mm256_i32gather_ps(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), 4)};
  }
  void store(float* p) const { _mm256_storeu_ps(p, v); }
  Floats<4> quarter(int q) const { return {q ? _mm256_extractf128_ps(v, 1) : _mm256_castps256_ps128(v)}; }
  Floats operator+(Floats o) const { return {_mm256_add_ps(v, o.v)}; }
  Floats operator-(Floats o) const { return {_mm256_sub_ps(v, o.v)}; }
  Floats operator*(Floats o) const { return {_mm256_mul_ps(v, o.v)}; }
  Floats operator/(Floats o) const { return {_mm256_div_ps(v, o.v)}; }
  Floats operator&(Floats o) const { return {_mm256_and_ps(v, o.v)}; }
  Floats operator|(Floats o) const { return {_mm256_or_ps(v, o.v)}; }
  Mask<8> operator<(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_LT_OQ)}; }
  Mask<8> operator<=(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_LE_OQ)}; }
  Mask<8> operator>(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_GT_OQ)}; }
  Mask<8> operator>=(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_GE_OQ)}; }
  Mask<8> operator==(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_EQ_OQ)}; }
  Mask<8> operator!=(Floats o) const { return {_mm256_cmp_ps(v, o.v, _CMP_NEQ_UQ)}; }
};

inline Floats<8> sqrt(Floats<8> x) {
  return {_mm256_sqrt_ps(x.v)};
}
inline Floats<8> min(Floats<8> a, Floats<8> b) {
  return {_mm256_min_ps(b.v, a.v)};
}
inline Floats<8> max(Floats<8> a, Floats<8> b) {
  return {_mm256_max_ps(b.v, a.v)};
}
inline Floats<8> abs(Floats<8> x) {
  return x & Floats<8>::bits(0x7FFFFFFFu);
}
inline Floats<8> select(Mask<8> m, Floats<8> a, Floats<8> b) {
  return {_mm256_blendv_ps(b.v, a.v, m.v)};
}
inline Mask<8> ordered(Floats<8> a, Floats<8> b) {
  return {_mm256_cmp_ps(a.v, b.v, _CMP_ORD_Q)};
}
inline Mask<8> signBit(Floats<8> x) {
  return {_mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(x.v), 31))};
}
inline Ints<8> toIntsTruncated(Floats<8> x) {
  return {_mm256_cvttps_epi32(x.v)};
}
inline Ints<8> toIntsRounded(Floats<8> x) {
  return {_mm256_cvtps_epi32(x.v)};
}
inline Floats<8> toFloats(Ints<8> x) {
  return {_mm256_cvtepi32_ps(x.v)};
}
inline Ints<8> asInts(Floats<8> x) {
  return {_mm256_castps_si256(x.v)};
}
inline Floats<8> asFloats(Ints<8> x) {
  return {_mm256_castsi256_ps(x.v)};
}
inline Floats<8> subtractFromDouble(double c, Floats<8> x) {
  const __m256d k = _mm256_set1_pd(c);
  const __m128 lo = _mm256_cvtpd_ps(_mm256_sub_pd(k, _mm256_cvtps_pd(_mm256_castps256_ps128(x.v))));
  const __m128 hi = _mm256_cvtpd_ps(_mm256_sub_pd(k, _mm256_cvtps_pd(_mm256_extractf128_ps(x.v, 1))));
  return {_mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1)};
}
inline void storeFirst(float* p, Floats<8> x, int count) {
  _mm256_maskstore_ps(p, _mm256_castps_si256(Mask<8>::first(count).v), x.v);
}
inline void deinterleave(const float* p, Floats<8>& even, Floats<8>& odd) {
  const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
  // Within each half the even and odd entries, then the halves in order.
  even = {_mm256_castpd_ps(
      _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8))};
  odd = {_mm256_castpd_ps(
      _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8))};
}
inline void transposeQuads(Floats<8>& a, Floats<8>& b, Floats<8>& c, Floats<8>& d) {
  const __m256 t0 = _mm256_unpacklo_ps(a.v, b.v), t1 = _mm256_unpacklo_ps(c.v, d.v);
  const __m256 t2 = _mm256_unpackhi_ps(a.v, b.v), t3 = _mm256_unpackhi_ps(c.v, d.v);
  a = {_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0))};
  b = {_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2))};
  c = {_mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0))};
  d = {_mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
}
inline void fromQuads(const Floats<4>* q, Floats<8>& c0, Floats<8>& c1, Floats<8>& c2, Floats<8>& c3) {
  Floats<4> a0 = q[0], a1 = q[1], a2 = q[2], a3 = q[3];
  Floats<4> b0 = q[4], b1 = q[5], b2 = q[6], b3 = q[7];
  _MM_TRANSPOSE4_PS(a0.v, a1.v, a2.v, a3.v);
  _MM_TRANSPOSE4_PS(b0.v, b1.v, b2.v, b3.v);
  c0 = {_mm256_set_m128(b0.v, a0.v)}, c1 = {_mm256_set_m128(b1.v, a1.v)};
  c2 = {_mm256_set_m128(b2.v, a2.v)}, c3 = {_mm256_set_m128(b3.v, a3.v)};
}

// ---- 256 bits: lanes of 8 and 16 bits ----

template <>
struct ByteMask<32> {
  __m256i v;
  static constexpr int kBitsPerLane = 1;
  static ByteMask first(int count) {
    return {_mm256_cmpgt_epi8(_mm256_set1_epi8(char(count)),
                              _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                               21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31))};
  }
  uint32_t bits() const { return uint32_t(_mm256_movemask_epi8(v)); }
  ByteMask operator&(ByteMask o) const { return {_mm256_and_si256(v, o.v)}; }
  ByteMask operator|(ByteMask o) const { return {_mm256_or_si256(v, o.v)}; }
  ByteMask operator~() const { return {_mm256_xor_si256(v, _mm256_set1_epi32(-1))}; }
};

template <>
struct WordMask<16> {
  __m256i v;
  static constexpr int kBitsPerLane = 2;
  static WordMask first(int count) {
    return {_mm256_cmpgt_epi16(_mm256_set1_epi16(int16_t(count)),
                               _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15))};
  }
  uint32_t bits() const { return uint32_t(_mm256_movemask_epi8(v)); }
  WordMask operator&(WordMask o) const { return {_mm256_and_si256(v, o.v)}; }
  WordMask operator|(WordMask o) const { return {_mm256_or_si256(v, o.v)}; }
  WordMask operator~() const { return {_mm256_xor_si256(v, _mm256_set1_epi32(-1))}; }
};

template <>
struct Bytes<32> {
  __m256i v;
  static Bytes splat(uint8_t x) { return {_mm256_set1_epi8(char(x))}; }
  static Bytes zero() { return {_mm256_setzero_si256()}; }
  static Bytes load(const uint8_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  static Bytes loadFirst(const uint8_t* p, int count) {
    alignas(32) uint8_t t[32] = {};
    std::memcpy(t, p, unsigned(count));
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(t))};
  }
  void store(uint8_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  void storeFirst(uint8_t* p, int count) const {
    alignas(32) uint8_t t[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(t), v);
    std::memcpy(p, t, unsigned(count));
  }
  Bytes operator+(Bytes o) const { return {_mm256_add_epi8(v, o.v)}; }
  Bytes operator-(Bytes o) const { return {_mm256_sub_epi8(v, o.v)}; }
  Bytes operator&(Bytes o) const { return {_mm256_and_si256(v, o.v)}; }
  Bytes operator|(Bytes o) const { return {_mm256_or_si256(v, o.v)}; }
  Bytes operator^(Bytes o) const { return {_mm256_xor_si256(v, o.v)}; }
  ByteMask<32> operator==(Bytes o) const { return {_mm256_cmpeq_epi8(v, o.v)}; }
  ByteMask<32> operator>(Bytes o) const {
    const __m256i s = _mm256_set1_epi8(char(0x80));
    return {_mm256_cmpgt_epi8(_mm256_xor_si256(v, s), _mm256_xor_si256(o.v, s))};
  }
  ByteMask<32> operator<(Bytes o) const { return o > *this; }
};

template <>
struct Words<16> {
  __m256i v;
  static Words splat(uint16_t x) { return {_mm256_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm256_setzero_si256()}; }
  static Words load(const uint16_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  static Words loadFirst(const uint16_t* p, int count) {
    alignas(32) uint16_t t[16] = {};
    std::memcpy(t, p, sizeof(uint16_t) * unsigned(count));
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(t))};
  }
  static Words loadU8(const uint8_t* p) {
    return {_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
  }
  static Words loadU8First(const uint8_t* p, int count) {
    alignas(16) uint8_t t[16] = {};
    std::memcpy(t, p, unsigned(count));
    return loadU8(t);
  }
  void store(uint16_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  void storeFirst(uint16_t* p, int count) const {
    alignas(32) uint16_t t[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(t), v);
    std::memcpy(p, t, sizeof(uint16_t) * unsigned(count));
  }
  void storeU8(uint8_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
  }
  void storeU8First(uint8_t* p, int count) const {
    alignas(16) uint8_t t[16];
    storeU8(t);
    std::memcpy(p, t, unsigned(count));
  }
  Words operator+(Words o) const { return {_mm256_add_epi16(v, o.v)}; }
  Words operator-(Words o) const { return {_mm256_sub_epi16(v, o.v)}; }
  Words operator&(Words o) const { return {_mm256_and_si256(v, o.v)}; }
  Words operator|(Words o) const { return {_mm256_or_si256(v, o.v)}; }
  Words operator^(Words o) const { return {_mm256_xor_si256(v, o.v)}; }
  WordMask<16> operator==(Words o) const { return {_mm256_cmpeq_epi16(v, o.v)}; }
  WordMask<16> operator>(Words o) const {
    const __m256i s = _mm256_set1_epi16(int16_t(-32768));
    return {_mm256_cmpgt_epi16(_mm256_xor_si256(v, s), _mm256_xor_si256(o.v, s))};
  }
  WordMask<16> operator<(Words o) const { return o > *this; }
};

inline Bytes<32> select(ByteMask<32> m, Bytes<32> a, Bytes<32> b) {
  return {_mm256_blendv_epi8(b.v, a.v, m.v)};
}
inline Words<16> select(WordMask<16> m, Words<16> a, Words<16> b) {
  return {_mm256_blendv_epi8(b.v, a.v, m.v)};
}
inline Bytes<32> andNot(Bytes<32> a, Bytes<32> b) {
  return {_mm256_andnot_si256(a.v, b.v)};
}
inline Words<16> andNot(Words<16> a, Words<16> b) {
  return {_mm256_andnot_si256(a.v, b.v)};
}
inline Bytes<32> addSat(Bytes<32> a, Bytes<32> b) {
  return {_mm256_adds_epu8(a.v, b.v)};
}
inline Bytes<32> subSat(Bytes<32> a, Bytes<32> b) {
  return {_mm256_subs_epu8(a.v, b.v)};
}
inline Words<16> addSat(Words<16> a, Words<16> b) {
  return {_mm256_adds_epu16(a.v, b.v)};
}
inline Words<16> subSat(Words<16> a, Words<16> b) {
  return {_mm256_subs_epu16(a.v, b.v)};
}
inline Bytes<32> min(Bytes<32> a, Bytes<32> b) {
  return {_mm256_min_epu8(a.v, b.v)};
}
inline Bytes<32> max(Bytes<32> a, Bytes<32> b) {
  return {_mm256_max_epu8(a.v, b.v)};
}
inline Bytes<32> averageUp(Bytes<32> a, Bytes<32> b) {
  return {_mm256_avg_epu8(a.v, b.v)};
}
inline Ints<8> sumsOfEights(Bytes<32> x) {
  return {_mm256_sad_epu8(x.v, _mm256_setzero_si256())};
}
inline Ints<8> add64(Ints<8> a, Ints<8> b) {
  return {_mm256_add_epi64(a.v, b.v)};
}
inline Bytes<32> shuffleInBlocks(Bytes<32> x, Bytes<32> index) {
  return {_mm256_shuffle_epi8(x.v, index.v)};
}
template <>
inline Bytes<32> loadBlocks<32>(const uint8_t* p, size_t stride) {
  return {_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + stride), reinterpret_cast<const __m128i*>(p))};
}
inline void storeBlocks(uint8_t* p, size_t stride, Bytes<32> x) {
  _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + stride), reinterpret_cast<__m128i*>(p), x.v);
}
template <>
inline Bytes<32> splatBlock<32>(const uint8_t* p) {
  return {_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
}
inline Words<16> min(Words<16> a, Words<16> b) {
  return {_mm256_min_epu16(a.v, b.v)};
}
inline Words<16> max(Words<16> a, Words<16> b) {
  return {_mm256_max_epu16(a.v, b.v)};
}
inline Words<16> mullo(Words<16> a, Words<16> b) {
  return {_mm256_mullo_epi16(a.v, b.v)};
}
inline Words<16> mulhi(Words<16> a, Words<16> b) {
  return {_mm256_mulhi_epu16(a.v, b.v)};
}
inline Words<16> addOneWhere(WordMask<16> m, Words<16> x) {
  return {_mm256_sub_epi16(x.v, m.v)};
}
template <int kBits>
inline Words<16> shl(Words<16> x) {
  return {_mm256_slli_epi16(x.v, kBits)};
}
template <int kBits>
inline Words<16> shr(Words<16> x) {
  return {_mm256_srli_epi16(x.v, kBits)};
}
template <int kBits>
inline Words<16> sra(Words<16> x) {
  return {_mm256_srai_epi16(x.v, kBits)};
}
inline bool noneSet(Bytes<32> x) {
  return _mm256_testz_si256(x.v, x.v);
}
inline bool allSet(Bytes<32> x, Bytes<32> bits) {
  return _mm256_testc_si256(x.v, bits.v);
}
inline bool noneSet(Words<16> x) {
  return _mm256_testz_si256(x.v, x.v);
}
inline bool allSet(Words<16> x, Words<16> bits) {
  return _mm256_testc_si256(x.v, bits.v);
}

inline Bytes<32> zipLo(Bytes<32> a, Bytes<32> b) {
  return {_mm256_unpacklo_epi8(a.v, b.v)};
}
inline Bytes<32> zipHi(Bytes<32> a, Bytes<32> b) {
  return {_mm256_unpackhi_epi8(a.v, b.v)};
}
inline Words<16> zipLo(Words<16> a, Words<16> b) {
  return {_mm256_unpacklo_epi16(a.v, b.v)};
}
inline Words<16> zipHi(Words<16> a, Words<16> b) {
  return {_mm256_unpackhi_epi16(a.v, b.v)};
}
// zipLo takes the samples 0-7 and 16-23 of 32, zipHi 8-15 and 24-31.
inline void zipOrder(Words<16> a, Words<16> b, Words<16>& lo, Words<16>& hi) {
  lo = {_mm256_permute2x128_si256(a.v, b.v, 0x20)}, hi = {_mm256_permute2x128_si256(a.v, b.v, 0x31)};
}
inline Ints<8> mulAddPairs(Words<16> a, Words<16> b) {
  return {_mm256_madd_epi16(a.v, b.v)};
}
inline Words<16> mulAddPairs(Bytes<32> a, Bytes<32> s) {
  return {_mm256_maddubs_epi16(a.v, s.v)};
}
inline Words<8> mulAddPairs(Width<8>, Bytes<16> a, Bytes<16> s) {
  return {_mm_maddubs_epi16(a.v, s.v)};
}
// The first and the second 8 words.
inline void halves(Words<16> x, Words<8>& lo, Words<8>& hi) {
  lo = {_mm256_castsi256_si128(x.v)}, hi = {_mm256_extracti128_si256(x.v, 1)};
}
inline Bytes<32> packU8(Words<16> lo, Words<16> hi) {
  return {_mm256_packus_epi16(lo.v, hi.v)};
}
inline Words<16> packU16(Ints<8> lo, Ints<8> hi) {
  return {_mm256_packus_epi32(lo.v, hi.v)};
}
inline Words<16> packS16(Ints<8> lo, Ints<8> hi) {
  return {_mm256_packs_epi32(lo.v, hi.v)};
}
inline void widen(Bytes<32> x, Words<16>& lo, Words<16>& hi) {
  lo = {_mm256_cvtepu8_epi16(_mm256_castsi256_si128(x.v))};
  hi = {_mm256_cvtepu8_epi16(_mm256_extracti128_si256(x.v, 1))};
}
inline void widen(Words<16> x, Ints<8>& lo, Ints<8>& hi) {
  lo = {_mm256_cvtepu16_epi32(_mm256_castsi256_si128(x.v))};
  hi = {_mm256_cvtepu16_epi32(_mm256_extracti128_si256(x.v, 1))};
}
// The packs give the quarters in the order lo 0, hi 0, lo 1, hi 1.
inline Bytes<32> narrowU8(Words<16> lo, Words<16> hi) {
  return {_mm256_permute4x64_epi64(_mm256_packus_epi16(lo.v, hi.v), 0xD8)};
}
inline Words<16> narrowU16(Ints<8> lo, Ints<8> hi) {
  return {_mm256_permute4x64_epi64(_mm256_packus_epi32(lo.v, hi.v), 0xD8)};
}

namespace Detail {
template <class Body>
__attribute__((flatten)) inline decltype(auto) runAt256(Body& body) {
  return body(Width<8>());
}
}  // namespace Detail

TAVRO_LANES_TARGET_END
#endif  // TAVRO_LANES_WIDE

// ---- 512 bits: AVX-512 F, BW and VL --------------------------------------------

#if TAVRO_LANES_WIDE
TAVRO_LANES_TARGET(512)

// Many unmasked forms start from an undefined register, which the compiler
// takes for an uninitialised read; the forms under a mask of every lane are
// the same instructions without it.
constexpr __mmask16 kAll16 = 0xFFFF;
constexpr __mmask8 kAll8 = 0xFF;
constexpr __mmask8 kAll4 = 0xF;

template <>
struct Mask<16> {
  __mmask16 v;
  static Mask first(int count) { return {__mmask16((1u << count) - 1u)}; }
  static Mask fromBits(int bits) { return {__mmask16(bits)}; }
  int bits() const { return int(v); }
  Mask operator&(Mask o) const { return {__mmask16(v & o.v)}; }
  Mask operator|(Mask o) const { return {__mmask16(v | o.v)}; }
  Mask operator~() const { return {__mmask16(~v)}; }
};

template <>
struct Ints<16> {
  __m512i v;
  static Ints splat(int32_t x) { return {_mm512_set1_epi32(x)}; }
  static Ints zero() { return {_mm512_setzero_si512()}; }
  static Ints ramp(int32_t first) {
    return {_mm512_add_epi32(_mm512_set1_epi32(first),
                             _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15))};
  }
  static Ints load(const int32_t* p) { return {_mm512_loadu_si512(p)}; }
  static Ints loadU8(const uint8_t* p) {
    return {_mm512_maskz_cvtepu8_epi32(kAll16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
  }
  static Ints loadU16(const uint16_t* p) {
    return {_mm512_maskz_cvtepu16_epi32(kAll16, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)))};
  }
  void store(int32_t* p) const { _mm512_storeu_si512(p, v); }
  void storeU8(uint8_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm512_maskz_cvtusepi32_epi8(kAll16, v));
  }
  void storeU16(uint16_t* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_cvtusepi32_epi16(kAll16, v));
  }
  int32_t firstLane() const { return _mm_cvtsi128_si32(_mm512_maskz_extracti32x4_epi32(kAll4, v, 0)); }
  Ints operator+(Ints o) const { return {_mm512_add_epi32(v, o.v)}; }
  Ints operator-(Ints o) const { return {_mm512_sub_epi32(v, o.v)}; }
  Ints operator&(Ints o) const { return {_mm512_and_si512(v, o.v)}; }
  Ints operator|(Ints o) const { return {_mm512_or_si512(v, o.v)}; }
  Ints operator^(Ints o) const { return {_mm512_xor_si512(v, o.v)}; }
  Mask<16> operator==(Ints o) const { return {_mm512_cmpeq_epi32_mask(v, o.v)}; }
  Mask<16> operator>(Ints o) const { return {_mm512_cmpgt_epi32_mask(v, o.v)}; }
  Mask<16> operator<(Ints o) const { return {_mm512_cmplt_epi32_mask(v, o.v)}; }
};

inline Ints<16> mullo(Ints<16> a, Ints<16> b) {
  return {_mm512_mullo_epi32(a.v, b.v)};
}
template <uint32_t kInverse, int kShift>
inline Ints<16> divideByConstant(Ints<16> x) {
  static_assert(kShift >= 32, "the quotient is the high part of the product");
  const __m512i m = _mm512_set1_epi32(int32_t(kInverse));
  const __m512i even = _mm512_maskz_srli_epi64(kAll8, _mm512_maskz_mul_epu32(kAll8, x.v, m), kShift);
  const __m512i odd = _mm512_maskz_slli_epi64(
      kAll8,
      _mm512_maskz_srli_epi64(kAll8, _mm512_maskz_mul_epu32(kAll8, _mm512_maskz_srli_epi64(kAll8, x.v, 32), m), kShift),
      32);
  return {_mm512_or_si512(even, odd)};
}
inline Ints<16> select(Mask<16> m, Ints<16> a, Ints<16> b) {
  return {_mm512_mask_blend_epi32(m.v, b.v, a.v)};
}
inline Ints<16> min(Ints<16> a, Ints<16> b) {
  return {_mm512_maskz_min_epi32(kAll16, a.v, b.v)};
}
inline Ints<16> max(Ints<16> a, Ints<16> b) {
  return {_mm512_maskz_max_epi32(kAll16, a.v, b.v)};
}
template <int kBits>
inline Ints<16> shl(Ints<16> x) {
  return {_mm512_maskz_slli_epi32(kAll16, x.v, kBits)};
}
template <int kBits>
inline Ints<16> shr(Ints<16> x) {
  return {_mm512_maskz_srli_epi32(kAll16, x.v, kBits)};
}
template <int kBits>
inline Ints<16> sra(Ints<16> x) {
  return {_mm512_maskz_srai_epi32(kAll16, x.v, kBits)};
}

inline void loadU8(const uint8_t* p, Ints<16>& lo, Ints<16>& hi) {
  lo = Ints<16>::loadU8(p), hi = Ints<16>::loadU8(p + 16);
}
inline void loadU16(const uint16_t* p, Ints<16>& lo, Ints<16>& hi) {
  lo = Ints<16>::loadU16(p), hi = Ints<16>::loadU16(p + 16);
}
inline void storeU8(uint8_t* p, Ints<16> lo, Ints<16> hi) {
  lo.storeU8(p), hi.storeU8(p + 16);
}
inline void storeU16(uint16_t* p, Ints<16> lo, Ints<16> hi) {
  lo.storeU16(p), hi.storeU16(p + 16);
}

template <>
struct Floats<16> {
  __m512 v;
  static Floats splat(float x) { return {_mm512_set1_ps(x)}; }
  static Floats zero() { return {_mm512_setzero_ps()}; }
  static Floats bits(uint32_t pattern) { return {_mm512_castsi512_ps(_mm512_set1_epi32(int32_t(pattern)))}; }
  static Floats load(const float* p) { return {_mm512_loadu_ps(p)}; }
  static Floats gather(const float* base, const int32_t* at) {
    return {_mm512_mask_i32gather_ps(_mm512_setzero_ps(), kAll16, _mm512_loadu_si512(at), base, 4)};
  }
  void store(float* p) const { _mm512_storeu_ps(p, v); }
  Floats<4> quarter(int q) const {
    switch (q) {
    case 0: return {_mm512_maskz_extractf32x4_ps(kAll4, v, 0)};
    case 1: return {_mm512_maskz_extractf32x4_ps(kAll4, v, 1)};
    case 2: return {_mm512_maskz_extractf32x4_ps(kAll4, v, 2)};
    default: return {_mm512_maskz_extractf32x4_ps(kAll4, v, 3)};
    }
  }
  Floats operator+(Floats o) const { return {_mm512_add_ps(v, o.v)}; }
  Floats operator-(Floats o) const { return {_mm512_sub_ps(v, o.v)}; }
  Floats operator*(Floats o) const { return {_mm512_mul_ps(v, o.v)}; }
  Floats operator/(Floats o) const { return {_mm512_div_ps(v, o.v)}; }
  Floats operator&(Floats o) const {
    return {_mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(v), _mm512_castps_si512(o.v)))};
  }
  Floats operator|(Floats o) const {
    return {_mm512_castsi512_ps(_mm512_or_si512(_mm512_castps_si512(v), _mm512_castps_si512(o.v)))};
  }
  Mask<16> operator<(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_LT_OQ)}; }
  Mask<16> operator<=(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_LE_OQ)}; }
  Mask<16> operator>(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_GT_OQ)}; }
  Mask<16> operator>=(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_GE_OQ)}; }
  Mask<16> operator==(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_EQ_OQ)}; }
  Mask<16> operator!=(Floats o) const { return {_mm512_cmp_ps_mask(v, o.v, _CMP_NEQ_UQ)}; }
};

inline Floats<16> sqrt(Floats<16> x) {
  return {_mm512_maskz_sqrt_ps(kAll16, x.v)};
}
inline Floats<16> min(Floats<16> a, Floats<16> b) {
  return {_mm512_maskz_min_ps(kAll16, b.v, a.v)};
}
inline Floats<16> max(Floats<16> a, Floats<16> b) {
  return {_mm512_maskz_max_ps(kAll16, b.v, a.v)};
}
inline Floats<16> abs(Floats<16> x) {
  return x & Floats<16>::bits(0x7FFFFFFFu);
}
inline Floats<16> select(Mask<16> m, Floats<16> a, Floats<16> b) {
  return {_mm512_mask_blend_ps(m.v, b.v, a.v)};
}
inline Mask<16> ordered(Floats<16> a, Floats<16> b) {
  return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_ORD_Q)};
}
inline Mask<16> signBit(Floats<16> x) {
  return {_mm512_cmplt_epi32_mask(_mm512_castps_si512(x.v), _mm512_setzero_si512())};
}
inline Ints<16> toIntsTruncated(Floats<16> x) {
  return {_mm512_maskz_cvttps_epi32(0xFFFF, x.v)};
}
inline Ints<16> toIntsRounded(Floats<16> x) {
  return {_mm512_maskz_cvtps_epi32(0xFFFF, x.v)};
}
inline Floats<16> toFloats(Ints<16> x) {
  return {_mm512_maskz_cvtepi32_ps(kAll16, x.v)};
}
inline Ints<16> asInts(Floats<16> x) {
  return {_mm512_castps_si512(x.v)};
}
inline Floats<16> asFloats(Ints<16> x) {
  return {_mm512_castsi512_ps(x.v)};
}
inline Floats<16> subtractFromDouble(double c, Floats<16> x) {
  const __m512d k = _mm512_set1_pd(c);
  const __m256 lo = _mm512_maskz_cvtpd_ps(
      kAll8, _mm512_sub_pd(k, _mm512_maskz_cvtps_pd(kAll8, _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(
                                                               kAll4, _mm512_castps_pd(x.v), 0)))));
  const __m256 hiIn = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(kAll4, _mm512_castps_pd(x.v), 1));
  const __m256 hi = _mm512_maskz_cvtpd_ps(kAll8, _mm512_sub_pd(k, _mm512_maskz_cvtps_pd(kAll8, hiIn)));
  return {_mm512_castpd_ps(
      _mm512_maskz_insertf64x4(kAll8, _mm512_castpd256_pd512(_mm256_castps_pd(lo)), _mm256_castps_pd(hi), 1))};
}
inline void storeFirst(float* p, Floats<16> x, int count) {
  _mm512_mask_storeu_ps(p, Mask<16>::first(count).v, x.v);
}
inline void deinterleave(const float* p, Floats<16>& even, Floats<16>& odd) {
  const __m512 a = _mm512_loadu_ps(p), b = _mm512_loadu_ps(p + 16);
  const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odds = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  even = {_mm512_permutex2var_ps(a, evens, b)};
  odd = {_mm512_permutex2var_ps(a, odds, b)};
}
inline void transposeQuads(Floats<16>& a, Floats<16>& b, Floats<16>& c, Floats<16>& d) {
  const __m512 t0 = _mm512_maskz_unpacklo_ps(kAll16, a.v, b.v), t1 = _mm512_maskz_unpacklo_ps(kAll16, c.v, d.v);
  const __m512 t2 = _mm512_maskz_unpackhi_ps(kAll16, a.v, b.v), t3 = _mm512_maskz_unpackhi_ps(kAll16, c.v, d.v);
  a = {_mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0))};
  b = {_mm512_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2))};
  c = {_mm512_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0))};
  d = {_mm512_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
}
inline void fromQuads(const Floats<4>* q, Floats<16>& c0, Floats<16>& c1, Floats<16>& c2, Floats<16>& c3) {
  __m512 c[4] = {_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
  for (int g = 0; g < 4; ++g) {
    __m128 r[4] = {q[4 * g].v, q[4 * g + 1].v, q[4 * g + 2].v, q[4 * g + 3].v};
    _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
    for (int j = 0; j < 4; ++j) {
      switch (g) {
      case 0: c[j] = _mm512_insertf32x4(c[j], r[j], 0); break;
      case 1: c[j] = _mm512_insertf32x4(c[j], r[j], 1); break;
      case 2: c[j] = _mm512_insertf32x4(c[j], r[j], 2); break;
      default: c[j] = _mm512_insertf32x4(c[j], r[j], 3); break;
      }
    }
  }
  c0 = {c[0]}, c1 = {c[1]}, c2 = {c[2]}, c3 = {c[3]};
}

// ---- 512 bits: lanes of 8 and 16 bits ----

constexpr __mmask64 kAll64 = ~__mmask64(0);
constexpr __mmask32 kAll32 = 0xFFFFFFFFu;

// Masks of byte and word lanes are mask registers: one bit per lane.
template <>
struct ByteMask<64> {
  __mmask64 v;
  static constexpr int kBitsPerLane = 1;
  static ByteMask first(int count) { return {count >= 64 ? kAll64 : (__mmask64(1) << count) - 1u}; }
  uint64_t bits() const { return uint64_t(v); }
  ByteMask operator&(ByteMask o) const { return {__mmask64(v & o.v)}; }
  ByteMask operator|(ByteMask o) const { return {__mmask64(v | o.v)}; }
  ByteMask operator~() const { return {__mmask64(~v)}; }
};

template <>
struct WordMask<32> {
  __mmask32 v;
  static constexpr int kBitsPerLane = 1;
  static WordMask first(int count) { return {count >= 32 ? kAll32 : (__mmask32(1) << count) - 1u}; }
  uint32_t bits() const { return uint32_t(v); }
  WordMask operator&(WordMask o) const { return {__mmask32(v & o.v)}; }
  WordMask operator|(WordMask o) const { return {__mmask32(v | o.v)}; }
  WordMask operator~() const { return {__mmask32(~v)}; }
};

// The partial loads and stores are masked: nothing past count is touched.
template <>
struct Bytes<64> {
  __m512i v;
  static Bytes splat(uint8_t x) { return {_mm512_set1_epi8(char(x))}; }
  static Bytes zero() { return {_mm512_setzero_si512()}; }
  static Bytes load(const uint8_t* p) { return {_mm512_loadu_si512(p)}; }
  static Bytes loadFirst(const uint8_t* p, int count) {
    return {_mm512_maskz_loadu_epi8(ByteMask<64>::first(count).v, p)};
  }
  void store(uint8_t* p) const { _mm512_storeu_si512(p, v); }
  void storeFirst(uint8_t* p, int count) const { _mm512_mask_storeu_epi8(p, ByteMask<64>::first(count).v, v); }
  Bytes operator+(Bytes o) const { return {_mm512_maskz_add_epi8(kAll64, v, o.v)}; }
  Bytes operator-(Bytes o) const { return {_mm512_maskz_sub_epi8(kAll64, v, o.v)}; }
  Bytes operator&(Bytes o) const { return {_mm512_and_si512(v, o.v)}; }
  Bytes operator|(Bytes o) const { return {_mm512_or_si512(v, o.v)}; }
  Bytes operator^(Bytes o) const { return {_mm512_xor_si512(v, o.v)}; }
  ByteMask<64> operator==(Bytes o) const { return {_mm512_cmpeq_epi8_mask(v, o.v)}; }
  ByteMask<64> operator>(Bytes o) const { return {_mm512_cmpgt_epu8_mask(v, o.v)}; }
  ByteMask<64> operator<(Bytes o) const { return {_mm512_cmplt_epu8_mask(v, o.v)}; }
};

template <>
struct Words<32> {
  __m512i v;
  static Words splat(uint16_t x) { return {_mm512_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm512_setzero_si512()}; }
  static Words load(const uint16_t* p) { return {_mm512_loadu_si512(p)}; }
  static Words loadFirst(const uint16_t* p, int count) {
    return {_mm512_maskz_loadu_epi16(WordMask<32>::first(count).v, p)};
  }
  static Words loadU8(const uint8_t* p) {
    return {_mm512_maskz_cvtepu8_epi16(kAll32, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)))};
  }
  static Words loadU8First(const uint8_t* p, int count) {
    return {_mm512_maskz_cvtepu8_epi16(kAll32, _mm256_maskz_loadu_epi8(WordMask<32>::first(count).v, p))};
  }
  void store(uint16_t* p) const { _mm512_storeu_si512(p, v); }
  void storeFirst(uint16_t* p, int count) const { _mm512_mask_storeu_epi16(p, WordMask<32>::first(count).v, v); }
  // Lanes of 0..255 (others are cut to their low byte).
  void storeU8(uint8_t* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_cvtepi16_epi8(kAll32, v));
  }
  void storeU8First(uint8_t* p, int count) const {
    _mm512_mask_cvtepi16_storeu_epi8(p, WordMask<32>::first(count).v, v);
  }
  Words operator+(Words o) const { return {_mm512_maskz_add_epi16(kAll32, v, o.v)}; }
  Words operator-(Words o) const { return {_mm512_maskz_sub_epi16(kAll32, v, o.v)}; }
  Words operator&(Words o) const { return {_mm512_and_si512(v, o.v)}; }
  Words operator|(Words o) const { return {_mm512_or_si512(v, o.v)}; }
  Words operator^(Words o) const { return {_mm512_xor_si512(v, o.v)}; }
  WordMask<32> operator==(Words o) const { return {_mm512_cmpeq_epi16_mask(v, o.v)}; }
  WordMask<32> operator>(Words o) const { return {_mm512_cmpgt_epu16_mask(v, o.v)}; }
  WordMask<32> operator<(Words o) const { return {_mm512_cmplt_epu16_mask(v, o.v)}; }
};

inline Bytes<64> select(ByteMask<64> m, Bytes<64> a, Bytes<64> b) {
  return {_mm512_mask_blend_epi8(m.v, b.v, a.v)};
}
inline Words<32> select(WordMask<32> m, Words<32> a, Words<32> b) {
  return {_mm512_mask_blend_epi16(m.v, b.v, a.v)};
}
inline Bytes<64> andNot(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_andnot_epi64(kAll8, a.v, b.v)};
}
inline Words<32> andNot(Words<32> a, Words<32> b) {
  return {_mm512_maskz_andnot_epi64(kAll8, a.v, b.v)};
}
inline Bytes<64> addSat(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_adds_epu8(kAll64, a.v, b.v)};
}
inline Bytes<64> subSat(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_subs_epu8(kAll64, a.v, b.v)};
}
inline Words<32> addSat(Words<32> a, Words<32> b) {
  return {_mm512_maskz_adds_epu16(kAll32, a.v, b.v)};
}
inline Words<32> subSat(Words<32> a, Words<32> b) {
  return {_mm512_maskz_subs_epu16(kAll32, a.v, b.v)};
}
inline Bytes<64> min(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_min_epu8(kAll64, a.v, b.v)};
}
inline Bytes<64> max(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_max_epu8(kAll64, a.v, b.v)};
}
inline Bytes<64> averageUp(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_avg_epu8(kAll64, a.v, b.v)};
}
inline Ints<16> sumsOfEights(Bytes<64> x) {
  return {_mm512_sad_epu8(x.v, _mm512_setzero_si512())};
}
inline Ints<16> add64(Ints<16> a, Ints<16> b) {
  return {_mm512_maskz_add_epi64(kAll8, a.v, b.v)};
}
inline Bytes<64> shuffleInBlocks(Bytes<64> x, Bytes<64> index) {
  return {_mm512_maskz_shuffle_epi8(kAll64, x.v, index.v)};
}
template <>
inline Bytes<64> loadBlocks<64>(const uint8_t* p, size_t stride) {
  const auto block = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size_t(k) * stride)); };
  const __m256i lo = _mm256_inserti128_si256(_mm256_castsi128_si256(block(0)), block(1), 1);
  const __m256i hi = _mm256_inserti128_si256(_mm256_castsi128_si256(block(2)), block(3), 1);
  return {_mm512_maskz_inserti64x4(kAll8, _mm512_castsi256_si512(lo), hi, 1)};
}
inline void storeBlocks(uint8_t* p, size_t stride, Bytes<64> x) {
  const auto block = [&](int k, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p + size_t(k) * stride), v); };
  block(0, _mm512_maskz_extracti32x4_epi32(kAll4, x.v, 0));
  block(1, _mm512_maskz_extracti32x4_epi32(kAll4, x.v, 1));
  block(2, _mm512_maskz_extracti32x4_epi32(kAll4, x.v, 2));
  block(3, _mm512_maskz_extracti32x4_epi32(kAll4, x.v, 3));
}
template <>
inline Bytes<64> splatBlock<64>(const uint8_t* p) {
  return {_mm512_maskz_broadcast_i32x4(kAll16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
}
inline Words<32> min(Words<32> a, Words<32> b) {
  return {_mm512_maskz_min_epu16(kAll32, a.v, b.v)};
}
inline Words<32> max(Words<32> a, Words<32> b) {
  return {_mm512_maskz_max_epu16(kAll32, a.v, b.v)};
}
inline Words<32> mullo(Words<32> a, Words<32> b) {
  return {_mm512_maskz_mullo_epi16(kAll32, a.v, b.v)};
}
inline Words<32> mulhi(Words<32> a, Words<32> b) {
  return {_mm512_maskz_mulhi_epu16(kAll32, a.v, b.v)};
}
inline Words<32> addOneWhere(WordMask<32> m, Words<32> x) {
  return {_mm512_mask_sub_epi16(x.v, m.v, x.v, _mm512_set1_epi16(-1))};
}
template <int kBits>
inline Words<32> shl(Words<32> x) {
  return {_mm512_maskz_slli_epi16(kAll32, x.v, kBits)};
}
template <int kBits>
inline Words<32> shr(Words<32> x) {
  return {_mm512_maskz_srli_epi16(kAll32, x.v, kBits)};
}
template <int kBits>
inline Words<32> sra(Words<32> x) {
  return {_mm512_maskz_srai_epi16(kAll32, x.v, kBits)};
}
inline bool noneSet(Bytes<64> x) {
  return _mm512_test_epi64_mask(x.v, x.v) == 0;
}
inline bool allSet(Bytes<64> x, Bytes<64> bits) {
  const __m512i missing = _mm512_maskz_andnot_epi64(kAll8, x.v, bits.v);
  return _mm512_test_epi64_mask(missing, missing) == 0;
}
inline bool noneSet(Words<32> x) {
  return _mm512_test_epi64_mask(x.v, x.v) == 0;
}
inline bool allSet(Words<32> x, Words<32> bits) {
  const __m512i missing = _mm512_maskz_andnot_epi64(kAll8, x.v, bits.v);
  return _mm512_test_epi64_mask(missing, missing) == 0;
}

inline Bytes<64> zipLo(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_unpacklo_epi8(kAll64, a.v, b.v)};
}
inline Bytes<64> zipHi(Bytes<64> a, Bytes<64> b) {
  return {_mm512_maskz_unpackhi_epi8(kAll64, a.v, b.v)};
}
inline Words<32> zipLo(Words<32> a, Words<32> b) {
  return {_mm512_maskz_unpacklo_epi16(kAll32, a.v, b.v)};
}
inline Words<32> zipHi(Words<32> a, Words<32> b) {
  return {_mm512_maskz_unpackhi_epi16(kAll32, a.v, b.v)};
}
// zipLo takes the samples 0-7, 16-23, 32-39 and 48-55 of 64, zipHi the
// eight after each.
inline void zipOrder(Words<32> a, Words<32> b, Words<32>& lo, Words<32>& hi) {
  lo = {_mm512_maskz_shuffle_i64x2(kAll8, a.v, b.v, _MM_SHUFFLE(2, 0, 2, 0))};
  hi = {_mm512_maskz_shuffle_i64x2(kAll8, a.v, b.v, _MM_SHUFFLE(3, 1, 3, 1))};
}
inline Ints<16> mulAddPairs(Words<32> a, Words<32> b) {
  return {_mm512_maskz_madd_epi16(kAll16, a.v, b.v)};
}
inline Words<32> mulAddPairs(Bytes<64> a, Bytes<64> s) {
  return {_mm512_maskz_maddubs_epi16(kAll32, a.v, s.v)};
}
inline Words<8> mulAddPairs(Width<16>, Bytes<16> a, Bytes<16> s) {
  return {_mm_maddubs_epi16(a.v, s.v)};
}
inline Bytes<64> packU8(Words<32> lo, Words<32> hi) {
  return {_mm512_maskz_packus_epi16(kAll64, lo.v, hi.v)};
}
inline Words<32> packU16(Ints<16> lo, Ints<16> hi) {
  return {_mm512_maskz_packus_epi32(kAll32, lo.v, hi.v)};
}
inline Words<32> packS16(Ints<16> lo, Ints<16> hi) {
  return {_mm512_maskz_packs_epi32(kAll32, lo.v, hi.v)};
}
inline void widen(Bytes<64> x, Words<32>& lo, Words<32>& hi) {
  lo = {_mm512_maskz_cvtepu8_epi16(kAll32, _mm512_maskz_extracti64x4_epi64(kAll4, x.v, 0))};
  hi = {_mm512_maskz_cvtepu8_epi16(kAll32, _mm512_maskz_extracti64x4_epi64(kAll4, x.v, 1))};
}
inline void widen(Words<32> x, Ints<16>& lo, Ints<16>& hi) {
  lo = {_mm512_maskz_cvtepu16_epi32(kAll16, _mm512_maskz_extracti64x4_epi64(kAll4, x.v, 0))};
  hi = {_mm512_maskz_cvtepu16_epi32(kAll16, _mm512_maskz_extracti64x4_epi64(kAll4, x.v, 1))};
}
// The packs give the eighths in the order lo 0, hi 0, lo 1, hi 1, ...
inline Bytes<64> narrowU8(Words<32> lo, Words<32> hi) {
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  return {_mm512_maskz_permutexvar_epi64(kAll8, order, _mm512_maskz_packus_epi16(kAll64, lo.v, hi.v))};
}
inline Words<32> narrowU16(Ints<16> lo, Ints<16> hi) {
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  return {_mm512_maskz_permutexvar_epi64(kAll8, order, _mm512_maskz_packus_epi32(kAll32, lo.v, hi.v))};
}

namespace Detail {
template <class Body>
__attribute__((flatten)) inline decltype(auto) runAt512(Body& body) {
  return body(Width<16>());
}
}  // namespace Detail

TAVRO_LANES_TARGET_END
#endif  // TAVRO_LANES_WIDE

// ---- The same bits as lanes of another size ------------------------------------

template <int N>
inline Words<2 * N> asWords(Ints<N> x) {
  return {x.v};
}
template <int M>
inline Words<M / 2> asWords(Bytes<M> x) {
  return {x.v};
}
template <int M>
inline Bytes<2 * M> asBytes(Words<M> x) {
  return {x.v};
}
template <int N>
inline Bytes<4 * N> asBytes(Ints<N> x) {
  return {x.v};
}
template <int M>
inline Ints<M / 2> asInts(Words<M> x) {
  return {x.v};
}
template <int M>
inline Ints<M / 4> asInts(Bytes<M> x) {
  return {x.v};
}

#if !TAVRO_LANES_WIDE
namespace Detail {
// Named by runLanes below, never made here.
template <class Body>
decltype(auto) runAt256(Body& body);
template <class Body>
decltype(auto) runAt512(Body& body);
}  // namespace Detail
#endif

// ---- Running a kernel ------------------------------------------------------------

// body(Width<N>()) at the widest lanes the kernel has and laneBits()
// allows, or scalar() where laneBits() is 0; the kernel's record notes the
// width that ran. Both must return the same type.
template <int kWidest, class Body, class Scalar>
inline decltype(auto) runLanes(const LaneKernelOf<kWidest>& kernel, Body&& body, Scalar&& scalar) {
  const int bits = kernel.bits();
  kernel.ran(bits);
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 512)
    if (bits >= 512) return Detail::runAt512(body);
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 256)
    if (bits >= 256) return Detail::runAt256(body);
  if (bits >= 128) return Detail::runAt128(body);
  return scalar();
}

// The same for a kernel without a scalar form: laneBits() of 0 runs its
// 128-bit form.
template <int kWidest, class Body>
inline decltype(auto) runLanes(const LaneKernelOf<kWidest>& kernel, Body&& body) {
  const int bits = kernel.bits() < 128 ? 128 : kernel.bits();
  kernel.ran(bits);
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 512)
    if (bits >= 512) return Detail::runAt512(body);
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 256)
    if (bits >= 256) return Detail::runAt256(body);
  return Detail::runAt128(body);
}

// ---- Doubles and 64-bit integers, at 128 and 256 bits ----------------------------
//
// A width's doubles and 64-bit unsigned integers: half as many lanes as its
// floats, with the rules above (arithmetic and sqrt round once each, in
// double precision; comparisons are false where either side is NaN; the
// integers wrap). No kernel takes them at 512 bits yet, so they have no
// 512-bit form.

template <int M>
struct Doubles;
template <int M>
struct DoubleMask;
template <int M>
struct Longs;

// The doubles and the 64-bit integers of the width tag W.
template <class W>
using DoublesOf = Doubles<W::kCount / 2>;
template <class W>
using LongsOf = Longs<W::kCount / 2>;

// body(Width<N>()) at bits (128, 256 or 512, capped at kWidest), for a
// kernel whose width its record chose once for many calls on short runs.
// The 128-bit body needs no instructions beyond the baseline, so it is
// inlined into the caller, as a kernel written for SSE2 alone would be.
template <int kWidest, class Body>
inline decltype(auto) runLanesAt(int bits, Body&& body) {
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 512)
    if (bits >= 512) return Detail::runAt512(body);
  if constexpr (TAVRO_LANES_WIDE && kWidest >= 256)
    if (bits >= 256) return Detail::runAt256(body);
  return body(Width<4>());
}

// 128 bits.

template <>
struct DoubleMask<2> {
  __m128d v;
  int bits() const { return _mm_movemask_pd(v); }
  // Every lane holds.
  bool all() const { return bits() == 3; }
  DoubleMask operator&(DoubleMask o) const { return {_mm_and_pd(v, o.v)}; }
  DoubleMask operator|(DoubleMask o) const { return {_mm_or_pd(v, o.v)}; }
  DoubleMask operator~() const { return {_mm_xor_pd(v, _mm_castsi128_pd(_mm_set1_epi32(-1)))}; }
};

template <>
struct Doubles<2> {
  __m128d v;
  static Doubles splat(double x) { return {_mm_set1_pd(x)}; }
  static Doubles zero() { return {_mm_setzero_pd()}; }
  // first, first + 1.
  static Doubles ramp(double first) { return {_mm_add_pd(_mm_set1_pd(first), _mm_setr_pd(0.0, 1.0))}; }
  static Doubles load(const double* p) { return {_mm_loadu_pd(p)}; }
  void store(double* p) const { _mm_storeu_pd(p, v); }
  Doubles operator+(Doubles o) const { return {_mm_add_pd(v, o.v)}; }
  Doubles operator-(Doubles o) const { return {_mm_sub_pd(v, o.v)}; }
  Doubles operator*(Doubles o) const { return {_mm_mul_pd(v, o.v)}; }
  Doubles operator/(Doubles o) const { return {_mm_div_pd(v, o.v)}; }
  DoubleMask<2> operator<(Doubles o) const { return {_mm_cmplt_pd(v, o.v)}; }
  DoubleMask<2> operator<=(Doubles o) const { return {_mm_cmple_pd(v, o.v)}; }
  DoubleMask<2> operator>(Doubles o) const { return {_mm_cmpgt_pd(v, o.v)}; }
  DoubleMask<2> operator>=(Doubles o) const { return {_mm_cmpge_pd(v, o.v)}; }
};

inline Doubles<2> sqrt(Doubles<2> x) {
  return {_mm_sqrt_pd(x.v)};
}
inline Doubles<2> abs(Doubles<2> x) {
  return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)};
}
// The lanes in the opposite order.
inline Doubles<2> reversed(Doubles<2> x) {
  return {_mm_shuffle_pd(x.v, x.v, 1)};
}
// Each double rounded to float: lo's lanes first, then hi's.
inline Floats<4> toFloats(Doubles<2> lo, Doubles<2> hi) {
  return {_mm_movelh_ps(_mm_cvtpd_ps(lo.v), _mm_cvtpd_ps(hi.v))};
}
// The floats as doubles (exact): the first half in lo, the second in hi.
inline void toDoubles(Floats<4> x, Doubles<2>& lo, Doubles<2>& hi) {
  lo = {_mm_cvtps_pd(x.v)}, hi = {_mm_cvtps_pd(_mm_movehl_ps(x.v, x.v))};
}

template <>
struct Longs<2> {
  __m128i v;
  static Longs splat(uint64_t x) { return {_mm_set1_epi64x(int64_t(x))}; }
  static Longs ramp(uint64_t first) { return {_mm_add_epi64(_mm_set1_epi64x(int64_t(first)), _mm_set_epi64x(1, 0))}; }
  static Longs load(const uint64_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  void store(uint64_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  Longs operator+(Longs o) const { return {_mm_add_epi64(v, o.v)}; }
  Longs operator^(Longs o) const { return {_mm_xor_si128(v, o.v)}; }
  // The low 64 bits of each product, from three 32-bit products.
  Longs operator*(Longs o) const {
    const __m128i low = _mm_mul_epu32(v, o.v);
    const __m128i cross =
        _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), o.v), _mm_mul_epu32(v, _mm_srli_epi64(o.v, 32)));
    return {_mm_add_epi64(low, _mm_slli_epi64(cross, 32))};
  }
};

// Shifted toward the low bits, zeros coming in.
template <int kBits>
inline Longs<2> shr(Longs<2> x) {
  return {_mm_srli_epi64(x.v, kBits)};
}
inline Longs<2> reversed(Longs<2> x) {
  return {_mm_shuffle_epi32(x.v, 0x4E)};
}

// ---- One pixel's few samples in 128 bits ----------------------------------------
//
// For the kernels that hold one pixel's samples in a vector rather than one
// sample of many pixels (the colour transforms' grid steps, whose pixels
// each read their own grid nodes): 128 bits only.

// Four words at a, then four at b (8 bytes read at each).
inline Words<8> wordPairs(const uint16_t* a, const uint16_t* b) {
  return {_mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                        reinterpret_cast<const __m64*>(b)))};
}
// The four 16-bit fields of x (the lowest first) in lanes 0-3, the others 0;
// and back.
inline Words<8> wordsOf(uint64_t x) {
  return {_mm_cvtsi64_si128(static_cast<long long>(x))};
}
inline uint64_t firstFourWords(Words<8> x) {
  return static_cast<uint64_t>(_mm_cvtsi128_si64(x.v));
}
// a0 b0 a1 b1, a2 b2 a3 b3.
inline Ints<4> zipLo(Ints<4> a, Ints<4> b) {
  return {_mm_unpacklo_epi32(a.v, b.v)};
}
inline Ints<4> zipHi(Ints<4> a, Ints<4> b) {
  return {_mm_unpackhi_epi32(a.v, b.v)};
}
// The integers as doubles (exact): the first half in lo, the second in hi;
// and back, each truncated toward zero (INT_MIN out of range).
inline void toDoubles(Ints<4> x, Doubles<2>& lo, Doubles<2>& hi) {
  lo = {_mm_cvtepi32_pd(x.v)}, hi = {_mm_cvtepi32_pd(_mm_unpackhi_epi64(x.v, x.v))};
}
inline Ints<4> toIntsTruncated(Doubles<2> lo, Doubles<2> hi) {
  return {_mm_unpacklo_epi64(_mm_cvttpd_epi32(lo.v), _mm_cvttpd_epi32(hi.v))};
}

// 256 bits.

#if TAVRO_LANES_WIDE
TAVRO_LANES_TARGET(256)

template <>
struct DoubleMask<4> {
  __m256d v;
  int bits() const { return _mm256_movemask_pd(v); }
  bool all() const { return bits() == 15; }
  DoubleMask operator&(DoubleMask o) const { return {_mm256_and_pd(v, o.v)}; }
  DoubleMask operator|(DoubleMask o) const { return {_mm256_or_pd(v, o.v)}; }
  DoubleMask operator~() const { return {_mm256_xor_pd(v, _mm256_castsi256_pd(_mm256_set1_epi32(-1)))}; }
};

template <>
struct Doubles<4> {
  __m256d v;
  static Doubles splat(double x) { return {_mm256_set1_pd(x)}; }
  static Doubles zero() { return {_mm256_setzero_pd()}; }
  static Doubles ramp(double first) {
    return {_mm256_add_pd(_mm256_set1_pd(first), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0))};
  }
  static Doubles load(const double* p) { return {_mm256_loadu_pd(p)}; }
  void store(double* p) const { _mm256_storeu_pd(p, v); }
  Doubles operator+(Doubles o) const { return {_mm256_add_pd(v, o.v)}; }
  Doubles operator-(Doubles o) const { return {_mm256_sub_pd(v, o.v)}; }
  Doubles operator*(Doubles o) const { return {_mm256_mul_pd(v, o.v)}; }
  Doubles operator/(Doubles o) const { return {_mm256_div_pd(v, o.v)}; }
  DoubleMask<4> operator<(Doubles o) const { return {_mm256_cmp_pd(v, o.v, _CMP_LT_OQ)}; }
  DoubleMask<4> operator<=(Doubles o) const { return {_mm256_cmp_pd(v, o.v, _CMP_LE_OQ)}; }
  DoubleMask<4> operator>(Doubles o) const { return {_mm256_cmp_pd(v, o.v, _CMP_GT_OQ)}; }
  DoubleMask<4> operator>=(Doubles o) const { return {_mm256_cmp_pd(v, o.v, _CMP_GE_OQ)}; }
};

inline Doubles<4> sqrt(Doubles<4> x) {
  return {_mm256_sqrt_pd(x.v)};
}
inline Doubles<4> abs(Doubles<4> x) {
  return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), x.v)};
}
inline Doubles<4> reversed(Doubles<4> x) {
  return {_mm256_permute4x64_pd(x.v, 0x1B)};
}
inline Floats<8> toFloats(Doubles<4> lo, Doubles<4> hi) {
  return {_mm256_set_m128(_mm256_cvtpd_ps(hi.v), _mm256_cvtpd_ps(lo.v))};
}
inline void toDoubles(Floats<8> x, Doubles<4>& lo, Doubles<4>& hi) {
  lo = {_mm256_cvtps_pd(_mm256_castps256_ps128(x.v))}, hi = {_mm256_cvtps_pd(_mm256_extractf128_ps(x.v, 1))};
}

template <>
struct Longs<4> {
  __m256i v;
  static Longs splat(uint64_t x) { return {_mm256_set1_epi64x(int64_t(x))}; }
  static Longs ramp(uint64_t first) {
    return {_mm256_add_epi64(_mm256_set1_epi64x(int64_t(first)), _mm256_set_epi64x(3, 2, 1, 0))};
  }
  static Longs load(const uint64_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  void store(uint64_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  Longs operator+(Longs o) const { return {_mm256_add_epi64(v, o.v)}; }
  Longs operator^(Longs o) const { return {_mm256_xor_si256(v, o.v)}; }
  Longs operator*(Longs o) const {
    const __m256i low = _mm256_mul_epu32(v, o.v);
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), o.v),
                                           _mm256_mul_epu32(v, _mm256_srli_epi64(o.v, 32)));
    return {_mm256_add_epi64(low, _mm256_slli_epi64(cross, 32))};
  }
};

template <int kBits>
inline Longs<4> shr(Longs<4> x) {
  return {_mm256_srli_epi64(x.v, kBits)};
}
inline Longs<4> reversed(Longs<4> x) {
  return {_mm256_permute4x64_epi64(x.v, 0x1B)};
}

TAVRO_LANES_TARGET_END
#endif  // TAVRO_LANES_WIDE

}  // namespace Tavro::DataStorage::Simd
