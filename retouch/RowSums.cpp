#include "retouch/RowSums.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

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

}  // namespace

void setRowSumsSse(bool on) { g_sse.store(on); }
bool rowSumsSse() { return g_sse.load(std::memory_order_relaxed); }

void runningRowSums(const float* colRows, float* outRows, int w, int k, int yFirst, int left, int right, int cl, int cr,
                    int rx, int ry, int h) {
  const float* c[kSumRows];
  float* o[kSumRows];
  int cy[kSumRows];
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + size_t(j) * size_t(w);
    o[j] = outRows + size_t(j) * size_t(w);
    const int y = yFirst + j;
    cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  }
  float sum[kSumRows] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int j = 0; j < k; ++j)
    for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) sum[j] += c[j][x];
  if (k == kSumRows && g_sse.load(std::memory_order_relaxed)) {
    fourRowsSse(c, o, cy, w, left, right, cl, cr, rx, _mm_loadu_ps(sum));
    return;
  }
  if (k == kSumRows) {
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

void nextColumnSums(float* out, const float* prev, const float* leaving, const float* entering, int x0, int x1) {
  int x = x0;
  if (g_sse.load(std::memory_order_relaxed)) {
    if (leaving && entering) {
      for (; x + 4 <= x1; x += 4)
        _mm_storeu_ps(out + x, _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(leaving + x)),
                                          _mm_loadu_ps(entering + x)));
    } else if (leaving) {
      for (; x + 4 <= x1; x += 4) _mm_storeu_ps(out + x, _mm_sub_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(leaving + x)));
    } else if (entering) {
      for (; x + 4 <= x1; x += 4)
        _mm_storeu_ps(out + x, _mm_add_ps(_mm_loadu_ps(prev + x), _mm_loadu_ps(entering + x)));
    }
  }
  if (leaving && entering) {
    for (; x < x1; ++x) {
      const float kept = prev[x] - leaving[x];
      out[x] = kept + entering[x];
    }
  } else if (leaving) {
    for (; x < x1; ++x) out[x] = prev[x] - leaving[x];
  } else if (entering) {
    for (; x < x1; ++x) out[x] = prev[x] + entering[x];
  } else if (out != prev) {
    std::copy(prev + x, prev + x1, out + x);
  }
}

}  // namespace Tavro::Document::Filters::Detail
