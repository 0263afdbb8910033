/*
 * Computes box means and guided-filter coefficients over float rows, in SSE or AVX2 lanes where
 * these are switched on and in scalar loops for the rest. Columns are summed first:
 * nextColumnSums() and its product and guided forms move a vertical window down one row, taking
 * off the leaving row and adding the entering one. The runningRowSums functions then slide a
 * horizontal window along those column sums and divide by the pixel count. guidedCoefficients()
 * turns means into coefficients, and oneValueAcross() tells whether a span is constant. The switch
 * g_sse is the state that calls share.
 */
#include "retouch/RowSums.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "processing/kernels/WideLanes.h"

namespace Tavro::Document::Filters::Detail {

namespace {

// Chooses between the lane forms and the scalar loops; the AVX2 forms hang on it too, despite the
// name. Relaxed loads are enough, because no other data is published through the flag.
std::atomic<bool> g_sse{true};

// Four rows' values at column i, one row per lane.
inline __m128 column(const float* const* c, int i) { return _mm_setr_ps(c[0][i], c[1][i], c[2][i], c[3][i]); }

// _mm_store_ps needs a 16-byte aligned target, hence the aligned array between the vector and the
// four separate rows.
inline void storeColumn(float* const* o, int x, __m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  o[0][x] = lanes[0], o[1][x] = lanes[1], o[2][x] = lanes[2], o[3][x] = lanes[3];
}

// Four columns of four rows where the window is whole: sum goes on, the
// means are stored.
inline void fourColumns(const float* const* c, float* const* o, int x, int rx, __m128 d, __m128& sum) {
  // After the transposes l0 holds column x - rx - 1 of all four rows and e0 holds column x + rx,
  // so one vector step moves four rows on by one column. With rx = 2 and x = 5, columns 2 to 5
  // leave and 7 to 10 enter. Nothing is checked here: the caller must ensure that x - rx - 1 >= cl
  // and x + 3 + rx < cr.
  __m128 l0 = _mm_loadu_ps(c[0] + x - rx - 1), l1 = _mm_loadu_ps(c[1] + x - rx - 1);
  __m128 l2 = _mm_loadu_ps(c[2] + x - rx - 1), l3 = _mm_loadu_ps(c[3] + x - rx - 1);
  _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
  __m128 e0 = _mm_loadu_ps(c[0] + x + rx), e1 = _mm_loadu_ps(c[1] + x + rx);
  __m128 e2 = _mm_loadu_ps(c[2] + x + rx), e3 = _mm_loadu_ps(c[3] + x + rx);
  _MM_TRANSPOSE4_PS(e0, e1, e2, e3);
  // Each sum builds on the one before, so these steps cannot be merged or reordered. Taking off
  // the leaving column before adding the entering one matches the scalar loop, and with it the
  // rounding.
  sum = _mm_add_ps(_mm_sub_ps(sum, l0), e0);
  __m128 m0 = _mm_div_ps(sum, d);
  sum = _mm_add_ps(_mm_sub_ps(sum, l1), e1);
  __m128 m1 = _mm_div_ps(sum, d);
  sum = _mm_add_ps(_mm_sub_ps(sum, l2), e2);
  __m128 m2 = _mm_div_ps(sum, d);
  sum = _mm_add_ps(_mm_sub_ps(sum, l3), e3);
  __m128 m3 = _mm_div_ps(sum, d);
  // Until here m0 is one column across four rows; the transpose turns it into four neighbouring
  // means of one row, ready for a single store.
  _MM_TRANSPOSE4_PS(m0, m1, m2, m3);
  _mm_storeu_ps(o[0] + x, m0), _mm_storeu_ps(o[1] + x, m1);
  _mm_storeu_ps(o[2] + x, m2), _mm_storeu_ps(o[3] + x, m3);
}

// Four full rows: each lane holds one row's running sum, so every row keeps
// the scalar order of additions. Where the window is whole on both sides,
// four columns at a time are transposed in and out of the lanes.
__m128 fourRowsSse(const float* const* c, float* const* o, const int* cy, int w, int left, int right, int cl, int cr,
                   int rx, __m128 sum) {
  // Near the top and bottom of the image the rows have different window heights cy, so each lane
  // needs a divisor of its own.
  auto divisor = [&](int cx) {
    return _mm_setr_ps(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3]));
  };
  auto one = [&](int x) {
    // cx is the window width cut at the image edges: with w = 10 and rx = 2 it is 3 at x = 0, 5 at
    // x = 5 and 3 at x = 9. It depends on w, while cl and cr bound the columns that are read. A
    // window column inside the image but outside cl..cr would therefore count in the divisor and
    // add nothing to the sum.
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    if (x - rx - 1 >= cl) sum = _mm_sub_ps(sum, column(c, x - rx - 1));
    if (x + rx < cr) sum = _mm_add_ps(sum, column(c, x + rx));
    storeColumn(o, x, _mm_div_ps(sum, divisor(cx)));
  };
  // From xa on a column leaves at each step and the left edge no longer cuts the window; before xb
  // a column enters at each step and the right edge does not cut it. With left = cl = 0, right =
  // cr = w = 100 and rx = 2, xa is 3 and xb is 98. The block loop then does columns 3 to 94, and
  // one() does 0 to 2 and 95 to 99.
  const int xa = std::max({left, cl + rx + 1, rx});
  const int xb = std::min({right, cr - rx, w - rx});
  int x = left;
  for (; x < std::min(xa, right); ++x) one(x);
  const __m128 d = divisor(2 * rx + 1);
  for (; x + 4 <= xb; x += 4) fourColumns(c, o, x, rx, d, sum);
  for (; x < right; ++x) one(x);
  return sum;
}

}  // namespace

