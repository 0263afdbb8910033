#pragma once
#include "storage/VectorLanes.h"

namespace Tavro::DataStorage::Simd {

// ---- Doubles and 64-bit integers -------------------------------------------------
//
// A width's doubles and 64-bit integers: half as many lanes as its floats,
// with the same rules as above (arithmetic and sqrt round once each, as in
// double precision; comparisons are false where either side is NaN).

template <int M>
struct Doubles;
// A lane count without a specialisation is an incomplete type, so using it fails to compile.
template <int M>
struct DoubleMask;
// Lanes enter and leave as uint64_t, and sums and products wrap modulo 2^64.
template <int M>
struct Longs;

// The doubles and the 64-bit integers of the width tag W.
template <class W>
using DoublesOf = Doubles<W::kCount / 2>;
// A tag whose kCount is 8 gives Longs<4>, the same lane count as its DoublesOf.
template <class W>
using LongsOf = Longs<W::kCount / 2>;

// body(Width<N>()) at bits (128, 256 or 512, capped at kWidest), for a
// kernel whose width its record chose once for many calls.
template <int kWidest, class Body>
inline decltype(auto) runLanesAt(int bits, Body&& body) {
  // The widest test comes first because bits of 512 also passes the 256 test. With kWidest 256 the
  // 512 call is not compiled at all, and bits of 512 drops to the 256 branch. Nothing in this
  // function asks the CPU what it supports, so bits must already be a width it can run.
  if constexpr (kWidest >= 512)
    if (bits >= 512) return Detail::runAt512(body);
  if constexpr (kWidest >= 256)
    if (bits >= 256) return Detail::runAt256(body);
  // Also taken for bits below 128. The return type is deduced, so all compiled-in calls must
  // return the same type.
  return Detail::runAt128(body);
}

// 128 bits.

template <>
struct DoubleMask<2> {
  // Comparisons fill a lane with all ones or all zeros; bits() reads just the sign bit of each.
  __m128d v;
  // Lane 0 is the lowest bit: true in lane 0 and false in lane 1 gives 1.
  int bits() const { return _mm_movemask_pd(v); }
  // Every lane holds.
  bool all() const { return bits() == 3; }
  DoubleMask operator&(DoubleMask o) const { return {_mm_and_pd(v, o.v)}; }
  DoubleMask operator|(DoubleMask o) const { return {_mm_or_pd(v, o.v)}; }
  // XOR with all ones flips the mask. With a NaN operand ~(a < b) is true while a >= b is false,
  // so the two are not interchangeable.
  DoubleMask operator~() const { return {_mm_xor_pd(v, _mm_castsi128_pd(_mm_set1_epi32(-1)))}; }
};

template <>
struct Doubles<2> {
  __m128d v;
  static Doubles splat(double x) { return {_mm_set1_pd(x)}; }
  static Doubles zero() { return {_mm_setzero_pd()}; }
  // first, first + 1.
  static Doubles ramp(double first) { return {_mm_add_pd(_mm_set1_pd(first), _mm_setr_pd(0.0, 1.0))}; }
  // Unaligned load: p needs no 16-byte alignment, but two doubles must be readable there.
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
  // -0.0 has only the sign bit set, so and-not clears the sign and nothing else; a NaN stays NaN.
  return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)};
}
// The lanes in the opposite order.
inline Doubles<2> reversed(Doubles<2> x) {
  return {_mm_shuffle_pd(x.v, x.v, 1)};
}
// Each double rounded to float: lo's lanes first, then hi's.
inline Floats<4> toFloats(Doubles<2> lo, Doubles<2> hi) {
  // Each conversion leaves its two floats in the low half of a register, and movelh joins the two
  // low halves.
  return {_mm_movelh_ps(_mm_cvtpd_ps(lo.v), _mm_cvtpd_ps(hi.v))};
}
// The floats as doubles (exact): the first half in lo, the second in hi.
inline void toDoubles(Floats<4> x, Doubles<2>& lo, Doubles<2>& hi) {
  // The conversion reads only the low two floats, so movehl first brings the upper pair down for
  // hi.
  lo = {_mm_cvtps_pd(x.v)}, hi = {_mm_cvtps_pd(_mm_movehl_ps(x.v, x.v))};
}

template <>
struct Longs<2> {
  __m128i v;
  static Longs splat(uint64_t x) { return {_mm_set1_epi64x(int64_t(x))}; }
  // _mm_set_epi64x takes the high lane first, unlike the _mm_setr_pd of Doubles::ramp, so (1, 0)
  // puts 0 in lane 0.
  static Longs ramp(uint64_t first) { return {_mm_add_epi64(_mm_set1_epi64x(int64_t(first)), _mm_set_epi64x(1, 0))}; }
  static Longs load(const uint64_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  void store(uint64_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  Longs operator+(Longs o) const { return {_mm_add_epi64(v, o.v)}; }
  Longs operator^(Longs o) const { return {_mm_xor_si128(v, o.v)}; }
  // The low 64 bits of each product, from three 32-bit products.
  Longs operator*(Longs o) const {
    // Multiplies the low 32 bits of each lane into a full 64-bit product. For 2^32 + 3 times 5,
    // low is 15, cross is 1 * 5 + 3 * 0 = 5, and the result is 5 * 2^32 + 15.
    const __m128i low = _mm_mul_epu32(v, o.v);
    // The product of the two high halves is left out because it starts at bit 64. This sum may
    // wrap, which does no harm: the shift by 32 keeps only its low 32 bits.
    const __m128i cross =
        _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), o.v), _mm_mul_epu32(v, _mm_srli_epi64(o.v, 32)));
    return {_mm_add_epi64(low, _mm_slli_epi64(cross, 32))};
  }
};

// Shifted toward the low bits, zeros coming in.
template <int kBits>
inline Longs<2> shiftRight(Longs<2> x) {
  return {_mm_srli_epi64(x.v, kBits)};
}
inline Longs<2> reversed(Longs<2> x) {
  // 0x4E picks the 32-bit elements 2, 3, 0, 1, which swaps the 64-bit halves and keeps each one
  // intact.
  return {_mm_shuffle_epi32(x.v, 0x4E)};
}

// 256 bits.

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
  // The ordered predicates (OQ) are false where either side is NaN, as the 128-bit comparisons
  // are.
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
  // 0x1B picks lanes 3, 2, 1, 0. The permute crosses the 128-bit halves, which an in-lane shuffle
  // cannot do.
  return {_mm256_permute4x64_pd(x.v, 0x1B)};
}
inline Floats<8> toFloats(Doubles<4> lo, Doubles<4> hi) {
  // _mm256_set_m128 takes the upper half first, hence hi before lo.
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
    // The same split into 32-bit products as in Longs<2>, as AVX2 has no 64-bit low multiply
    // either.
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), o.v),
                                           _mm256_mul_epu32(v, _mm256_srli_epi64(o.v, 32)));
    return {_mm256_add_epi64(low, _mm256_slli_epi64(cross, 32))};
  }
};

template <int kBits>
inline Longs<4> shiftRight(Longs<4> x) {
  return {_mm256_srli_epi64(x.v, kBits)};
}
inline Longs<4> reversed(Longs<4> x) {
  return {_mm256_permute4x64_epi64(x.v, 0x1B)};
}

TAVRO_LANES_TARGET_END

}  // namespace Tavro::DataStorage::Simd
