#pragma once
// The tetrahedral step of a three-input grid of three or four outputs for
// the converters that locate the cell themselves (8-bit and 16-bit RGB,
// float RGB to 8-bit CMYK): the
// same 16-bit results as the grid's own tetrahedral lookup, with the
// tetrahedron picked from the axes' keys without branches and the three
// outputs computed together.

#include <cstdint>

#include "cmm/PixelFormatters.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage::Detail {

// The grids these converters read hold a fourth, unused sample a node, so
// that one 8-byte load reads a node whole and never straddles a cache line.
constexpr int kCellNodeSamples = 4;

// The 16.16 position of a word on an axis of a range below 2^16, as the
// general lookup takes it; every term stays below 2^32.
[[gnu::always_inline]] inline uint32_t gridPosition(uint32_t w, uint32_t range) {
  const uint32_t xd = w * range;
  return xd + (xd + 32767) / 65535;
}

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

// The 16-bit results in lanes 0 to 3 (lane 3 is the fourth output, or the
// nodes' unused sample and then means nothing): the products of 16-bit node values and 16-bit
// weights widened from their low and high halves and their sum wrapped to 32
// bits; the division by 65535, rounded half up in magnitude as the general
// lookup's, truncated toward zero in double precision, exact: the quotient of
// an integer below 2^32 in magnitude by 65535 is either whole or at least
// 1/65535 from the next whole number, so a reciprocal enlarged by 2^-40 (the
// error it adds stays below 2^-22) truncates to the integer quotient; its
// low 16 bits added to the first node's value modulo 2^16. One pixel's
// nodes fill 128 bits, so this step has no wider form.
constexpr double kCellInvDivisor = (1.0 / 65535.0) * (1.0 + 0x1p-40);

TAVRO_LANES inline Simd::Words<8> cellWords(Simd::Width<4>, const sCell& c) {
  using namespace Simd;
  const Words<8> c01 = wordPairs(c.n, c.n + c.second), c2f = wordPairs(c.n + c.third, c.n + c.far);
  Words<8> w = wordsOf(c.weights);
  w = zipLo(w, w);
  const Words<8> w01 = asWords(zipLo(asInts(w), asInts(w))), w2f = asWords(zipHi(asInts(w), asInts(w)));
  const Words<8> lo01 = mullo(c01, w01), hi01 = mulhi(c01, w01);
  const Words<8> lo2f = mullo(c2f, w2f), hi2f = mulhi(c2f, w2f);
  const Ints<4> p0 = asInts(zipLo(lo01, hi01)), p1 = asInts(zipHi(lo01, hi01));
  const Ints<4> p2 = asInts(zipLo(lo2f, hi2f)), pf = asInts(zipHi(lo2f, hi2f));
  const Ints<4> s = p1 + p2 + pf - p0;

  const Doubles<2> half = Doubles<2>::splat(32767.0), inv = Doubles<2>::splat(kCellInvDivisor);
  Doubles<2> s01, s23;
  toDoubles(s, s01, s23);
  const Ints<4> q = toIntsTruncated((s01 + half) * inv, (s23 + half) * inv);
  return c01 + packS16(sra<16>(shl<16>(q)), Ints<4>::zero());
}

// The same results, one output at a time: the first three, or all four
// samples of a node where the grid has four outputs.
inline void cellWords(const sCell& c, uint16_t* out, int outputs = 3) {
  const uint32_t w0 = uint32_t(c.weights & 0xFFFF), w1 = uint32_t(c.weights >> 16 & 0xFFFF),
                 w2 = uint32_t(c.weights >> 32 & 0xFFFF), wf = uint32_t(c.weights >> 48);
  for (int k = 0; k < outputs; ++k) {
    const uint32_t c0 = c.n[k];
    const uint32_t sum = c.n[c.second + k] * w1 + c.n[c.third + k] * w2 + c.n[c.far + k] * wf - c0 * w0;
    const int64_t s = static_cast<int32_t>(sum);
    out[k] = static_cast<uint16_t>(int32_t(c0) + (s + 32767) / 65535);
  }
}

// The cell's 16-bit results narrowed to bytes as the 8-bit packer narrows
// them, (w + 127) / 257 = (min(w + 127, 65535) * 65281) >> 24, output k in
// byte k: the first outputs ones in the scalar form, all four lanes (the
// fourth meaning nothing on a grid of three outputs) in the lane form.
template <bool kLanes>
[[gnu::always_inline]] inline uint32_t cellBytes(const sCell& c, int outputs) {
  if constexpr (kLanes) {
    using Simd::Words;
    const Words<8> t = Simd::addSat(cellWords(Simd::Width<4>(), c), Words<8>::splat(127));
    const Words<8> out8 = Simd::shr<8>(Simd::mulhi(t, Words<8>::splat(65281)));
    return static_cast<uint32_t>(Simd::asInts(Simd::packU8(out8, out8)).firstLane());
  } else {
    uint16_t w[kCellNodeSamples];
    cellWords(c, w, outputs);
    uint32_t out = 0;
    for (int k = 0; k < outputs; ++k)
      out |= uint32_t(CMM::Detail::SampleArith<CMM::Detail::kU8>::out(w[k], k)) << (8 * k);
    return out;
  }
}

}  // namespace Tavro::DataStorage::Detail