void setRowSumsSse(bool on) { g_sse.store(on); }
bool rowSumsSse() { return g_sse.load(std::memory_order_relaxed); }

namespace {

// The running sums of k rows, each lane or variable one row's, over columns
// x0..x1 of a span that starts at left: at x0 == left the sums start over
// the window left of it, else they go on from sums[].
void startSums(const float* const* c, int k, int left, int x0, int cl, int cr, int rx, float* sums) {
  // The start sum lacks the last column of the first window, because the step at left adds it:
  // with left = 10 and rx = 2, columns 8 to 11 are summed here and the step adds 12. cl must be at
  // least left - rx, so that no column leaves at that first step.
  if (x0 != left) return;
  for (int j = 0; j < k; ++j) {
    sums[j] = 0.0f;
    for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) sums[j] += c[j][x];
  }
}

// At most kSumRows rows.
void fewRows(const float* const* c, float* const* o, const int* cy, int k, int w, int left, int x0, int x1, int cl,
             int cr, int rx, float* sums) {
  startSums(c, k, left, x0, cl, cr, rx, sums);
  // Four rows have forms of their own; other counts take the general loop at the end. Whichever
  // form runs, sums[] holds the state after column x1 - 1 on return, which is what the next piece
  // goes on from.
  if (k == 4 && g_sse.load(std::memory_order_relaxed)) {
    _mm_storeu_ps(sums, fourRowsSse(c, o, cy, w, x0, x1, cl, cr, rx, _mm_loadu_ps(sums)));
    return;
  }
  if (k == 4) {
    // The sums live in locals during the loop, because the compiler would otherwise have to assume
    // that a store through o could change sums[].
    float s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];
    for (int x = x0; x < x1; ++x) {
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
    sums[0] = s0, sums[1] = s1, sums[2] = s2, sums[3] = s3;
    return;
  }
  for (int x = x0; x < x1; ++x) {
    // Both tests are the same for all rows at this x, so they are made once, outside the loop over
    // the rows.
    const bool leaving = x - rx - 1 >= cl, entering = x + rx < cr;
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    for (int j = 0; j < k; ++j) {
      if (leaving) sums[j] -= c[j][x - rx - 1];
      if (entering) sums[j] += c[j][x + rx];
      o[j][x] = sums[j] / float(cx * cy[j]);
    }
  }
}

