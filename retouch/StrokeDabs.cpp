#include "retouch/StrokeDabs.h"

#include "storage/Tile.h"
#include "storage/VectorLanes.h"

#include <algorithm>
#include <cmath>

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

namespace Simd = Tavro::DataStorage::Simd;

const Simd::LaneKernelOf<512> kDabRows("stroke dabs: rows");

// The dab arithmetic in lanes of 32-bit unsigned integers. Every value it
// makes fits 32 bits, so the lanes compute exactly what the per-pixel code
// does; divisions by constants are multiplications by their rounded-up
// inverse, which are exact for every 32-bit dividend.
template <int N>
using Lanes = Simd::Ints<N>;

template <int N>
TAVRO_LANES inline Lanes<N> splat(uint32_t v) {
  return Lanes<N>::splat(int32_t(v));
}

// x / 10000, x / 1000 and x / 65535 for every 32-bit x.
template <int N>
TAVRO_LANES inline Lanes<N> div10000(Lanes<N> x) {
  return Simd::divideByConstant<0xD1B71759u, 45>(x);
}
template <int N>
TAVRO_LANES inline Lanes<N> div1000(Lanes<N> x) {
  return Simd::divideByConstant<0x10624DD3u, 38>(x);
}
template <int N>
TAVRO_LANES inline Lanes<N> div65535(Lanes<N> x) {
  return Simd::divideByConstant<0x80008001u, 47>(x);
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
  // Both products are at most 65535 * 65535, so lanes of 32 bits hold them.
  template <int N>
  TAVRO_LANES Lanes<N> applyLanes(Lanes<N> a, Lanes<N> u) const {
    return div65535(mullo(splat<N>(kFull) - a, u)) + div65535(mullo(a, splat<N>(target)));
  }
  uint32_t uniform(uint32_t v, uint32_t q) const { return apply(q, v); }
};

