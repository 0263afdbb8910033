#include "retouch/RowSums.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "processing/kernels/WideLanes.h"

namespace Tavro::Document::Filters::Detail {

namespace {

std::atomic<bool> g_sse{true};

// Four rows' values at column i, one row per lane.
inline __m128 column(const float* const* c, int i) { return _mm_setr_ps(c[0][i], c[1][i], c[2][i], c[3][i]); }

inline void storeColumn(float* const* o, int x, __m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  o[0][x] = lanes[0], o[1][x] = lanes[1], o[2][x] = lanes[2], o[3][x] = lanes[3];
}

// Four full rows: each lane holds one row's running sum, so every row keeps
// the scalar order of additions. Where the window is whole on both sides,
// four columns at a time are transposed in and out of the lanes.
void fourRowsSse(const float* const* c, float* const* o, const int* cy, int w, int left, int right, int cl, int cr,
                 int rx, __m128 sum) {
  auto divisor = [&](int cx) {
    return _mm_setr_ps(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3]));
  };
  auto one = [&](int x) {
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    if (x - rx - 1 >= cl) sum = _mm_sub_ps(sum, column(c, x - rx - 1));
    if (x + rx < cr) sum = _mm_add_ps(sum, column(c, x + rx));
    storeColumn(o, x, _mm_div_ps(sum, divisor(cx)));
  };
  const int xa = std::max({left, cl + rx + 1, rx});
  const int xb = std::min({right, cr - rx, w - rx});
  int x = left;
  for (; x < std::min(xa, right); ++x) one(x);
  const __m128 d = divisor(2 * rx + 1);
  for (; x + 4 <= xb; x += 4) {
    __m128 l0 = _mm_loadu_ps(c[0] + x - rx - 1), l1 = _mm_loadu_ps(c[1] + x - rx - 1);
    __m128 l2 = _mm_loadu_ps(c[2] + x - rx - 1), l3 = _mm_loadu_ps(c[3] + x - rx - 1);
    _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
    __m128 e0 = _mm_loadu_ps(c[0] + x + rx), e1 = _mm_loadu_ps(c[1] + x + rx);
    __m128 e2 = _mm_loadu_ps(c[2] + x + rx), e3 = _mm_loadu_ps(c[3] + x + rx);
    _MM_TRANSPOSE4_PS(e0, e1, e2, e3);
    sum = _mm_add_ps(_mm_sub_ps(sum, l0), e0);
    __m128 m0 = _mm_div_ps(sum, d);
    sum = _mm_add_ps(_mm_sub_ps(sum, l1), e1);
    __m128 m1 = _mm_div_ps(sum, d);
    sum = _mm_add_ps(_mm_sub_ps(sum, l2), e2);
    __m128 m2 = _mm_div_ps(sum, d);
    sum = _mm_add_ps(_mm_sub_ps(sum, l3), e3);
    __m128 m3 = _mm_div_ps(sum, d);
    _MM_TRANSPOSE4_PS(m0, m1, m2, m3);
    _mm_storeu_ps(o[0] + x, m0), _mm_storeu_ps(o[1] + x, m1);
    _mm_storeu_ps(o[2] + x, m2), _mm_storeu_ps(o[3] + x, m3);
  }
  for (; x < right; ++x) one(x);
}

// Eight full rows in the 256-bit lanes, as fourRowsSse does four: one
// row's running sum per lane, eight columns at a time transposed in and out
// where the window is whole on both sides.
#define TAVRO_ROWSUMS_W256 __attribute__((target("avx2")))
#define TAVRO_ROWSUMS_W256_INLINE __attribute__((target("avx2"), always_inline)) inline

TAVRO_ROWSUMS_W256_INLINE void transpose8(__m256& r0, __m256& r1, __m256& r2, __m256& r3, __m256& r4, __m256& r5,
                                          __m256& r6, __m256& r7) {
  const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
  const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
  const __m256 t4 = _mm256_unpacklo_ps(r4, r5), t5 = _mm256_unpackhi_ps(r4, r5);
  const __m256 t6 = _mm256_unpacklo_ps(r6, r7), t7 = _mm256_unpackhi_ps(r6, r7);
  const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  r0 = _mm256_permute2f128_ps(u0, u4, 0x20), r1 = _mm256_permute2f128_ps(u1, u5, 0x20);
  r2 = _mm256_permute2f128_ps(u2, u6, 0x20), r3 = _mm256_permute2f128_ps(u3, u7, 0x20);
  r4 = _mm256_permute2f128_ps(u0, u4, 0x31), r5 = _mm256_permute2f128_ps(u1, u5, 0x31);
  r6 = _mm256_permute2f128_ps(u2, u6, 0x31), r7 = _mm256_permute2f128_ps(u3, u7, 0x31);
}