// yFirst is the image row that belongs to the first row of colRows. cy counts the window rows
// inside the image: with h = 100 and ry = 3 it is 4 at y = 0, 7 at y = 50 and 4 at y = 99.
void rowPointers(const float* colRows, std::size_t colStride, float* outRows, std::size_t outStride, int k,
                 int yFirst, int ry, int h, const float** c, float** o, int* cy) {
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + std::size_t(j) * colStride;
    o[j] = outRows + std::size_t(j) * outStride;
    const int y = yFirst + j;
    cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  }
}

}  // namespace

// Does the work of two runningRowSumsPiece() calls with the four-column blocks of A and B taken in
// turn. The two chains of sums do not depend on each other, so the processor can overlap them.
// Geometry and strides are shared, so both sets must describe the same rows and columns.
void runningRowSumsPiecePair(const float* colRowsA, const float* colRowsB, std::size_t colStride, float* outRowsA,
                             float* outRowsB, std::size_t outStride, int w, int k, int yFirst, int left, int x0,
                             int x1, int cl, int cr, int rx, int ry, int h, float* sumsA, float* sumsB) {
  if (k != 4 || !g_sse.load(std::memory_order_relaxed)) {
    runningRowSumsPiece(colRowsA, colStride, outRowsA, outStride, w, k, yFirst, left, x0, x1, cl, cr, rx, ry, h,
                        sumsA);
    runningRowSumsPiece(colRowsB, colStride, outRowsB, outStride, w, k, yFirst, left, x0, x1, cl, cr, rx, ry, h,
                        sumsB);
    return;
  }
  const float *a[kSumRows], *b[kSumRows];
  float *oa[kSumRows], *ob[kSumRows];
  int cy[kSumRows];
  rowPointers(colRowsA, colStride, outRowsA, outStride, k, yFirst, ry, h, a, oa, cy);
  // cy is filled a second time with the same values, since it depends on yFirst, ry and h and not
  // on the set.
  rowPointers(colRowsB, colStride, outRowsB, outStride, k, yFirst, ry, h, b, ob, cy);
  startSums(a, k, left, x0, cl, cr, rx, sumsA);
  startSums(b, k, left, x0, cl, cr, rx, sumsB);
  // The columns where a window is cut go as in the four-row form, each set
  // on its own; those between, both sets in turn, four columns at a time.
  const int xa = std::min(std::max({x0, cl + rx + 1, rx}), x1);
  // xa is held to x1, so a piece that ends before the windows are whole is finished by the first
  // two fourRowsSse() calls, and the loop and the last calls find no columns left.
  const int xb = std::min({x1, cr - rx, w - rx});
  __m128 sumA = fourRowsSse(a, oa, cy, w, x0, xa, cl, cr, rx, _mm_loadu_ps(sumsA));
  __m128 sumB = fourRowsSse(b, ob, cy, w, x0, xa, cl, cr, rx, _mm_loadu_ps(sumsB));
  const int cx = 2 * rx + 1;
  const __m128 d = _mm_setr_ps(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3]));
  int x = xa;
  for (; x + 4 <= xb; x += 4) {
    fourColumns(a, oa, x, rx, d, sumA);
    fourColumns(b, ob, x, rx, d, sumB);
  }
  // Fewer than four whole windows remain by now, so these calls go column by column. The sums they
  // return go back to the caller for the next piece.
  _mm_storeu_ps(sumsA, fourRowsSse(a, oa, cy, w, x, x1, cl, cr, rx, sumA));
  _mm_storeu_ps(sumsB, fourRowsSse(b, ob, cy, w, x, x1, cl, cr, rx, sumB));
}

