#include "retouch/StrokeDabs.h"

#include "processing/kernels/WideLanes.h"
#include "storage/Tile.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

// The lane helpers are templates over the lane width; their 256- and 512-bit
// instances are only ever inlined into the row functions compiled for those
// widths, so the ABI of a wide value passed without AVX never comes into play.
#pragma GCC diagnostic ignored "-Wpsabi"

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

// Lanes of 32-bit unsigned integers. Every value the dab arithmetic makes
// fits 32 bits, so the lanes compute exactly what the per-pixel code does;
// divisions by constants are multiplications by their rounded-up inverse,
// which are exact for every 32-bit dividend.
struct Sse2Lanes {
  using V = __m128i;
  static constexpr int kCount = 4;
  static V load(const uint16_t* p) {
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  }
  // Values are at most 65535: shifted into the signed range, packed, shifted back.
  static void store(uint16_t* p, V v) {
    const V bias = _mm_set1_epi32(0x8000);
    const V packed = _mm_packs_epi32(_mm_sub_epi32(v, bias), _mm_sub_epi32(v, bias));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000))));
  }
  static V set(uint32_t v) { return _mm_set1_epi32(int32_t(v)); }
  static V add(V a, V b) { return _mm_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm_sub_epi32(a, b); }
  static V mul(V a, V b) {
    const V even = _mm_mul_epu32(a, b);
    const V odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
  }
  template <uint32_t kInverse, int kShift>
  static V div(V x) {
    const V m = _mm_set1_epi32(int32_t(kInverse));
    const V even = _mm_srli_epi64(_mm_mul_epu32(x, m), kShift);
    const V odd = _mm_slli_epi64(_mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), m), kShift), 32);
    return _mm_or_si128(even, odd);
  }
  using M = V;
  static M eq(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  // Lanes where neither x nor y holds.
  static M neither(M x, M y) { return _mm_andnot_si128(_mm_or_si128(x, y), _mm_set1_epi32(-1)); }
  static V select(M m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
  static int bits(M m) { return _mm_movemask_ps(_mm_castsi128_ps(m)); }
};

// The 256- and 512-bit forms are inlined into the row function compiled for
// them (flatten); elsewhere they stay calls, so no other code needs AVX.
#define TAVRO_STROKE_W256 __attribute__((target("avx2"))) inline

struct Avx2Lanes {
  using V = __m256i;
  static constexpr int kCount = 8;
  TAVRO_STROKE_W256 static V load(const uint16_t* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  TAVRO_STROKE_W256 static void store(uint16_t* p, V v) {
    const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
  }
  TAVRO_STROKE_W256 static V set(uint32_t v) { return _mm256_set1_epi32(int32_t(v)); }
  TAVRO_STROKE_W256 static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  TAVRO_STROKE_W256 static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  TAVRO_STROKE_W256 static V mul(V a, V b) { return _mm256_mullo_epi32(a, b); }
  template <uint32_t kInverse, int kShift>
  TAVRO_STROKE_W256 static V div(V x) {
    const V m = _mm256_set1_epi32(int32_t(kInverse));
    const V even = _mm256_srli_epi64(_mm256_mul_epu32(x, m), kShift);
    const V odd = _mm256_slli_epi64(_mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), m), kShift), 32);
    return _mm256_or_si256(even, odd);
  }
  using M = V;
  TAVRO_STROKE_W256 static M eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  TAVRO_STROKE_W256 static M neither(M x, M y) {
    return _mm256_andnot_si256(_mm256_or_si256(x, y), _mm256_set1_epi32(-1));
  }
  TAVRO_STROKE_W256 static V select(M m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
  TAVRO_STROKE_W256 static int bits(M m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)); }
};

#define TAVRO_STROKE_W512 __attribute__((target("avx512f,avx512bw,avx512vl"))) inline