TAVRO_ROWSUMS_W256_INLINE __m256 divisor8(const int* cy, int cx) {
  return _mm256_setr_ps(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3]),
                        float(cx * cy[4]), float(cx * cy[5]), float(cx * cy[6]), float(cx * cy[7]));
}

TAVRO_ROWSUMS_W256_INLINE __m256 column8(const float* const* c, int i) {
  return _mm256_setr_ps(c[0][i], c[1][i], c[2][i], c[3][i], c[4][i], c[5][i], c[6][i], c[7][i]);
}

// One column of the eight rows where the window may be cut.
TAVRO_ROWSUMS_W256_INLINE void oneColumn8(const float* const* c, float* const* o, const int* cy, int w, int cl, int cr,
                                          int rx, int x, __m256& sum) {
  const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
  if (x - rx - 1 >= cl) sum = _mm256_sub_ps(sum, column8(c, x - rx - 1));
  if (x + rx < cr) sum = _mm256_add_ps(sum, column8(c, x + rx));
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, _mm256_div_ps(sum, divisor8(cy, cx)));
  for (int j = 0; j < 8; ++j) o[j][x] = lanes[j];
}

TAVRO_ROWSUMS_W256 void eightRowsW256(const float* const* c, float* const* o, const int* cy, int w, int left,
                                      int right, int cl, int cr, int rx, const float* first) {
  __m256 sum = _mm256_loadu_ps(first);
  const int xa = std::max({left, cl + rx + 1, rx});
  const int xb = std::min({right, cr - rx, w - rx});
  int x = left;
  for (; x < std::min(xa, right); ++x) oneColumn8(c, o, cy, w, cl, cr, rx, x, sum);
  const __m256 d = divisor8(cy, 2 * rx + 1);
  for (; x + 8 <= xb; x += 8) {
    __m256 l[8], e[8];
    for (int j = 0; j < 8; ++j) l[j] = _mm256_loadu_ps(c[j] + x - rx - 1), e[j] = _mm256_loadu_ps(c[j] + x + rx);
    transpose8(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    transpose8(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    __m256 m[8];
    for (int i = 0; i < 8; ++i) {
      sum = _mm256_add_ps(_mm256_sub_ps(sum, l[i]), e[i]);
      m[i] = _mm256_div_ps(sum, d);
    }
    transpose8(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
    for (int j = 0; j < 8; ++j) _mm256_storeu_ps(o[j] + x, m[j]);
  }
  for (; x < right; ++x) oneColumn8(c, o, cy, w, cl, cr, rx, x, sum);
}

}  // namespace

void setRowSumsSse(bool on) { g_sse.store(on); }
bool rowSumsSse() { return g_sse.load(std::memory_order_relaxed); }

namespace {

// Rows j0 .. j0 + k of the group, k at most four.
void fewRows(const float* colRows, float* outRows, int w, int j0, int k, int yFirst, int left, int right, int cl,
             int cr, int rx, int ry, int h) {
  const float* c[4];
  float* o[4];
  int cy[4];
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + size_t(j0 + j) * size_t(w);
    o[j] = outRows + size_t(j0 + j) * size_t(w);
    const int y = yFirst + j0 + j;
    cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  }
  float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int j = 0; j < k; ++j)
    for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) sum[j] += c[j][x];
  if (k == 4 && g_sse.load(std::memory_order_relaxed)) {
    fourRowsSse(c, o, cy, w, left, right, cl, cr, rx, _mm_loadu_ps(sum));
    return;
  }
  if (k == 4) {
    float s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
    for (int x = left; x < right; ++x) {
      const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
      if (x - rx - 1 >= cl) {
        const int i = x - rx - 1;
        s0 -= c[0][i], s1 -= c[1][i], s2 -= c[2][i], s3 -= c[3][i];
      }
      if (x + rx < cr) {
        const int i = x + rx;
        s0 += c[0][i], s1 += c[1][i], s2 += c[2][i], s3 += c[3][i];
      }
      o[0][x] = s0 / float(cx * cy[0]);
      o[1][x] = s1 / float(cx * cy[1]);
      o[2][x] = s2 / float(cx * cy[2]);
      o[3][x] = s3 / float(cx * cy[3]);
    }
    return;
  }
  for (int x = left; x < right; ++x) {
    const bool leaving = x - rx - 1 >= cl, entering = x + rx < cr;
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    for (int j = 0; j < k; ++j) {
      if (leaving) sum[j] -= c[j][x - rx - 1];
      if (entering) sum[j] += c[j][x + rx];
      o[j][x] = sum[j] / float(cx * cy[j]);
    }
  }
}

}  // namespace

