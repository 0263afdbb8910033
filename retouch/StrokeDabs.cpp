#include "retouch/StrokeDabs.h"

#include "storage/Tile.h"
#include "storage/VectorLanes.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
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

// True when the circle of radius R around (x, y) cannot touch the part.
bool missesPart(const Rect& part, float x, float y, float R) {
  const float l = float(part.left), t = float(part.top), r = float(part.right), b = float(part.bottom);
  const float R2 = R * R;
  const bool cornersOut = dist2(l, t, x, y) > R2 && dist2(r, t, x, y) > R2 && dist2(l, b, x, y) > R2 &&
                          dist2(r, b, x, y) > R2;
  if (!cornersOut) return false;
  const bool outCols = x < l || x > r;
  const bool outRows = y < t || y > b;
  if (outCols && outRows) return true;
  if (outCols && std::fabs(l - x) > R && std::fabs(r - x) > R) return true;
  if (outRows && std::fabs(t - y) > R && std::fabs(b - y) > R) return true;
  return false;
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

// The columns [lo, hi) of a row where the dab reaches; false when its two
// buffer rows both lie outside the dab.
bool dabRow(const BrushDab& dab, int py, uint32_t P, DabRow& d, int& lo, int& hi) {
  const int side = dab.side();
  const int by = py - dab.anchorY() + side / 2;
  const int by2 = by + dab.stepY();
  const auto inside = [side](int v) { return v >= 0 && v < side; };
  if (!inside(by) && !inside(by2)) return false;
  // One of the two rows lies in the dab, so both lie in the padded rows.
  d.r0 = dab.paddedRow(by);
  d.r1 = dab.paddedRow(by2);
  d.sx = dab.stepX();
  d.shift = side / 2 - dab.anchorX();
  const int32_t* w = dab.weights();
  d.w0 = uint32_t(w[0]);
  d.w1 = uint32_t(w[1]);
  d.w2 = uint32_t(w[2]);
  d.w3 = uint32_t(w[3]);
  d.P = P;
  // Columns where bx or bx + sx falls in the dab; both then lie in the padding.
  lo = (d.sx > 0 ? -1 : 0) - d.shift;
  hi = (d.sx > 0 ? side : side + 1) - d.shift;
  return true;
}

// a = value * P / 1000 of the dab under column px.
uint32_t dabProduct(const DabRow& d, int px) {
  constexpr uint32_t kOne = uint32_t(BrushDab::kWeightOne);
  const int bx = px + d.shift;
  const uint32_t sum = d.w0 * d.r0[bx] + d.w1 * d.r0[bx + d.sx] + d.w2 * d.r1[bx] + d.w3 * d.r1[bx + d.sx];
  const uint32_t value = (sum + kOne / 2) / kOne;
  return value * d.P / uint32_t(kPressureOne);
}

// Columns of a row that were blended: first and last, or first > last.
struct RowSpan {
  int first;
  int last;
};

// The per-pixel rule over columns [from, to) of a row whose pixel x0 is line[0].
template <class Blend>
void blendPixels(const DabRow& d, const Blend& blend, uint16_t* line, int x0, int from, int to, RowSpan& span) {
  for (int px = from; px < to; ++px) {
    uint16_t& u = line[px - x0];
    if (blend.done(u)) continue;
    const uint32_t a = dabProduct(d, px);
    if (a == 0) continue;
    u = uint16_t(blend.apply(a, u));
    if (span.first > span.last) span.first = px;
    span.last = px;
  }
}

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

// The row frame over lanes: groups whose pixels are all done are skipped
// before their products are formed; in the others, the lanes whose pixel is
// done or whose product is 0 keep their value, as in blendPixels. The
// columns short of a group go in narrower lanes, down to four, then one by
// one: a small dab's rows are cut at every tile edge.
template <int N, class Blend>
TAVRO_LANES inline void blendLanes(const DabRow& d, const DabLanes<N>& k, const Blend& blend, uint16_t* line, int x0,
                                   int from, int to, RowSpan& span) {
  using V = Lanes<N>;
  const bool full = d.P == uint32_t(kPressureOne);
  int px = from;
  for (; px + N <= to; px += N) {
    uint16_t* at = line + (px - x0);
    const V u = V::loadU16(at);
    const auto isDone = u == k.done;
    if (isDone.bits() == (1 << N) - 1) continue;
    const int bx = px + d.shift;
    const V sum = mullo(k.w0, V::loadU16(d.r0 + bx)) + mullo(k.w1, V::loadU16(d.r0 + bx + d.sx)) +
                  mullo(k.w2, V::loadU16(d.r1 + bx)) + mullo(k.w3, V::loadU16(d.r1 + bx + d.sx));
    const V value = div10000(sum + k.half);
    // value * 1000 / 1000 is value itself.
    const V a = full ? value : div1000(mullo(value, k.P));
    const auto blended = ~((a == V::zero()) | isDone);
    const unsigned mask = unsigned(blended.bits());
    if (mask == 0) continue;
    select(blended, blend.template applyLanes<N>(a, u), u).storeU16(at);
    span.first = std::min(span.first, px + __builtin_ctz(mask));
    span.last = std::max(span.last, px + 31 - __builtin_clz(mask));
  }
  if constexpr (N > 4)
    blendLanes<N / 2>(d, DabLanes<N / 2>(d, blend), blend, line, x0, px, to, span);
  else
    blendPixels(d, blend, line, x0, px, to, span);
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
      if (!dabRow(dab, py, P, d, lo, hi)) continue;
      const int from = std::max(lo, part.left), to = std::min(hi, part.right);
      if (from >= to) continue;
      uint16_t* line = data + size_t(py - tileRect.top) * kTileSize + (part.left - tileRect.left);
      RowSpan span{part.right, part.left - 1};
      blendLanes<w.kCount>(d, k, blend, line, part.left, from, to, span);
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
      if (part.isEmpty() || missesPart(part, x, y, R)) continue;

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