// A span may be done in several pieces from left to right. The piece with x0 == left starts
// sums[]; a later one must begin at the x1 of the piece before it and get the same sums[]. k must
// not exceed kSumRows, the size of the arrays here. outRows must not overlap colRows: column x is
// read again when it leaves at x + rx + 1, after the mean at x has been written.
void runningRowSumsPiece(const float* colRows, std::size_t colStride, float* outRows, std::size_t outStride, int w,
                         int k, int yFirst, int left, int x0, int x1, int cl, int cr, int rx, int ry, int h,
                         float* sums) {
  const float* c[kSumRows];
  float* o[kSumRows];
  int cy[kSumRows];
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + std::size_t(j) * colStride;
    o[j] = outRows + std::size_t(j) * outStride;
    const int y = yFirst + j;
    cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  }
  fewRows(c, o, cy, k, w, left, x0, x1, cl, cr, rx, sums);
}

void runningRowSums(const float* colRows, float* outRows, int w, int k, int yFirst, int left, int right, int cl, int cr,
                    int rx, int ry, int h) {
  // These can stay uninitialised: the span is one piece with x0 == left, so startSums() fills the
  // first k of them before they are read.
  float sums[kSumRows];
  runningRowSumsPiece(colRows, std::size_t(w), outRows, std::size_t(w), w, k, yFirst, left, left, right, cl, cr, rx,
                      ry, h, sums);
}