void runningRowSums(const float* colRows, float* outRows, int w, int k, int yFirst, int left, int right, int cl, int cr,
                    int rx, int ry, int h) {
  int j0 = 0;
  // Eight rows in the wide lanes, the rest four at a time.
  if (k >= 8 && g_sse.load(std::memory_order_relaxed) && DataStorage::Simd::laneBits() >= 256) {
    for (; j0 + 8 <= k; j0 += 8) {
      const float* c[8];
      float* o[8];
      int cy[8];
      float sum[8];
      for (int j = 0; j < 8; ++j) {
        c[j] = colRows + size_t(j0 + j) * size_t(w);
        o[j] = outRows + size_t(j0 + j) * size_t(w);
        const int y = yFirst + j0 + j;
        cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
        sum[j] = 0.0f;
        for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) sum[j] += c[j][x];
      }
      eightRowsW256(c, o, cy, w, left, right, cl, cr, rx, sum);
    }
  }
  for (; j0 < k; j0 += 4)
    fewRows(colRows, outRows, w, j0, std::min(4, k - j0), yFirst, left, right, cl, cr, rx, ry, h);
}

namespace {

// The column steps a lane width at a time. Every lane does the scalar
// step's operations in its order (product, less, plus, each rounded), so
// the width changes the speed, never a bit.
#define TAVRO_ROWSUMS_W512 __attribute__((target("avx512f")))

// x advanced past the columns done; the rest is left to the scalar step.
int columnStepSse(float* out, const float* prev, const float* la, const float* lb, const float* ea, const float* eb,
                  int x, int x1) {
  if (la && ea) {
    if (lb && eb) {
      for (; x + 4 <= x1; x += 4) {
        const __m128 l = _mm_mul_ps(_mm_loadu_ps(la + x), _mm_loadu_ps(lb + x));
        const __m128 e = _mm_mul_ps(_mm_loadu_ps(ea + x), _mm_loadu_ps(eb + x));
        _mm_storeu_ps(out + x, _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(prev + x), l), e));
      }
    } else if (!lb && !eb) {
      for (; x + 4 <= x1; x += 4)
        _mm_storeu_ps(out + x, _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(la + x)),
                                          _mm_loadu_ps(ea + x)));
    }
  } else if (la) {
    if (lb) {
      for (; x + 4 <= x1; x += 4)
        _mm_storeu_ps(out + x,
                      _mm_sub_ps(_mm_loadu_ps(prev + x), _mm_mul_ps(_mm_loadu_ps(la + x), _mm_loadu_ps(lb + x))));
    } else {
      for (; x + 4 <= x1; x += 4) _mm_storeu_ps(out + x, _mm_sub_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(la + x)));
    }
  } else if (ea) {
    if (eb) {
      for (; x + 4 <= x1; x += 4)
        _mm_storeu_ps(out + x,
                      _mm_add_ps(_mm_loadu_ps(prev + x), _mm_mul_ps(_mm_loadu_ps(ea + x), _mm_loadu_ps(eb + x))));
    } else {
      for (; x + 4 <= x1; x += 4) _mm_storeu_ps(out + x, _mm_add_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(ea + x)));
    }
  }
  return x;
}

TAVRO_ROWSUMS_W256 int columnStepW256(float* out, const float* prev, const float* la, const float* lb,
                                      const float* ea, const float* eb, int x, int x1) {
  if (la && ea) {
    if (lb && eb) {
      for (; x + 8 <= x1; x += 8) {
        const __m256 l = _mm256_mul_ps(_mm256_loadu_ps(la + x), _mm256_loadu_ps(lb + x));
        const __m256 e = _mm256_mul_ps(_mm256_loadu_ps(ea + x), _mm256_loadu_ps(eb + x));
        _mm256_storeu_ps(out + x, _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(prev + x), l), e));
      }
    } else if (!lb && !eb) {
      for (; x + 8 <= x1; x += 8)
        _mm256_storeu_ps(out + x, _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(prev + x), _mm256_loadu_ps(la + x)),
                                                _mm256_loadu_ps(ea + x)));
    }
  } else if (la) {
    if (lb) {
      for (; x + 8 <= x1; x += 8)
        _mm256_storeu_ps(out + x, _mm256_sub_ps(_mm256_loadu_ps(prev + x),
                                                _mm256_mul_ps(_mm256_loadu_ps(la + x), _mm256_loadu_ps(lb + x))));
    } else {
      for (; x + 8 <= x1; x += 8)
        _mm256_storeu_ps(out + x, _mm256_sub_ps(_mm256_loadu_ps(prev + x), _mm256_loadu_ps(la + x)));
    }
  } else if (ea) {
    if (eb) {
      for (; x + 8 <= x1; x += 8)
        _mm256_storeu_ps(out + x, _mm256_add_ps(_mm256_loadu_ps(prev + x),
                                                _mm256_mul_ps(_mm256_loadu_ps(ea + x), _mm256_loadu_ps(eb + x))));
    } else {
      for (; x + 8 <= x1; x += 8)
        _mm256_storeu_ps(out + x, _mm256_add_ps(_mm256_loadu_ps(prev + x), _mm256_loadu_ps(ea + x)));
    }
  }
  return x;
}

