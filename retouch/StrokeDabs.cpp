#include "retouch/StrokeDabs.h"

#include "storage/Tile.h"
#include "storage/VectorLanes.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <vector>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using DataStorage::Detail::kTileElements;
using DataStorage::Detail::kTileSize;
using Tavro::DataStorage::DataChannel;
constexpr uint32_t kFull = 65535;
// Pressure in thousandths; products below one thousandth of a unit paint nothing.
constexpr int64_t kPressureOne = 1000;
// Hard cores wider than this replace whole uniform tiles.
constexpr float kUniformCoreRadius = 32.0f;
// How many image rows ahead a tile part's dab cells are prefetched, and the
// dab side from which they are: a smaller dab's cells stay in the nearer
// caches from row to row (a dab of side 256 holds 128 KiB of cells).
constexpr int kAhead = 3;
constexpr int kFetchAheadSide = 256;

namespace Simd = Tavro::DataStorage::Simd;

const Simd::LaneKernelOf<512> kDabRows("stroke dabs: rows");

// The dab arithmetic in lanes of 16-bit words, two per 32-bit lane of the
// width (Words<M> holds M = 2 N of them, Half its N 32-bit lanes). The
// placed dab's sums are formed in 32-bit lanes by pair products of words,
// the blends in words: every value fits its lanes, so they compute exactly
// what the per-pixel code does.
template <int M>
struct Words;

