#include "retouch/brushes/StrokeDabs.h"

#include "storage/Tile.h"
#include "core/VectorLanes.h"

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
// width. The placed dab's sums are formed in 32-bit lanes by pair products
// of words, the blends in words: every value fits its lanes, so they compute
// exactly what the per-pixel code does.

// x * y / 65535 rounded down, for unsigned words: with x * y =
// h * 65536 + l = h * 65535 + (h + l) and h + l < 2 * 65535, it is h, plus
// one where h + l reaches 65535 (where their saturated sum is 65535).
template <class W>
TAVRO_LANES inline W quotient65535(W x, W y) {
  const W hi = Simd::mulhi(x, y), lo = Simd::mullo(x, y);
  return Simd::addOneWhere(Simd::addSat(hi, lo) == W::splat(uint16_t(kFull)), hi);
}

// Divisions by constants are multiplications by their rounded-up inverse,
// exact for every 32-bit dividend: x / 10000 and x / 1000.
template <class I>
TAVRO_LANES inline I div10000(I x) {
  return Simd::divideByConstant<0xD1B71759u, 45>(x);
}
template <class I>
TAVRO_LANES inline I div1000(I x) {
  return Simd::divideByConstant<0x10624DD3u, 38>(x);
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
    return quotient65535(a ^ W::splat(uint16_t(kFull)), u) + quotient65535(a, W::splat(uint16_t(target)));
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
    return a + u - quotient65535(a, u);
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

// The dab's weights for the groups of words of width Lanes: the same for
// every row of a placement. Cells are taken less 32768, as signed words for
// the pair products; offset gives back 32768 times the weights' sum, and
// the half that rounds the quotient.
template <class Lanes>
struct DabWords {
  using W = typename Lanes::W;
  using H = typename Lanes::I;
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

// The words of a group, its word masks' read-out bits per word, and
// whether its loads and stores can be masked to the row's words (512 bits).
template <class Lanes>
constexpr int kGroupWords = 2 * Lanes::kCount;
template <class Lanes>
constexpr int kBitsPerWord = Lanes::WM::kBitsPerLane;
template <class Lanes>
constexpr bool kMaskedMemory = Lanes::kBits >= 512;

// The bits of a group's first n words in the masks' read-out.
template <class Lanes>
constexpr uint32_t liveBits(int n) {
  constexpr int kBits = kBitsPerWord<Lanes>;
  return n * kBits >= 32 ? 0xFFFFFFFFu : (1u << (n * kBits)) - 1u;
}

// Signed words x and y paired with the words (low, high) of each 32-bit
// lane of pair: x * low + y * high, in the lanes' order of zipping, which
// packU16 undoes.
template <class W, class H>
TAVRO_LANES inline void pairProducts(W x, W y, H pair, H& lo, H& hi) {
  lo = Simd::mulAddPairs(Simd::zipLo(x, y), Simd::asWords(pair));
  hi = Simd::mulAddPairs(Simd::zipHi(x, y), Simd::asWords(pair));
}

// One group of pixels, of which the first n are the row's: answers the
// read-out of those blended (nothing is stored where none is). The pixels
// that are done or whose product is 0 keep their value; groups whose
// pixels are all done are skipped before their products are formed.
template <class Lanes, class Blend>
TAVRO_LANES inline uint32_t blendGroup(const DabRow& d, const DabWords<Lanes>& k, const Blend& blend, bool full,
                                       uint16_t* at, int px, int n) {
  using W = typename Lanes::W;
  using H = typename Lanes::I;
  using WM = typename Lanes::WM;
  constexpr int M = kGroupWords<Lanes>;
  const uint32_t live = liveBits<Lanes>(n);
  W u;
  if constexpr (kMaskedMemory<Lanes>)
    u = W::loadFirst(at, n);
  else
    u = W::load(at);
  const WM isDone = u == k.done;
  if ((isDone.bits() & live) == live) return 0;
  const int bx = px + d.shift;
  H lo0, hi0, lo1, hi1;
  pairProducts(W::load(d.r0 + bx) ^ k.bias, W::load(d.r0 + bx + d.sx) ^ k.bias, k.pair0, lo0, hi0);
  pairProducts(W::load(d.r1 + bx) ^ k.bias, W::load(d.r1 + bx + d.sx) ^ k.bias, k.pair1, lo1, hi1);
  // The sums are below 2^31: 65535 times weights of at most 10000 in all.
  H lo = div10000(lo0 + lo1 + k.offset), hi = div10000(hi0 + hi1 + k.offset);
  // value * 1000 / 1000 is value itself.
  if (!full) lo = div1000(Simd::mullo(lo, k.P)), hi = div1000(Simd::mullo(hi, k.P));
  const W a = Simd::packU16(lo, hi);
  WM keep = isDone | (a == W::zero());
  // Words past the row belong to the tile's next row or the copy's rest.
  if (n < M) keep = keep | ~WM::first(n);
  const uint32_t changed = ~keep.bits() & live;
  if (changed == 0) return 0;
  const W blended = Simd::select(keep, u, blend.applyWords(a, u));
  if constexpr (kMaskedMemory<Lanes>)
    blended.storeFirst(at, n);
  else
    blended.store(at);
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
template <class Lanes, class Blend>
TAVRO_LANES inline void blendLanes(const DabRow& row, const DabWords<Lanes>& lanes, const Blend& blend, uint16_t* line,
                                   int x0, int from, int to, size_t room, int& first, int& last) {
  constexpr int M = kGroupWords<Lanes>;
  constexpr int kBits = kBitsPerWord<Lanes>;
  static_assert(M < BrushDab::kPaddedSlack, "a group's reads stay in the dab's slack");
  static_assert(M * kBits <= 32, "a group's read-out fits 32 bits");
  // A copy that the stores into the row cannot touch, so it stays in
  // registers across the groups; the words are the caller's locals already.
  const DabRow d = row;
  const DabWords<Lanes>& k = lanes;
  const bool full = d.P == uint32_t(kPressureOne);
  // The first and the last group that blended a pixel, with their
  // read-outs: the pixels are found in them once the row is done.
  int firstPx = -1, lastPx = -1;
  uint32_t firstMask = 0, lastMask = 0;
  const auto group = [&](int px, int n) TAVRO_LANES {
    uint16_t* at = line + (px - x0);
    uint32_t mask = 0;
    if (kMaskedMemory<Lanes> || size_t(px - x0) + size_t(M) <= room) {
      mask = blendGroup<Lanes>(d, k, blend, full, at, px, n);
    } else {
      uint16_t copy[M] = {};
      for (int i = 0; i < n; ++i) copy[i] = at[i];
      mask = blendGroup<Lanes>(d, k, blend, full, copy, px, n);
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
    using Lanes = decltype(w);
    const DabWords<Lanes> k(d, blend);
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
          Simd::prefetch(p);
          Simd::prefetch(p + 64);
          Simd::prefetch(p + 2 * kTileSize + 2);
        }
      }
      blendLanes<Lanes>(d, k, blend, data + offset, part.left, from, to, kTileElements - offset, first, last);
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

  channel.forEachTileOf(dabRect, [&](uint32_t tile, const Rect& tileRect, const Rect& part) {
    if (part.isEmpty() || !partReached(spans, part)) return;

    if (channel.isTileUniform(tile)) {
      uint16_t v = 0;
      channel.tileValue(tile, &v);
      if (blend.done(v)) return;
      if (inner > kUniformCoreRadius && cornersInside(part, x, y, inner)) {
        const uint16_t nv = uint16_t(blend.uniform(v, Q));
        channel.fillTile(tile, &nv);
        markChanged(part);
        return;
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
  });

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