// Coverage grows toward full: a + u - a * u / 65535.
struct CoverageBlend {
  uint32_t doneValue() const { return kFull; }
  bool done(uint32_t u) const { return u == kFull; }
  uint32_t apply(uint32_t a, uint32_t u) const { return uint32_t(a + u - (uint64_t(a) * u) / kFull); }
  template <int N>
  TAVRO_LANES Lanes<N> applyLanes(Lanes<N> a, Lanes<N> u) const {
    return a + u - div65535(mullo(a, u));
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

// The buffer rows of image row py in d (its weights set by dabWeights) and
// the columns [lo, hi) where a cell of either row that is not zero lies
// under the pixel or its neighbour bx + sx; false where both rows are zero
// or outside the dab, so that every product of the row is 0.
bool dabRow(const BrushDab& dab, int py, DabRow& d, int& lo, int& hi) {
  const int side = dab.side();
  const int by = py - dab.anchorY() + side / 2;
  const int by2 = by + dab.stepY();
  int first = side, end = 0;
  for (const int b : {by, by2})
    if (b >= 0 && b < side) {
      first = std::min(first, dab.rowFirst(b));
      end = std::max(end, dab.rowEnd(b));
    }
  if (first >= end) return false;
  // One of the two rows lies in the dab, so both lie in the padded rows.
  d.r0 = dab.paddedRow(by);
  d.r1 = dab.paddedRow(by2);
  // Cells bx and bx + sx; both lie in the padding or the dab.
  lo = (d.sx > 0 ? first - 1 : first) - d.shift;
  hi = (d.sx > 0 ? end : end + 1) - d.shift;
  return true;
}

// Whether a cell of the placed dab that is not zero lies under a pixel of
// the part: where none does, every product there is 0 and the part's tile
// is left as it is (a uniform tile stays uniform).
bool partReached(const BrushDab& dab, const Rect& part) {
  DabRow d;
  dabWeights(dab, uint32_t(kPressureOne), d);
  int lo = 0, hi = 0;
  for (int py = part.top; py < part.bottom; ++py)
    if (dabRow(dab, py, d, lo, hi) && std::max(lo, part.left) < std::min(hi, part.right)) return true;
  return false;
}

// Columns of a row that were blended: first and last, or first > last.
struct RowSpan {
  int first;
  int last;
};

// The dab's weights in lanes of N: the same for every row of a placement.
template <int N>
struct DabLanes {
  Lanes<N> w0, w1, w2, w3, P, half, done;
  template <class Blend>
  TAVRO_LANES DabLanes(const DabRow& d, const Blend& blend)
      : w0(splat<N>(d.w0)),
        w1(splat<N>(d.w1)),
        w2(splat<N>(d.w2)),
        w3(splat<N>(d.w3)),
        P(splat<N>(d.P)),
        half(splat<N>(uint32_t(BrushDab::kWeightOne) / 2)),
        done(splat<N>(blend.doneValue())) {}
};

// One group of N pixels from px, of which the first `live` lanes are the
// row's: groups whose pixels are all done are skipped before their products
// are formed; in the others, the lanes whose pixel is done or whose product
// is 0 keep their value.
template <int N, class Blend>
TAVRO_LANES inline unsigned blendGroup(const DabRow& d, const DabLanes<N>& k, const Blend& blend, bool full,
                                       uint16_t* at, int px, unsigned live, RowSpan& span) {
  using V = Lanes<N>;
  const V u = V::loadU16(at);
  const auto isDone = u == k.done;
  if ((unsigned(isDone.bits()) & live) == live) return 0;
  const int bx = px + d.shift;
  const V sum = mullo(k.w0, V::loadU16(d.r0 + bx)) + mullo(k.w1, V::loadU16(d.r0 + bx + d.sx)) +
                mullo(k.w2, V::loadU16(d.r1 + bx)) + mullo(k.w3, V::loadU16(d.r1 + bx + d.sx));
  const V value = div10000(sum + k.half);
  // value * 1000 / 1000 is value itself.
  const V a = full ? value : div1000(mullo(value, k.P));
  auto blended = ~((a == V::zero()) | isDone);
  if (live != (1u << N) - 1u) blended = blended & Simd::Mask<N>::fromBits(int(live));
  const unsigned mask = unsigned(blended.bits());
  if (mask == 0) return 0;
  select(blended, blend.template applyLanes<N>(a, u), u).storeU16(at);
  span.first = std::min(span.first, px + __builtin_ctz(mask));
  span.last = std::max(span.last, px + 31 - __builtin_clz(mask));
  return mask;
}

// The row frame over lanes: whole groups, then the columns short of a group
// in one group whose other lanes keep what they hold (a small dab's rows are
// cut at every tile edge). That group reads and stores back the pixels after
// the row, in the tile's next row, unchanged; where it would pass the end of
// the tile (room elements from line on), it works on a copy instead. The dab
// rows are read past the row's end, within their buffer's slack.
template <int N, class Blend>
TAVRO_LANES inline void blendLanes(const DabRow& row, const DabLanes<N>& lanes, const Blend& blend, uint16_t* line,
                                   int x0, int from, int to, size_t room, RowSpan& span) {
  static_assert(N < BrushDab::kPaddedSlack, "a group's reads stay in the dab's slack");
  constexpr unsigned kAll = (1u << N) - 1u;
  // Copies that the stores into the row cannot touch, so they stay in
  // registers across the groups.
  const DabRow d = row;
  const DabLanes<N> k = lanes;
  const bool full = d.P == uint32_t(kPressureOne);
  int px = from;
  for (; px + N <= to; px += N) blendGroup<N>(d, k, blend, full, line + (px - x0), px, kAll, span);
  const int rest = to - px;
  if (rest <= 0) return;
  const unsigned live = (1u << rest) - 1u;
  uint16_t* at = line + (px - x0);
  if (size_t(px - x0) + size_t(N) <= room) {
    blendGroup<N>(d, k, blend, full, at, px, live, span);
    return;
  }
  uint16_t copy[N] = {};
  for (int i = 0; i < rest; ++i) copy[i] = at[i];
  if (blendGroup<N>(d, k, blend, full, copy, px, live, span) != 0)
    for (int i = 0; i < rest; ++i) at[i] = copy[i];
}

// The per-pixel blend over part of one tile; answers the pixels it blended.
template <class Blend>
Rect paintPart(const BrushDab& dab, const Blend& blend, uint16_t* data, const Rect& tileRect, const Rect& part,
               uint32_t P) {
  return Simd::runLanes(kDabRows, [&](auto w) TAVRO_LANES {
    int minX = part.right, maxX = part.left - 1, minY = part.bottom, maxY = part.top - 1;
    // The weights are the placement's, the same in every row.
    DabRow d;
    int lo = 0, hi = 0;
    dabWeights(dab, P, d);
    const DabLanes<w.kCount> k(d, blend);
    for (int py = part.top; py < part.bottom; ++py) {
      if (!dabRow(dab, py, d, lo, hi)) continue;
      const int from = std::max(lo, part.left), to = std::min(hi, part.right);
      if (from >= to) continue;
      const size_t offset = size_t(py - tileRect.top) * kTileSize + size_t(part.left - tileRect.left);
      RowSpan span{part.right, part.left - 1};
      blendLanes<w.kCount>(d, k, blend, data + offset, part.left, from, to, kTileElements - offset, span);
      if (span.last >= span.first) {
        minX = std::min(minX, span.first);
        maxX = std::max(maxX, span.last);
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

  Rect changed;
  auto markChanged = [&](const Rect& r) { changed = changed.isEmpty() ? r : changed.united(r); };

  const auto range = DataChannel::tileRange(dabRect);
  for (uint32_t row = range.row0; row < range.row1; ++row)
    for (uint32_t col = range.col0; col < range.col1; ++col) {
      const uint32_t tile = row * channel.tilesAcross() + col;
      const Rect tileRect = channel.tileRect(tile);
      const Rect part = tileRect.intersected(dabRect);
      if (part.isEmpty() || !partReached(dab, part)) continue;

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
      if (P > 0 && P <= kPressureOne) {
        tileChanged = paintPart(dab, blend, data, tileRect, part, uint32_t(P));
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