// 128 bits: SSE2 has no unsigned pack of 32-bit lanes nor a word blend.
// A word mask is a vector of words all ones or zero, read out as the byte
// mask of the vector: two bits per word.
template <>
struct Words<8> {
  using Half = Simd::Ints<4>;
  using Mask = __m128i;
  static constexpr int kBitsPerWord = 2;
  __m128i v;
  static Words load(const uint16_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  static Words splat(uint16_t x) { return {_mm_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm_setzero_si128()}; }
  void store(uint16_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static constexpr bool kMaskedMemory = false;
  Words operator+(Words o) const { return {_mm_add_epi16(v, o.v)}; }
  Words operator-(Words o) const { return {_mm_sub_epi16(v, o.v)}; }
  Words operator^(Words o) const { return {_mm_xor_si128(v, o.v)}; }
  static Mask equal(Words a, Words b) { return _mm_cmpeq_epi16(a.v, b.v); }
  static Mask either(Mask a, Mask b) { return _mm_or_si128(a, b); }
  // The words from n on.
  static Mask from(int n) { return _mm_cmpgt_epi16(_mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8), _mm_set1_epi16(int16_t(n))); }
  static uint32_t bits(Mask m) { return uint32_t(_mm_movemask_epi8(m)); }
  // a where keep is set, b elsewhere.
  static Words choose(Mask keep, Words a, Words b) {
    return {_mm_or_si128(_mm_and_si128(keep, a.v), _mm_andnot_si128(keep, b.v))};
  }
  // Signed words x and y paired with the words (low, high) of each 32-bit
  // lane of pair: x * low + y * high, in the lanes' order of unpacking,
  // which pack() undoes.
  static void pairProducts(Words x, Words y, Half pair, Half& lo, Half& hi) {
    lo = {_mm_madd_epi16(_mm_unpacklo_epi16(x.v, y.v), pair.v)};
    hi = {_mm_madd_epi16(_mm_unpackhi_epi16(x.v, y.v), pair.v)};
  }
  // Lanes of 0..65535, moved into the signed range for the signed pack.
  static Words pack(Half lo, Half hi) {
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i w = _mm_packs_epi32(_mm_sub_epi32(lo.v, bias), _mm_sub_epi32(hi.v, bias));
    return {_mm_xor_si128(w, _mm_set1_epi16(int16_t(-32768)))};
  }
  // x * y / 65535 rounded down, for unsigned words: with x * y =
  // h * 65536 + l = h * 65535 + (h + l) and h + l < 2 * 65535, it is h, plus
  // one where h + l reaches 65535 (where their saturated sum is 65535).
  static Words quotient65535(Words x, Words y) {
    const __m128i hi = _mm_mulhi_epu16(x.v, y.v), lo = _mm_mullo_epi16(x.v, y.v);
    const __m128i carry = _mm_cmpeq_epi16(_mm_adds_epu16(hi, lo), _mm_set1_epi16(-1));
    return {_mm_sub_epi16(hi, carry)};
  }
};

TAVRO_LANES_TARGET(256)
template <>
struct Words<16> {
  using Half = Simd::Ints<8>;
  using Mask = __m256i;
  static constexpr int kBitsPerWord = 2;
  __m256i v;
  static Words load(const uint16_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  static Words splat(uint16_t x) { return {_mm256_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm256_setzero_si256()}; }
  void store(uint16_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static constexpr bool kMaskedMemory = false;
  Words operator+(Words o) const { return {_mm256_add_epi16(v, o.v)}; }
  Words operator-(Words o) const { return {_mm256_sub_epi16(v, o.v)}; }
  Words operator^(Words o) const { return {_mm256_xor_si256(v, o.v)}; }
  static Mask equal(Words a, Words b) { return _mm256_cmpeq_epi16(a.v, b.v); }
  static Mask either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
  static Mask from(int n) {
    return _mm256_cmpgt_epi16(_mm256_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
                              _mm256_set1_epi16(int16_t(n)));
  }
  static uint32_t bits(Mask m) { return uint32_t(_mm256_movemask_epi8(m)); }
  static Words choose(Mask keep, Words a, Words b) { return {_mm256_blendv_epi8(b.v, a.v, keep)}; }
  static void pairProducts(Words x, Words y, Half pair, Half& lo, Half& hi) {
    lo = {_mm256_madd_epi16(_mm256_unpacklo_epi16(x.v, y.v), pair.v)};
    hi = {_mm256_madd_epi16(_mm256_unpackhi_epi16(x.v, y.v), pair.v)};
  }
  static Words pack(Half lo, Half hi) { return {_mm256_packus_epi32(lo.v, hi.v)}; }
  static Words quotient65535(Words x, Words y) {
    const __m256i hi = _mm256_mulhi_epu16(x.v, y.v), lo = _mm256_mullo_epi16(x.v, y.v);
    const __m256i carry = _mm256_cmpeq_epi16(_mm256_adds_epu16(hi, lo), _mm256_set1_epi16(-1));
    return {_mm256_sub_epi16(hi, carry)};
  }
};
TAVRO_LANES_TARGET_END

TAVRO_LANES_TARGET(512)
// The forms under a mask of every word: the unmasked ones start from an
// undefined register.
constexpr __mmask32 kAllWords = 0xFFFFFFFFu;
template <>
struct Words<32> {
  using Half = Simd::Ints<16>;
  // A word mask is the mask register: one bit per word.
  using Mask = __mmask32;
  static constexpr int kBitsPerWord = 1;
  __m512i v;
  static Words load(const uint16_t* p) { return {_mm512_loadu_si512(p)}; }
  static Words splat(uint16_t x) { return {_mm512_set1_epi16(int16_t(x))}; }
  static Words zero() { return {_mm512_setzero_si512()}; }
  void store(uint16_t* p) const { _mm512_storeu_si512(p, v); }
  // The words of bits alone are read and written: a group short of the
  // row's end touches nothing past it.
  static constexpr bool kMaskedMemory = true;
  static Words loadOnly(const uint16_t* p, uint32_t bits) { return {_mm512_maskz_loadu_epi16(bits, p)}; }
  void storeOnly(uint16_t* p, uint32_t bits) const { _mm512_mask_storeu_epi16(p, bits, v); }
  Words operator+(Words o) const { return {_mm512_maskz_add_epi16(kAllWords, v, o.v)}; }
  Words operator-(Words o) const { return {_mm512_maskz_sub_epi16(kAllWords, v, o.v)}; }
  Words operator^(Words o) const { return {_mm512_xor_si512(v, o.v)}; }
  static Mask equal(Words a, Words b) { return _mm512_cmpeq_epi16_mask(a.v, b.v); }
  static Mask either(Mask a, Mask b) { return a | b; }
  static Mask from(int n) { return ~((__mmask32(1) << n) - 1u); }
  static uint32_t bits(Mask m) { return uint32_t(m); }
  static Words choose(Mask keep, Words a, Words b) { return {_mm512_mask_blend_epi16(keep, b.v, a.v)}; }
  static void pairProducts(Words x, Words y, Half pair, Half& lo, Half& hi) {
    lo = {_mm512_maskz_madd_epi16(0xFFFF, _mm512_maskz_unpacklo_epi16(kAllWords, x.v, y.v), pair.v)};
    hi = {_mm512_maskz_madd_epi16(0xFFFF, _mm512_maskz_unpackhi_epi16(kAllWords, x.v, y.v), pair.v)};
  }
  static Words pack(Half lo, Half hi) { return {_mm512_maskz_packus_epi32(kAllWords, lo.v, hi.v)}; }
  static Words quotient65535(Words x, Words y) {
    const __m512i hi = _mm512_maskz_mulhi_epu16(kAllWords, x.v, y.v), lo = _mm512_maskz_mullo_epi16(kAllWords, x.v, y.v);
    const __mmask32 carry = _mm512_cmpeq_epi16_mask(_mm512_maskz_adds_epu16(kAllWords, hi, lo), _mm512_set1_epi16(-1));
    return {_mm512_mask_sub_epi16(hi, carry, hi, _mm512_set1_epi16(-1))};
  }
};
TAVRO_LANES_TARGET_END

template <int N>
using Lanes = Simd::Ints<N>;

// Divisions by constants are multiplications by their rounded-up inverse,
// exact for every 32-bit dividend: x / 10000 and x / 1000.
template <int N>
struct Divide {
  template <uint32_t kInverse, int kShift>
  TAVRO_LANES static Lanes<N> by(Lanes<N> x) {
    return Simd::divideByConstant<kInverse, kShift>(x);
  }
};
// In 256-bit lanes the odd lanes' quotients are shifted into the high
// halves and blended in, one step less than moving them back up.
TAVRO_LANES_TARGET(256)
template <>
struct Divide<8> {
  template <uint32_t kInverse, int kShift>
  static Lanes<8> by(Lanes<8> x) {
    const __m256i m = _mm256_set1_epi32(int32_t(kInverse));
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x.v, m), kShift);
    const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x.v, 32), m), kShift - 32);
    return {_mm256_blend_epi32(even, odd, 0xAA)};
  }
};
TAVRO_LANES_TARGET_END
template <int N>
TAVRO_LANES inline Lanes<N> div10000(Lanes<N> x) {
  return Divide<N>::template by<0xD1B71759u, 45>(x);
}
template <int N>
TAVRO_LANES inline Lanes<N> div1000(Lanes<N> x) {
  return Divide<N>::template by<0x10624DD3u, 38>(x);
}

