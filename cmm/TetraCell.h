#pragma once
// The tetrahedral step of a three-input, three-output grid for the
// converters that locate the cell themselves (8-bit and 16-bit RGB): the
// same 16-bit results as the grid's own tetrahedral lookup, with the
// tetrahedron picked from the axes' keys without branches and the three
// outputs computed together.

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace Tavro::DataStorage::Detail {

// The grids these converters read hold a fourth, unused sample a node, so
// that one 8-byte load reads a node whole and never straddles a cache line.
constexpr int kCellNodeSamples = 4;

// Where a word falls on one grid axis: the position inside the cell (16.16
// rest) in the high half beside the step to the far node (0 at the last
// node, which has no neighbour) in the low half, so that the larger key is
// the axis of the larger rest.
inline uint64_t axisKey(uint32_t rest, uint32_t step) {
  return uint64_t(rest) << 32 | step;
}

// The tetrahedron of a grid cell holding one position: its first node, the
// index steps to its second, third and far node, and the weight of each of
// the four nodes as 16-bit fields (first node lowest). With the rests of the
// three axes sorted r1 >= r2 >= r3, the general lookup sums
// (c1 - c0) r1 + (c2 - c1) r2 + (cf - c2) r3 in a 32-bit register; the same
// products grouped by node, -c0 r1 + c1 (r1 - r2) + c2 (r2 - r3) + cf r3,
// give the same sum modulo 2^32, and a node whose weight is 0 (where rests
// tie, the only case in which the general lookup's choice of tetrahedron is
// not the one here) adds nothing.
struct sCell {
  const uint16_t* n;
  uint32_t second, third, far;
  uint64_t weights;
};

[[gnu::always_inline]] inline sCell cellOf(const uint16_t* first, uint64_t kx, uint64_t ky, uint64_t kz) {
  // The axes of the largest and the smallest rest, by value (selected with
  // conditional moves): noise would mispredict branches.
  const uint64_t hxy = kx > ky ? kx : ky, lxy = kx > ky ? ky : kx;
  const uint64_t hi = hxy > kz ? hxy : kz, lo = lxy < kz ? lxy : kz;
  // Rests and steps are below 2^16 and 2^31: the halves add apart.
  const uint64_t all = kx + ky + kz;
  const uint32_t r1 = uint32_t(hi >> 32), r3 = uint32_t(lo >> 32), r2 = uint32_t(all >> 32) - r1 - r3;
  const uint32_t far = uint32_t(all);
  return sCell{first, uint32_t(hi), far - uint32_t(lo), far,
               uint64_t(r1) | uint64_t(r1 - r2) << 16 | uint64_t(r2 - r3) << 32 | uint64_t(r3) << 48};
}

#ifdef __SSE2__
// The three 16-bit results in lanes 0 to 2 (lane 3 is the nodes' unused
// sample and means nothing): the products of 16-bit node values and 16-bit
// weights widened from their low and high halves and their sum wrapped to 32
// bits; the division by 65535, rounded half up in magnitude as the general
// lookup's, truncated toward zero in double precision, exact: the quotient of
// an integer below 2^32 in magnitude by 65535 is either whole or at least
// 1/65535 from the next whole number, so a reciprocal enlarged by 2^-40 (the
// error it adds stays below 2^-22) truncates to the integer quotient; its
// low 16 bits added to the first node's value modulo 2^16.
constexpr double kCellInvDivisor = (1.0 / 65535.0) * (1.0 + 0x1p-40);

[[gnu::always_inline]] inline __m128i cellWords(const sCell& c) {
  const auto node = [&c](uint32_t at) { return reinterpret_cast<const __m64*>(c.n + at); };
  const auto nodes = [&node](uint32_t low, uint32_t high) {
    return _mm_castps_si128(
        _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(node(low)))), node(high)));
  };
  const __m128i c01 = nodes(0, c.second), c2f = nodes(c.third, c.far);
  __m128i w = _mm_cvtsi64_si128(static_cast<long long>(c.weights));
  w = _mm_unpacklo_epi16(w, w);
  const __m128i w01 = _mm_unpacklo_epi32(w, w), w2f = _mm_unpackhi_epi32(w, w);
  const __m128i lo01 = _mm_mullo_epi16(c01, w01), hi01 = _mm_mulhi_epu16(c01, w01);
  const __m128i lo2f = _mm_mullo_epi16(c2f, w2f), hi2f = _mm_mulhi_epu16(c2f, w2f);
  const __m128i p0 = _mm_unpacklo_epi16(lo01, hi01), p1 = _mm_unpackhi_epi16(lo01, hi01);
  const __m128i p2 = _mm_unpacklo_epi16(lo2f, hi2f), pf = _mm_unpackhi_epi16(lo2f, hi2f);
  const __m128i s = _mm_sub_epi32(_mm_add_epi32(_mm_add_epi32(p1, p2), pf), p0);

  const __m128d half = _mm_set1_pd(32767.0), inv = _mm_set1_pd(kCellInvDivisor);
  const __m128d t01 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(s), half), inv);
  const __m128d t23 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(s, s)), half), inv);
  const __m128i q = _mm_unpacklo_epi64(_mm_cvttpd_epi32(t01), _mm_cvttpd_epi32(t23));
  const __m128i q16 = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(q, 16), 16), _mm_setzero_si128());
  return _mm_add_epi16(c01, q16);
}
#endif

// The same three results, one output at a time.
inline void cellWords(const sCell& c, uint16_t* out) {
  const uint32_t w0 = uint32_t(c.weights & 0xFFFF), w1 = uint32_t(c.weights >> 16 & 0xFFFF),
                 w2 = uint32_t(c.weights >> 32 & 0xFFFF), wf = uint32_t(c.weights >> 48);
  for (int k = 0; k < 3; ++k) {
    const uint32_t c0 = c.n[k];
    const uint32_t sum = c.n[c.second + k] * w1 + c.n[c.third + k] * w2 + c.n[c.far + k] * wf - c0 * w0;
    const int64_t s = static_cast<int32_t>(sum);
    out[k] = static_cast<uint16_t>(int32_t(c0) + (s + 32767) / 65535);
  }
}

}  // namespace Tavro::DataStorage::Detail
