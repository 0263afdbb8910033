#include "retouch/StrokeDabs.h"

#include "storage/Tile.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using Tavro::DataStorage::DataChannel;
constexpr int kTile = Tavro::DataStorage::Detail::kTileSize;
constexpr uint32_t kFull = 65535;
// Pressure in thousandths; products below one thousandth of a unit paint nothing.
constexpr int64_t kPressureOne = 1000;
// Hard cores wider than this replace whole uniform tiles.
constexpr float kUniformCoreRadius = 32.0f;

// The include mask moves toward its target; products are unsigned, since
// (65535 - a) * u overflows a signed int.
struct IncludeBlend {
  uint32_t target;
  bool done(uint32_t u) const { return u == target; }
  uint32_t apply(uint32_t a, uint32_t u) const {
    return uint32_t((uint64_t(kFull - a) * u) / kFull + (uint64_t(a) * target) / kFull);
  }
  uint32_t uniform(uint32_t v, uint32_t q) const { return apply(q, v); }
};

// Coverage grows toward full: a + u - a * u / 65535.
struct CoverageBlend {
  bool done(uint32_t u) const { return u == kFull; }
  uint32_t apply(uint32_t a, uint32_t u) const { return uint32_t(a + u - (uint64_t(a) * u) / kFull); }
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

// a = value * P / 1000 of the dab under pixels [x0, x1) of image row py, as
// BrushDab::valueAt and the pressure product give it; with P <= 1000 every
// product fits 32 bits. Pixels the dab square does not reach get 0.
void dabProducts(const BrushDab& dab, int py, int x0, int x1, uint32_t P, uint32_t* out) {
  const int side = dab.side();
  const int by = py - dab.anchorY() + side / 2;
  const int by2 = by + dab.stepY();
  const auto inside = [side](int v) { return v >= 0 && v < side; };
  if (!inside(by) && !inside(by2)) {
    std::fill(out, out + (x1 - x0), 0u);
    return;
  }
  // One of the two rows lies in the dab, so both lie in the padded rows.
  const uint16_t* r0 = dab.paddedRow(by);
  const uint16_t* r1 = dab.paddedRow(by2);
  const int sx = dab.stepX();
  const int shift = side / 2 - dab.anchorX();
  const int32_t* w = dab.weights();
  const uint32_t w0 = uint32_t(w[0]), w1 = uint32_t(w[1]), w2 = uint32_t(w[2]), w3 = uint32_t(w[3]);
  constexpr uint32_t kOne = uint32_t(BrushDab::kWeightOne);
  // Columns where bx or bx + sx falls in the dab; both then lie in the padding.
  const int lo = std::max(x0, (sx > 0 ? -1 : 0) - shift);
  const int hi = std::min(x1, (sx > 0 ? side : side + 1) - shift);
  int px = x0;
  for (; px < std::min(lo, x1); ++px) out[px - x0] = 0;
  for (; px < hi; ++px) {
    const int bx = px + shift;
    const uint32_t sum = w0 * r0[bx] + w1 * r0[bx + sx] + w2 * r1[bx] + w3 * r1[bx + sx];
    const uint32_t value = (sum + kOne / 2) / kOne;
    out[px - x0] = value * P / uint32_t(kPressureOne);
  }
  for (; px < x1; ++px) out[px - x0] = 0;
}

// The per-pixel blend over part of one tile; answers the pixels it blended.
template <class Blend>
Rect paintPart(const BrushDab& dab, const Blend& blend, uint16_t* data, const Rect& tileRect, const Rect& part,
               uint32_t P, uint32_t* products) {
  int minX = part.right, maxX = part.left - 1, minY = part.bottom, maxY = part.top - 1;
  for (int py = part.top; py < part.bottom; ++py) {
    dabProducts(dab, py, part.left, part.right, P, products);
    uint16_t* line = data + size_t(py - tileRect.top) * kTile + (part.left - tileRect.left);
    int rowMin = part.right, rowMax = part.left - 1;
    for (int i = 0, n = part.width(); i < n; ++i) {
      const uint32_t a = products[i];
      const uint16_t u = line[i];
      if (a == 0 || blend.done(u)) continue;
      line[i] = uint16_t(blend.apply(a, u));
      rowMin = std::min(rowMin, part.left + i);
      rowMax = part.left + i;
    }
    if (rowMax >= rowMin) {
      minX = std::min(minX, rowMin);
      maxX = std::max(maxX, rowMax);
      minY = std::min(minY, py);
      maxY = py;
    }
  }
  return maxX >= minX ? Rect(minX, minY, maxX + 1, maxY + 1) : Rect();
}

template <class Blend>
void paintDab(StrokeContext& ctx, DataChannel& channel, BrushDab& dab, const Blend& blend, bool coverageDab, float x,
              float y, float R, float h, float p) {
  Rect dabRect(int(std::trunc(x - R)), int(std::trunc(y - R)), int(std::trunc(x + R)) + 1,
               int(std::trunc(y + R)) + 1);
  dabRect = dabRect.intersected(ctx.imageRect).intersected(channel.bounds());
  if (dabRect.isEmpty()) return;

  const float inner = h * R;
  dab.prepare(inner, R);
  dab.place(x, y);

  const int64_t P = std::lround(p * float(kPressureOne));
  const uint32_t Q = uint32_t(P * int64_t(kFull) / kPressureOne);

  uint32_t products[kTile];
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
        tileChanged = paintPart(dab, blend, data, tileRect, part, uint32_t(P), products);
      } else {
        for (int py = part.top; py < part.bottom; ++py) {
          uint16_t* line = data + size_t(py - tileRect.top) * kTile;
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