// The include mask moves toward its target; products are unsigned, since
// (65535 - a) * u overflows a signed int.
struct IncludeBlend {
  uint32_t target;
  uint32_t doneValue() const { return target; }
  bool done(uint32_t u) const { return u == target; }
  uint32_t apply(uint32_t a, uint32_t u) const {
    return uint32_t((uint64_t(kFull - a) * u) / kFull + (uint64_t(a) * target) / kFull);
  }
  // 65535 - a is a with every bit flipped.
  template <class W>
  TAVRO_LANES W applyWords(W a, W u) const {
    return W::quotient65535(a ^ W::splat(uint16_t(kFull)), u) + W::quotient65535(a, W::splat(uint16_t(target)));
  }
  uint32_t uniform(uint32_t v, uint32_t q) const { return apply(q, v); }
};

// Coverage grows toward full: a + u - a * u / 65535.
struct CoverageBlend {
  uint32_t doneValue() const { return kFull; }
  bool done(uint32_t u) const { return u == kFull; }
  uint32_t apply(uint32_t a, uint32_t u) const { return uint32_t(a + u - (uint64_t(a) * u) / kFull); }
  // a + u may pass 65535 in words; the result does not, so it wraps back.
  template <class W>
  TAVRO_LANES W applyWords(W a, W u) const {
    return a + u - W::quotient65535(a, u);
  }
  uint32_t uniform(uint32_t v, uint32_t q) const { return apply(q, v); }
};