TAVRO_ROWSUMS_W512 int columnStepW512(float* out, const float* prev, const float* la, const float* lb,
                                      const float* ea, const float* eb, int x, int x1) {
  if (la && ea) {
    if (lb && eb) {
      for (; x + 16 <= x1; x += 16) {
        const __m512 l = _mm512_mul_ps(_mm512_loadu_ps(la + x), _mm512_loadu_ps(lb + x));
        const __m512 e = _mm512_mul_ps(_mm512_loadu_ps(ea + x), _mm512_loadu_ps(eb + x));
        _mm512_storeu_ps(out + x, _mm512_add_ps(_mm512_sub_ps(_mm512_loadu_ps(prev + x), l), e));
      }
    } else if (!lb && !eb) {
      for (; x + 16 <= x1; x += 16)
        _mm512_storeu_ps(out + x, _mm512_add_ps(_mm512_sub_ps(_mm512_loadu_ps(prev + x), _mm512_loadu_ps(la + x)),
                                                _mm512_loadu_ps(ea + x)));
    }
  } else if (la) {
    if (lb) {
      for (; x + 16 <= x1; x += 16)
        _mm512_storeu_ps(out + x, _mm512_sub_ps(_mm512_loadu_ps(prev + x),
                                                _mm512_mul_ps(_mm512_loadu_ps(la + x), _mm512_loadu_ps(lb + x))));
    } else {
      for (; x + 16 <= x1; x += 16)
        _mm512_storeu_ps(out + x, _mm512_sub_ps(_mm512_loadu_ps(prev + x), _mm512_loadu_ps(la + x)));
    }
  } else if (ea) {
    if (eb) {
      for (; x + 16 <= x1; x += 16)
        _mm512_storeu_ps(out + x, _mm512_add_ps(_mm512_loadu_ps(prev + x),
                                                _mm512_mul_ps(_mm512_loadu_ps(ea + x), _mm512_loadu_ps(eb + x))));
    } else {
      for (; x + 16 <= x1; x += 16)
        _mm512_storeu_ps(out + x, _mm512_add_ps(_mm512_loadu_ps(prev + x), _mm512_loadu_ps(ea + x)));
    }
  }
  return x;
}

// The value a leaving or entering row brings at x: the sample, or the
// product of two rounded as a stored product would be.
inline float rowValue(const float* a, const float* b, int x) { return b ? a[x] * b[x] : a[x]; }

}  // namespace

void nextColumnSumsOfProducts(float* out, const float* prev, const float* la, const float* lb, const float* ea,
                              const float* eb, int x0, int x1) {
  int x = x0;
  if (g_sse.load(std::memory_order_relaxed)) {
    const int bits = DataStorage::Simd::laneBits();
    if (bits >= 512) x = columnStepW512(out, prev, la, lb, ea, eb, x, x1);
    if (bits >= 256) x = columnStepW256(out, prev, la, lb, ea, eb, x, x1);
    x = columnStepSse(out, prev, la, lb, ea, eb, x, x1);
  }
  if (la && ea) {
    for (; x < x1; ++x) {
      const float kept = prev[x] - rowValue(la, lb, x);
      out[x] = kept + rowValue(ea, eb, x);
    }
  } else if (la) {
    for (; x < x1; ++x) out[x] = prev[x] - rowValue(la, lb, x);
  } else if (ea) {
    for (; x < x1; ++x) out[x] = prev[x] + rowValue(ea, eb, x);
  } else if (out != prev) {
    std::copy(prev + x, prev + x1, out + x);
  }
}

void nextColumnSums(float* out, const float* prev, const float* leaving, const float* entering, int x0, int x1) {
  nextColumnSumsOfProducts(out, prev, leaving, nullptr, entering, nullptr, x0, x1);
}

}  // namespace Tavro::Document::Filters::Detail