namespace {

// The column steps a lane width at a time. Every lane does the scalar
// step's operations in its order (product, less, plus, each rounded), so
// the width changes the speed, never a bit.
#define TAVRO_ROWSUMS_W256 __attribute__((target("avx2")))

// x advanced past the columns done; the rest is left to the scalar step.
int columnStepSse(float* out, const float* prev, const float* la, const float* lb, const float* ea, const float* eb,
                  int x, int x1) {
  // la and ea are the leaving and entering rows, lb and eb their optional second factors. A null
  // row means that nothing leaves or nothing enters. With both rows present but just one factor,
  // no branch fits and x comes back unchanged, which leaves the whole span to the scalar loop.
  if (la && ea) {
    if (lb && eb) {
      // Blocks are taken while four columns fit: from x = 3 to x1 = 13 the loop does 3 to 10 and
      // returns 11, leaving 11 and 12.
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
  // The target attribute allows AVX2 instructions in this function alone, so the caller must check
  // laneBits() before calling it. What it leaves goes to the SSE form and then to the scalar loop:
  // of columns 0 to 12 it does 0 to 7, SSE does 8 to 11 and the scalar loop does 12.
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

// The value a leaving or entering row brings at x: the sample, or the
// product of two rounded as a stored product would be.
inline float rowValue(const float* a, const float* b, int x) { return b ? a[x] * b[x] : a[x]; }

}  // namespace

// out may be the same row as prev, because each form reads a column of prev before writing that
// column and does not return to it. A shifted overlap would break this, as a block could overwrite
// columns still to be read.
void nextColumnSumsOfProducts(float* out, const float* prev, const float* la, const float* lb, const float* ea,
                              const float* eb, int x0, int x1) {
  int x = x0;
  if (g_sse.load(std::memory_order_relaxed)) {
    if (DataStorage::Simd::laneBits() >= 256) x = columnStepW256(out, prev, la, lb, ea, eb, x, x1);
    x = columnStepSse(out, prev, la, lb, ea, eb, x, x1);
  }
  if (la && ea) {
    for (; x < x1; ++x) {
      // The order matters in float. With prev = 1e8, a leaving value of 1e8 and an entering value
      // of 1, this gives 1; adding the difference 1 - 1e8 to prev would give 0, since that
      // difference rounds to -1e8.
      const float kept = prev[x] - rowValue(la, lb, x);
      out[x] = kept + rowValue(ea, eb, x);
    }
  } else if (la) {
    for (; x < x1; ++x) out[x] = prev[x] - rowValue(la, lb, x);
  } else if (ea) {
    for (; x < x1; ++x) out[x] = prev[x] + rowValue(ea, eb, x);
  } else if (out != prev) {
    // With no row leaving or entering the sums carry over unchanged. The lane forms do nothing in
    // this case, so x is still x0; in place there is nothing to copy.
    std::copy(prev + x, prev + x1, out + x);
  }
}

void nextColumnSums(float* out, const float* prev, const float* leaving, const float* entering, int x0, int x1) {
  nextColumnSumsOfProducts(out, prev, leaving, nullptr, entering, nullptr, x0, x1);
}

namespace {

// x advanced past the columns done, eight at a time, every quantity in
// turn with the scalar step's operations in its order.
TAVRO_ROWSUMS_W256 int guidedStepW256(float* const* out, const float* const* prev, const float* gl,
                                      const float* const* pl, const float* ge, const float* const* pe, int nc, int x,
                                      int x1) {
  // No lambda here: it would not take the function's target.
  if (gl && ge) {
    // The planes lie in a fixed order: 0 sums the guide, 1 its square, 2 + 2c the input channel c
    // and 3 + 2c the guide times that channel. With nc = 3 there are eight, and channel 2 has
    // planes 6 and 7. The guide is loaded once per block and used for all of them.
    for (; x + 8 <= x1; x += 8) {
      const __m256 il = _mm256_loadu_ps(gl + x), ie = _mm256_loadu_ps(ge + x);
      _mm256_storeu_ps(out[0] + x, _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(prev[0] + x), il), ie));
      _mm256_storeu_ps(out[1] + x, _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(prev[1] + x), _mm256_mul_ps(il, il)),
                                                 _mm256_mul_ps(ie, ie)));
      for (int c = 0; c < nc; ++c) {
        const __m256 l = _mm256_loadu_ps(pl[c] + x), e = _mm256_loadu_ps(pe[c] + x);
        float* o = out[2 + 2 * c];
        const float* p = prev[2 + 2 * c];
        _mm256_storeu_ps(o + x, _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(p + x), l), e));
        _mm256_storeu_ps(out[3 + 2 * c] + x,
                         _mm256_add_ps(_mm256_sub_ps(_mm256_loadu_ps(prev[3 + 2 * c] + x), _mm256_mul_ps(il, l)),
                                       _mm256_mul_ps(ie, e)));
      }
    }
  } else if (gl) {
    // With no entering row pe is not looked at, so it may be null together with ge; the branch for
    // a missing leaving row treats pl likewise.
    for (; x + 8 <= x1; x += 8) {
      const __m256 il = _mm256_loadu_ps(gl + x);
      _mm256_storeu_ps(out[0] + x, _mm256_sub_ps(_mm256_loadu_ps(prev[0] + x), il));
      _mm256_storeu_ps(out[1] + x, _mm256_sub_ps(_mm256_loadu_ps(prev[1] + x), _mm256_mul_ps(il, il)));
      for (int c = 0; c < nc; ++c) {
        const __m256 l = _mm256_loadu_ps(pl[c] + x);
        _mm256_storeu_ps(out[2 + 2 * c] + x, _mm256_sub_ps(_mm256_loadu_ps(prev[2 + 2 * c] + x), l));
        _mm256_storeu_ps(out[3 + 2 * c] + x,
                         _mm256_sub_ps(_mm256_loadu_ps(prev[3 + 2 * c] + x), _mm256_mul_ps(il, l)));
      }
    }
  } else if (ge) {
    for (; x + 8 <= x1; x += 8) {
      const __m256 ie = _mm256_loadu_ps(ge + x);
      _mm256_storeu_ps(out[0] + x, _mm256_add_ps(_mm256_loadu_ps(prev[0] + x), ie));
      _mm256_storeu_ps(out[1] + x, _mm256_add_ps(_mm256_loadu_ps(prev[1] + x), _mm256_mul_ps(ie, ie)));
      for (int c = 0; c < nc; ++c) {
        const __m256 e = _mm256_loadu_ps(pe[c] + x);
        _mm256_storeu_ps(out[2 + 2 * c] + x, _mm256_add_ps(_mm256_loadu_ps(prev[2 + 2 * c] + x), e));
        _mm256_storeu_ps(out[3 + 2 * c] + x,
                         _mm256_add_ps(_mm256_loadu_ps(prev[3 + 2 * c] + x), _mm256_mul_ps(ie, e)));
      }
    }
  }
  return x;
}

}  // namespace