float dist2(float px, float py, float x, float y) {
  const float dx = px - x, dy = py - y;
  return dx * dx + dy * dy;
}

bool cornersInside(const Rect& part, float x, float y, float r) {
  const float l = float(part.left), t = float(part.top), rr = float(part.right), b = float(part.bottom);
  const float r2 = r * r;
  return dist2(l, t, x, y) < r2 && dist2(rr, t, x, y) < r2 && dist2(l, b, x, y) < r2 && dist2(rr, b, x, y) < r2;
}

// The dab under one image row, as BrushDab::valueAt reads it: the two buffer
// rows of the bilinear placement (padded, so neighbours read without tests),
// the column step, the column-to-cell shift and the weights; P is the
// pressure in thousandths (1..1000, so every product fits 32 bits).
struct DabRow {
  const uint16_t* r0;
  const uint16_t* r1;
  int sx;
  int shift;
  uint32_t w0, w1, w2, w3;
  uint32_t P;
};

// The placement's weights and steps in d, the same for every row.
void dabWeights(const BrushDab& dab, uint32_t P, DabRow& d) {
  const int32_t* w = dab.weights();
  d.w0 = uint32_t(w[0]);
  d.w1 = uint32_t(w[1]);
  d.w2 = uint32_t(w[2]);
  d.w3 = uint32_t(w[3]);
  d.P = P;
  d.sx = dab.stepX();
  d.shift = dab.side() / 2 - dab.anchorX();
}

// What the placed dab holds under one image row: the two buffer rows of
// the bilinear placement and the columns [lo, hi) where a cell of either row
// that is not zero lies under the pixel or its neighbour bx + sx; lo >= hi
// where both rows are zero or outside the dab, so that every product of the
// row is 0.
struct RowSpan {
  const uint16_t* r0;
  const uint16_t* r1;
  int lo, hi;
};

// The spans of the rows from top on, by image row.
struct PlacedRows {
  const RowSpan* rows;
  int top;
  const RowSpan& operator[](int py) const { return rows[py - top]; }
};

// The spans of the rows of dabRect for the dab's last placement, worked out
// once for all the tiles the dab covers.
void placedSpans(const BrushDab& dab, const DabRow& d, const Rect& dabRect, std::vector<RowSpan>& spans) {
  const int side = dab.side();
  const int32_t* firsts = dab.rowFirsts();
  const int32_t* ends = dab.rowEnds();
  const uint16_t* row0 = dab.paddedRow(0);
  const std::ptrdiff_t stride = dab.paddedRow(1) - row0;
  const int by0 = dabRect.top - dab.anchorY() + side / 2, sy = dab.stepY();
  // Cells bx and bx + sx; both lie in the padding or the dab.
  const int loShift = (d.sx > 0 ? -1 : 0) - d.shift, hiShift = (d.sx > 0 ? 0 : 1) - d.shift;
  const int n = dabRect.height();
  spans.resize(size_t(n));
  RowSpan* out = spans.data();
  for (int i = 0; i < n; ++i) {
    const int by = by0 + i, by2 = by + sy;
    const bool in0 = unsigned(by) < unsigned(side), in1 = unsigned(by2) < unsigned(side);
    const int first = std::min(in0 ? firsts[by] : side, in1 ? firsts[by2] : side);
    const int end = std::max(in0 ? ends[by] : 0, in1 ? ends[by2] : 0);
    // One of the two rows lies in the dab, so both lie in the padded rows.
    if (first < end)
      out[i] = RowSpan{row0 + by * stride, row0 + by2 * stride, first + loShift, end + hiShift};
    else
      out[i] = RowSpan{nullptr, nullptr, 0, 0};
  }
}

// Whether a cell of the placed dab that is not zero lies under a pixel of
// the part: where none does, every product there is 0 and the part's tile
// is left as it is (a uniform tile stays uniform).
bool partReached(const PlacedRows& spans, const Rect& part) {
  for (int py = part.top; py < part.bottom; ++py) {
    const RowSpan& s = spans[py];
    if (std::max(s.lo, part.left) < std::min(s.hi, part.right)) return true;
  }
  return false;
}