struct Avx512Lanes {
  using V = __m512i;
  using M = __mmask16;
  static constexpr int kCount = 16;
  // The zero-masked forms with every lane enabled are the plain
  // instructions; GCC 12 takes the plain forms' undefined pass-through
  // operand for an uninitialised read.
  static constexpr __mmask8 kAll8 = 0xFF;
  static constexpr __mmask16 kAll16 = 0xFFFF;
  TAVRO_STROKE_W512 static V load(const uint16_t* p) {
    return _mm512_maskz_cvtepu16_epi32(kAll16, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  // Values are at most 65535, so narrowing keeps them.
  TAVRO_STROKE_W512 static void store(uint16_t* p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_cvtepi32_epi16(kAll16, v));
  }
  TAVRO_STROKE_W512 static V set(uint32_t v) { return _mm512_set1_epi32(int32_t(v)); }
  TAVRO_STROKE_W512 static V add(V a, V b) { return _mm512_add_epi32(a, b); }
  TAVRO_STROKE_W512 static V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
  TAVRO_STROKE_W512 static V mul(V a, V b) { return _mm512_mullo_epi32(a, b); }
  template <uint32_t kInverse, int kShift>
  TAVRO_STROKE_W512 static V div(V x) {
    const V m = _mm512_set1_epi32(int32_t(kInverse));
    const V even = _mm512_maskz_srli_epi64(kAll8, _mm512_maskz_mul_epu32(kAll8, x, m), kShift);
    const V high = _mm512_maskz_srli_epi64(kAll8, x, 32);
    const V odd = _mm512_maskz_slli_epi64(
        kAll8, _mm512_maskz_srli_epi64(kAll8, _mm512_maskz_mul_epu32(kAll8, high, m), kShift), 32);
    return _mm512_or_si512(even, odd);
  }
  TAVRO_STROKE_W512 static M eq(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
  TAVRO_STROKE_W512 static M neither(M x, M y) { return M(~(x | y)); }
  TAVRO_STROKE_W512 static V select(M m, V a, V b) { return _mm512_mask_blend_epi32(m, b, a); }
  TAVRO_STROKE_W512 static int bits(M m) { return int(m); }
};

// x / 10000, x / 1000 and x / 65535 for every 32-bit x.
template <class L>
inline typename L::V div10000(typename L::V x) {
  return L::template div<0xD1B71759u, 45>(x);
}
template <class L>
inline typename L::V div1000(typename L::V x) {
  return L::template div<0x10624DD3u, 38>(x);
}
template <class L>
inline typename L::V div65535(typename L::V x) {
  return L::template div<0x80008001u, 47>(x);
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
  template <class L>
  typename L::V applyLanes(typename L::V a, typename L::V u) const {
    return L::add(div65535<L>(L::mul(L::sub(L::set(kFull), a), u)), div65535<L>(L::mul(a, L::set(target))));
  }
  uint32_t uniform(uint32_t v, uint32_t q) const { return apply(q, v); }
};

// Coverage grows toward full: a + u - a * u / 65535.
struct CoverageBlend {
  uint32_t doneValue() const { return kFull; }
  bool done(uint32_t u) const { return u == kFull; }
  uint32_t apply(uint32_t a, uint32_t u) const { return uint32_t(a + u - (uint64_t(a) * u) / kFull); }
  template <class L>
  typename L::V applyLanes(typename L::V a, typename L::V u) const {
    return L::sub(L::add(a, u), div65535<L>(L::mul(a, u)));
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

// The row frame over lanes: groups whose pixels are all done are skipped
// before their products are formed; in the others, the lanes whose pixel is
// done or whose product is 0 keep their value, as in blendPixels.
template <class L, class Blend>
void blendLanes(const DabRow& d, const Blend& blend, uint16_t* line, int x0, int from, int to, RowSpan& span) {
  using V = typename L::V;
  constexpr int n = L::kCount;
  constexpr int kAll = (1 << n) - 1;
  const V done = L::set(blend.doneValue());
  const V zero = L::set(0);
  const V w0 = L::set(d.w0), w1 = L::set(d.w1), w2 = L::set(d.w2), w3 = L::set(d.w3), P = L::set(d.P);
  const V half = L::set(uint32_t(BrushDab::kWeightOne) / 2);
  const bool full = d.P == uint32_t(kPressureOne);
  int px = from;
  for (; px + n <= to; px += n) {
    uint16_t* at = line + (px - x0);
    const V u = L::load(at);
    const auto isDone = L::eq(u, done);
    if (L::bits(isDone) == kAll) continue;
    const int bx = px + d.shift;
    const V sum = L::add(L::add(L::add(L::mul(w0, L::load(d.r0 + bx)), L::mul(w1, L::load(d.r0 + bx + d.sx))),
                                L::mul(w2, L::load(d.r1 + bx))),
                         L::mul(w3, L::load(d.r1 + bx + d.sx)));
    const V value = div10000<L>(L::add(sum, half));
    // value * 1000 / 1000 is value itself.
    const V a = full ? value : div1000<L>(L::mul(value, P));
    const auto blended = L::neither(L::eq(a, zero), isDone);
    const int mask = L::bits(blended);
    if (mask == 0) continue;
    L::store(at, L::select(blended, blend.template applyLanes<L>(a, u), u));
    if (span.first > span.last) span.first = px + __builtin_ctz(unsigned(mask));
    span.last = px + 31 - __builtin_clz(unsigned(mask));
  }
  blendPixels(d, blend, line, x0, px, to, span);
}

template <class Blend>
__attribute__((flatten)) void blendRowSse2(const DabRow& d, const Blend& blend, uint16_t* line, int x0, int from,
                                           int to, RowSpan& span) {
  blendLanes<Sse2Lanes>(d, blend, line, x0, from, to, span);
}

template <class Blend>
__attribute__((target("avx2"), flatten)) void blendRowAvx2(const DabRow& d, const Blend& blend, uint16_t* line,
                                                             int x0, int from, int to, RowSpan& span) {
  blendLanes<Avx2Lanes>(d, blend, line, x0, from, to, span);
}

template <class Blend>
__attribute__((target("avx512f,avx512bw,avx512vl"), flatten)) void blendRowAvx512(const DabRow& d, const Blend& blend,
                                                                                 uint16_t* line, int x0, int from,
                                                                                 int to, RowSpan& span) {
  blendLanes<Avx512Lanes>(d, blend, line, x0, from, to, span);
}

// The per-pixel blend over part of one tile; answers the pixels it blended.
template <class Blend>
Rect paintPart(const BrushDab& dab, const Blend& blend, uint16_t* data, const Rect& tileRect, const Rect& part,
               uint32_t P) {
  const int lanes = Tavro::DataStorage::Simd::laneBits();
  int minX = part.right, maxX = part.left - 1, minY = part.bottom, maxY = part.top - 1;
  for (int py = part.top; py < part.bottom; ++py) {
    DabRow d;
    int lo = 0, hi = 0;
    if (!dabRow(dab, py, P, d, lo, hi)) continue;
    const int from = std::max(lo, part.left), to = std::min(hi, part.right);
    if (from >= to) continue;
    uint16_t* line = data + size_t(py - tileRect.top) * kTile + (part.left - tileRect.left);
    RowSpan span{part.right, part.left - 1};
    if (lanes >= 512)
      blendRowAvx512(d, blend, line, part.left, from, to, span);
    else if (lanes >= 256)
      blendRowAvx2(d, blend, line, part.left, from, to, span);
    else
      blendRowSse2(d, blend, line, part.left, from, to, span);
    if (span.last >= span.first) {
      minX = std::min(minX, span.first);
      maxX = std::max(maxX, span.last);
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