void nextGuidedColumnSums(float* const* out, const float* const* prev, const float* gl, const float* const* pl,
                          const float* ge, const float* const* pe, int nc, int x0, int x1) {
  // The wide step advances all planes together, so a single x tells where the remaining work
  // starts for each of them.
  int x = x0;
  if (g_sse.load(std::memory_order_relaxed) && DataStorage::Simd::laneBits() >= 256)
    x = guidedStepW256(out, prev, gl, pl, ge, pe, nc, x, x1);
  if (x >= x1) return;
  // The rest, or all in the narrower forms, a quantity at a time.
  nextColumnSumsOfProducts(out[0], prev[0], gl, nullptr, ge, nullptr, x, x1);
  nextColumnSumsOfProducts(out[1], prev[1], gl, gl, ge, ge, x, x1);
  for (int c = 0; c < nc; ++c) {
    // pl is indexed only if gl is there, and pe only if ge is. The null also has to reach the
    // callee: a channel row passed without its guide row would be taken off or added in this plane
    // but not in the product plane.
    nextColumnSumsOfProducts(out[2 + 2 * c], prev[2 + 2 * c], gl ? pl[c] : nullptr, nullptr, ge ? pe[c] : nullptr,
                             nullptr, x, x1);
    nextColumnSumsOfProducts(out[3 + 2 * c], prev[3 + 2 * c], gl, gl ? pl[c] : nullptr, ge, ge ? pe[c] : nullptr, x,
                             x1);
  }
}

namespace {

// Blocks of lanes compared as integers, so a value matches only its own
// bits; the first block with a difference ends the search.
int sameBitsSse(const float* v, int x, int x1, bool* differs) {
  int bits;
  std::memcpy(&bits, v + x, sizeof bits);
  // Comparing bits differs from comparing floats: 0.0f and -0.0f count as different, while a NaN
  // matches a NaN with the same bits.
  const __m128i ref = _mm_set1_epi32(bits);
  auto eq = [&](int at) { return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + at)), ref); };
  for (; x + 16 <= x1; x += 16) {
    // The four comparisons are joined so that sixteen values cost one test; the mask has one bit
    // per byte, and 0xffff means that all four lanes matched in all of them.
    const __m128i all = _mm_and_si128(_mm_and_si128(eq(x), eq(x + 4)), _mm_and_si128(eq(x + 8), eq(x + 12)));
    if (_mm_movemask_epi8(all) != 0xffff) {
      *differs = true;
      return x;
    }
  }
  for (; x + 4 <= x1; x += 4)
    if (_mm_movemask_epi8(eq(x)) != 0xffff) {
      *differs = true;
      return x;
    }
  return x;
}

TAVRO_ROWSUMS_W256 int sameBitsW256(const float* v, int x, int x1, bool* differs) {
  int ref;
  std::memcpy(&ref, v + x, sizeof ref);
  const __m256i r = _mm256_set1_epi32(ref);
  // No lambda here: it would not take the function's target.
  for (; x + 32 <= x1; x += 32) {
    const __m256i* p = reinterpret_cast<const __m256i*>(v + x);
    const __m256i e0 = _mm256_cmpeq_epi32(_mm256_loadu_si256(p), r);
    const __m256i e1 = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 1), r);
    const __m256i e2 = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 2), r);
    const __m256i e3 = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 3), r);
    const __m256i all = _mm256_and_si256(_mm256_and_si256(e0, e1), _mm256_and_si256(e2, e3));
    // The mask has 32 bits here, one per byte, so a full match reads as -1 in an int.
    if (_mm256_movemask_epi8(all) != -1) {
      *differs = true;
      return x;
    }
  }
  return x;
}