// The dab's weights for groups of M words: the same for every row of a
// placement. Cells are taken less 32768, as signed words for the pair
// products; offset gives back 32768 times the weights' sum, and the half
// that rounds the quotient.
template <int M>
struct DabWords {
  using W = Words<M>;
  using H = typename W::Half;
  H pair0, pair1, offset, P;
  W bias, done;
  template <class Blend>
  TAVRO_LANES DabWords(const DabRow& d, const Blend& blend)
      : pair0(H::splat(int32_t(d.w0 | (d.w1 << 16)))),
        pair1(H::splat(int32_t(d.w2 | (d.w3 << 16)))),
        offset(H::splat(int32_t(32768u * (d.w0 + d.w1 + d.w2 + d.w3) + uint32_t(BrushDab::kWeightOne) / 2))),
        P(H::splat(int32_t(d.P))),
        bias(W::splat(32768)),
        done(W::splat(uint16_t(blend.doneValue()))) {}
};

// The bits of a group's first n (1..M) words in the masks' read-out.
template <int M>
constexpr uint32_t liveBits(int n) {
  constexpr int kBits = Words<M>::kBitsPerWord;
  return n * kBits >= 32 ? 0xFFFFFFFFu : (1u << (n * kBits)) - 1u;
}

// One group of M pixels, of which the first n are the row's: answers the
// read-out of those blended (nothing is stored where none is). The pixels
// that are done or whose product is 0 keep their value; groups whose
// pixels are all done are skipped before their products are formed.
template <int M, class Blend>
TAVRO_LANES inline uint32_t blendGroup(const DabRow& d, const DabWords<M>& k, const Blend& blend, bool full,
                                       uint16_t* at, int px, int n) {
  using W = Words<M>;
  using H = typename W::Half;
  const uint32_t live = liveBits<M>(n);
  W u;
  if constexpr (W::kMaskedMemory)
    u = W::loadOnly(at, live);
  else
    u = W::load(at);
  const typename W::Mask isDone = W::equal(u, k.done);
  if ((W::bits(isDone) & live) == live) return 0;
  const int bx = px + d.shift;
  H lo0, hi0, lo1, hi1;
  W::pairProducts(W::load(d.r0 + bx) ^ k.bias, W::load(d.r0 + bx + d.sx) ^ k.bias, k.pair0, lo0, hi0);
  W::pairProducts(W::load(d.r1 + bx) ^ k.bias, W::load(d.r1 + bx + d.sx) ^ k.bias, k.pair1, lo1, hi1);
  // The sums are below 2^31: 65535 times weights of at most 10000 in all.
  H lo = div10000(lo0 + lo1 + k.offset), hi = div10000(hi0 + hi1 + k.offset);
  // value * 1000 / 1000 is value itself.
  if (!full) lo = div1000(mullo(lo, k.P)), hi = div1000(mullo(hi, k.P));
  const W a = W::pack(lo, hi);
  typename W::Mask keep = W::either(isDone, W::equal(a, W::zero()));
  // Words past the row belong to the tile's next row or the copy's rest.
  if (n < M) keep = W::either(keep, W::from(n));
  const uint32_t changed = ~W::bits(keep) & live;
  if (changed == 0) return 0;
  if constexpr (W::kMaskedMemory)
    blend.applyWords(a, u).storeOnly(at, changed);
  else
    W::choose(keep, u, blend.applyWords(a, u)).store(at);
  return changed;
}

// The row frame over groups from `from` to `to`, the last short of a group
// with its other words keeping what they hold (a small dab's rows are cut at
// every tile edge): answers the first and the last pixel blended in first
// and last (first > last where none was). Where the words have masked loads
// and stores, a short group touches the row's pixels alone; elsewhere it
// reads and stores back the pixels after the row, in the tile's next row,
// unchanged, and where it would pass the end of the tile (room elements
// from line on), it works on a copy instead. The dab rows are read past the
// row's end, within their buffer's slack.
template <int M, class Blend>
TAVRO_LANES inline void blendLanes(const DabRow& row, const DabWords<M>& lanes, const Blend& blend, uint16_t* line,
                                   int x0, int from, int to, size_t room, int& first, int& last) {
  static_assert(M < BrushDab::kPaddedSlack, "a group's reads stay in the dab's slack");
  static_assert(M * Words<M>::kBitsPerWord <= 32, "a group's read-out fits 32 bits");
  constexpr int kBits = Words<M>::kBitsPerWord;
  // A copy that the stores into the row cannot touch, so it stays in
  // registers across the groups; the words are the caller's locals already.
  const DabRow d = row;
  const DabWords<M>& k = lanes;
  const bool full = d.P == uint32_t(kPressureOne);
  // The first and the last group that blended a pixel, with their
  // read-outs: the pixels are found in them once the row is done.
  int firstPx = -1, lastPx = -1;
  uint32_t firstMask = 0, lastMask = 0;
  const auto group = [&](int px, int n) TAVRO_LANES {
    uint16_t* at = line + (px - x0);
    uint32_t mask = 0;
    if (Words<M>::kMaskedMemory || size_t(px - x0) + size_t(M) <= room) {
      mask = blendGroup<M>(d, k, blend, full, at, px, n);
    } else {
      uint16_t copy[M] = {};
      for (int i = 0; i < n; ++i) copy[i] = at[i];
      mask = blendGroup<M>(d, k, blend, full, copy, px, n);
      for (int i = 0; i < n; ++i) at[i] = copy[i];
    }
    if (mask != 0) {
      if (firstPx < 0) firstPx = px, firstMask = mask;
      lastPx = px, lastMask = mask;
    }
  };
  // Whole groups, then the row's last part group.
  int px = from;
  for (; to - px >= M; px += M) group(px, M);
  if (px < to) group(px, to - px);
  if (firstPx < 0) {
    first = to;
    last = from - 1;
  } else {
    first = firstPx + __builtin_ctz(firstMask) / kBits;
    last = lastPx + (31 - __builtin_clz(lastMask)) / kBits;
  }
}

// The per-pixel blend over part of one tile; answers the pixels it blended,
// and in one the tile element of one of them (-1 where none was).
// spans[py] is the placed dab under image row py.
template <class Blend>
Rect paintPart(const DabRow& weights, const PlacedRows& spans, const Blend& blend, uint16_t* data, const Rect& tileRect,
               const Rect& part, bool fetchAhead, int& one) {
  one = -1;
  return Simd::runLanes(kDabRows, [&](auto w) TAVRO_LANES {
    int minX = part.right, maxX = part.left - 1, minY = part.bottom, maxY = part.top - 1;
    // The weights are the placement's, the same in every row.
    DabRow d = weights;
    constexpr int kWords = 2 * w.kCount;
    const DabWords<kWords> k(d, blend);
    for (int py = part.top; py < part.bottom; ++py) {
      const RowSpan& s = spans[py];
      const int from = std::max(s.lo, part.left), to = std::min(s.hi, part.right);
      if (from >= to) continue;
      d.r0 = s.r0;
      d.r1 = s.r1;
      const size_t offset = size_t(py - tileRect.top) * kTileSize + size_t(part.left - tileRect.left);
      int first = 0, last = 0;
      // The dab's rows are read a tile's width at a time, one row of the
      // dab after another: the processor's prefetch does not see them
      // coming. The newer of the two rows of the image row kAhead rows on
      // is fetched now (the other is this one's or the next's).
      if (fetchAhead && py + kAhead < part.bottom) {
        const RowSpan& ahead = spans[py + kAhead];
        if (ahead.r0) {
          const char* p = reinterpret_cast<const char*>(std::max(ahead.r0, ahead.r1) + from + d.shift);
          _mm_prefetch(p, _MM_HINT_T0);
          _mm_prefetch(p + 64, _MM_HINT_T0);
          _mm_prefetch(p + 2 * kTileSize + 2, _MM_HINT_T0);
        }
      }
      blendLanes<kWords>(d, k, blend, data + offset, part.left, from, to, kTileElements - offset, first, last);
      if (first <= last) {
        if (minY > maxY) one = int(offset) + (first - part.left);
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, py);
        maxY = py;
      }
    }
    return maxX >= minX ? Rect(minX, minY, maxX + 1, maxY + 1) : Rect();
  });
}