// max(0, v) in the lanes is written with 0 first, so it picks as
// std::max(v, 0) does (NaN, -0); every width does the same operations.
int coefficientsSse(const float* mI, const float* mII, const float* mp, const float* mIp, float* ar, float* br,
                    int x, int x1, float eps) {
  const __m128 zero = _mm_setzero_ps(), e = _mm_set1_ps(eps);
  for (; x + 4 <= x1; x += 4) {
    const __m128 i = _mm_loadu_ps(mI + x), p = _mm_loadu_ps(mp + x);
    // Rounding can push the mean of squares slightly below the squared mean, so the variance is
    // held at 0 before eps is added.
    const __m128 var = _mm_add_ps(_mm_max_ps(zero, _mm_sub_ps(_mm_loadu_ps(mII + x), _mm_mul_ps(i, i))), e);
    const __m128 av = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(mIp + x), _mm_mul_ps(p, i)), var);
    _mm_storeu_ps(ar + x, av);
    _mm_storeu_ps(br + x, _mm_sub_ps(p, _mm_mul_ps(av, i)));
  }
  return x;
}

TAVRO_ROWSUMS_W256 int coefficientsW256(const float* mI, const float* mII, const float* mp, const float* mIp,
                                        float* ar, float* br, int x, int x1, float eps) {
  const __m256 zero = _mm256_setzero_ps(), e = _mm256_set1_ps(eps);
  for (; x + 8 <= x1; x += 8) {
    const __m256 i = _mm256_loadu_ps(mI + x), p = _mm256_loadu_ps(mp + x);
    const __m256 var =
        _mm256_add_ps(_mm256_max_ps(zero, _mm256_sub_ps(_mm256_loadu_ps(mII + x), _mm256_mul_ps(i, i))), e);
    const __m256 av = _mm256_div_ps(_mm256_sub_ps(_mm256_loadu_ps(mIp + x), _mm256_mul_ps(p, i)), var);
    _mm256_storeu_ps(ar + x, av);
    _mm256_storeu_ps(br + x, _mm256_sub_ps(p, _mm256_mul_ps(av, i)));
  }
  return x;
}

}  // namespace

// Fits output = ar * guide + br from the window means of guide, squared guide, input and their
// product. With mI = 0.5, mII = 0.26, mp = 0.4, mIp = 0.21 and eps = 0.01, the variance term is
// 0.01 + 0.01 = 0.02, ar is 0.01 / 0.02 = 0.5 and br is 0.4 - 0.25 = 0.15. Over a flat guide ar
// goes to 0 and br to the input mean; eps must be above 0 there, or the division is 0 / 0.
void guidedCoefficients(const float* mI, const float* mII, const float* mp, const float* mIp, float* ar, float* br,
                        int x0, int x1, float eps) {
  int x = x0;
  if (g_sse.load(std::memory_order_relaxed)) {
    if (DataStorage::Simd::laneBits() >= 256) x = coefficientsW256(mI, mII, mp, mIp, ar, br, x, x1, eps);
    x = coefficientsSse(mI, mII, mp, mIp, ar, br, x, x1, eps);
  }
  for (; x < x1; ++x) {
    const float var = std::max(mII[x] - mI[x] * mI[x], 0.0f) + eps;
    const float av = (mIp[x] - mp[x] * mI[x]) / var;
    // ar is stored before mp and mI are read again for br, so ar must not share memory with either
    // of them.
    ar[x] = av;
    br[x] = mp[x] - av * mI[x];
  }
}

bool oneValueAcross(const float* v, int x0, int x1) {
  // An empty span counts as constant, as does a single value.
  if (x1 - x0 <= 1) return true;
  const float* ref = v + x0;
  int x = x0;
  bool differs = false;
  if (g_sse.load(std::memory_order_relaxed)) {
    if (DataStorage::Simd::laneBits() >= 256) x = sameBitsW256(v, x, x1, &differs);
    if (!differs) x = sameBitsSse(v, x, x1, &differs);
    if (differs) return false;
  }
  for (; x < x1; ++x)
    if (std::memcmp(v + x, ref, sizeof(float)) != 0) return false;
  return true;
}

}  // namespace Tavro::Document::Filters::Detail