template <class Blend>
void paintDab(StrokeContext& ctx, DataChannel& channel, BrushDab& dab, const Blend& blend, bool coverageDab, float x,
              float y, float R, float h, float p) {
  Rect dabRect(int(std::trunc(x - R)), int(std::trunc(y - R)), int(std::trunc(x + R)) + 1, int(std::trunc(y + R)) + 1);
  dabRect = dabRect.intersected(ctx.imageRect).intersected(channel.bounds());
  if (dabRect.isEmpty()) return;

  const float inner = h * R;
  dab.prepare(inner, R);
  dab.place(x, y);

  const int64_t P = std::lround(p * float(kPressureOne));
  const uint32_t Q = uint32_t(P * int64_t(kFull) / kPressureOne);
  const bool lanes = P > 0 && P <= kPressureOne;
  DabRow weights;
  dabWeights(dab, lanes ? uint32_t(P) : uint32_t(kPressureOne), weights);
  // Kept from dab to dab: a stroke places thousands of them.
  static thread_local std::vector<RowSpan> spanRows;
  placedSpans(dab, weights, dabRect, spanRows);
  const PlacedRows spans{spanRows.data(), dabRect.top};

  Rect changed;
  auto markChanged = [&](const Rect& r) { changed = changed.isEmpty() ? r : changed.united(r); };

  const auto range = DataChannel::tileRange(dabRect);
  for (uint32_t row = range.row0; row < range.row1; ++row)
    for (uint32_t col = range.col0; col < range.col1; ++col) {
      const uint32_t tile = row * channel.tilesAcross() + col;
      const Rect tileRect = channel.tileRect(tile);
      const Rect part = tileRect.intersected(dabRect);
      if (part.isEmpty() || !partReached(spans, part)) continue;

      if (channel.isTileUniform(tile)) {
        uint16_t v = 0;
        channel.tileValue(tile, &v);
        if (blend.done(v)) continue;
        if (inner > kUniformCoreRadius && cornersInside(part, x, y, inner)) {
          const uint16_t nv = uint16_t(blend.uniform(v, Q));
          channel.fillTile(tile, &nv);
          markChanged(part);
          continue;
        }
      }

      DataChannel::TileReadWrite cursor(channel, tile);
      uint16_t* data = cursor.as<uint16_t>();
      Rect tileChanged;
      if (lanes) {
        int one = -1;
        tileChanged = paintPart(weights, spans, blend, data, tileRect, part, dab.side() >= kFetchAheadSide, one);
        // A blended value other than the tile's first proves the tile
        // uneven: its cursor then leaves it without a uniformity test.
        if (one > 0 && data[one] != data[0]) cursor.addFlags(DataChannel::TileReadWrite::kUneven);
      } else {
        for (int py = part.top; py < part.bottom; ++py) {
          uint16_t* line = data + size_t(py - tileRect.top) * kTileSize;
          for (int px = part.left; px < part.right; ++px) {
            uint16_t& u = line[px - tileRect.left];
            if (blend.done(u)) continue;
            const int64_t A = int64_t(dab.valueAt(px, py)) * P;
            if (A < kPressureOne) continue;
            const uint32_t a = uint32_t(A / kPressureOne);
            const uint16_t nu = uint16_t(blend.apply(a, u));
            u = nu;
            const Rect pixel(px, py, px + 1, py + 1);
            tileChanged = tileChanged.isEmpty() ? pixel : tileChanged.united(pixel);
          }
        }
      }
      if (!tileChanged.isEmpty()) markChanged(tileChanged);
    }

  ctx.recordChange(changed, coverageDab);
}
}  // namespace

void paintIncludeMaskDab(StrokeContext& ctx, uint16_t target, float x, float y, float R, float h, float p) {
  if (!ctx.includeMask) return;
  paintDab(ctx, *ctx.includeMask, ctx.includeDab, IncludeBlend{target}, false, x, y, R, h, p);
}

void paintCoverageDab(StrokeContext& ctx, float x, float y, float R, float h, float p) {
  if (!ctx.coverage) return;
  paintDab(ctx, *ctx.coverage, ctx.coverageDab, CoverageBlend{}, true, x, y, R, h, p);
}

}  // namespace Tavro::Document::Filters
