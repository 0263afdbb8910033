#include "retouch/kernels/RowSums.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/VectorLanes.h"

namespace Tavro::Document::Filters::Detail {

namespace {

namespace Simd = DataStorage::Simd;
using DataStorage::BandFlow;
using F4 = Simd::Floats<4>;

// Four rows in the lanes of one vector: a 128-bit kernel at every width.
const Simd::LaneKernelOf<128> kFourRows("row sums: four rows");
// The column steps: 512-bit ones were slower, the steps waiting on memory.
const Simd::LaneKernelOf<256> kColumnStep("row sums: column step");
const Simd::LaneKernelOf<256> kGuidedStep("row sums: guided column step");
const Simd::LaneKernelOf<256> kSameBits("row sums: one value across");
const Simd::LaneKernelOf<256> kCoefficients("row sums: guided coefficients");

// Four rows' values at column i, one row per lane.
inline F4 column(const float* const* c, int i) {
  return F4::set(c[0][i], c[1][i], c[2][i], c[3][i]);
}

inline void storeColumn(float* const* o, int x, F4 v) {
  float lanes[4];
  v.store(lanes);
  o[0][x] = lanes[0], o[1][x] = lanes[1], o[2][x] = lanes[2], o[3][x] = lanes[3];
}

// Four columns of four rows where the window is whole: sum goes on, the
// means are stored.
inline void fourColumns(const float* const* c, float* const* o, int x, int rx, F4 d, F4& sum) {
  F4 l0 = F4::load(c[0] + x - rx - 1), l1 = F4::load(c[1] + x - rx - 1);
  F4 l2 = F4::load(c[2] + x - rx - 1), l3 = F4::load(c[3] + x - rx - 1);
  transposeQuads(l0, l1, l2, l3);
  F4 e0 = F4::load(c[0] + x + rx), e1 = F4::load(c[1] + x + rx);
  F4 e2 = F4::load(c[2] + x + rx), e3 = F4::load(c[3] + x + rx);
  transposeQuads(e0, e1, e2, e3);
  sum = sum - l0 + e0;
  F4 m0 = sum / d;
  sum = sum - l1 + e1;
  F4 m1 = sum / d;
  sum = sum - l2 + e2;
  F4 m2 = sum / d;
  sum = sum - l3 + e3;
  F4 m3 = sum / d;
  transposeQuads(m0, m1, m2, m3);
  m0.store(o[0] + x), m1.store(o[1] + x);
  m2.store(o[2] + x), m3.store(o[3] + x);
}

// Whether the four-row kernel runs (laneBits() above 0); its record notes it.
bool fourRowsInLanes() {
  const int bits = kFourRows.bits();
  kFourRows.ran(bits);
  return bits > 0;
}

// The flow across of k rows' running sums at column x0 of a piece: at the
// span's first column the sums start over the window left of it, else they
// go on from sums[] as the piece before left them.
BandFlow flowFrom(const BandFlow& across, const float* const* c, int k, int x0, float* sums) {
  BandFlow at = across;
  if (x0 == across.top()) {
    std::fill(sums, sums + k, 0.0f);
    at.columnPart(
        x0,
        [&](int x) {
          for (int j = 0; j < k; ++j) sums[j] += c[j][x];
        },
        [](int, int, int) {});
  }
  at.moveTo(x0);
  return at;
}

constexpr auto kNoRowsToEnter = [](int) {};

// Four rows from at.next() to column to, a column at a time as the flow
// steps: each lane holds one row's running sum, so every row keeps the
// scalar order of additions.
F4 fourRowsTo(const float* const* c, float* const* o, const int* cy, BandFlow& at, int to, F4 sum) {
  at.columnPart(to, kNoRowsToEnter, [&](int x, int leaving, int entering) {
    const int cx = at.span(x);
    if (leaving >= 0) sum = sum - column(c, leaving);
    if (entering >= 0) sum = sum + column(c, entering);
    storeColumn(o, x, sum / F4::set(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3])));
  });
  at.moveTo(to);
  return sum;
}

// The steady columns of the flow across within from .. to, where the
// window is whole on both sides: those four columns at a time take.
std::pair<int, int> steadyColumns(const BandFlow& across, int from, int to) {
  const int xa = std::min(std::max(from, across.steadyFrom()), to);
  return {xa, std::max(xa, std::min(to, across.steadyTo()))};
}

// The divisors of four rows' steady columns.
F4 steadyDivisor(const BandFlow& across, const int* cy) {
  const int cx = 2 * across.radius() + 1;
  return F4::set(float(cx * cy[0]), float(cx * cy[1]), float(cx * cy[2]), float(cx * cy[3]));
}

// Four full rows over the columns at.next() .. x1: the steady columns four
// at a time, transposed in and out of the lanes; the rest one at a time.
F4 fourRows(const float* const* c, float* const* o, const int* cy, BandFlow& at, int x1, F4 sum) {
  const auto [xa, xb] = steadyColumns(at, at.next(), x1);
  sum = fourRowsTo(c, o, cy, at, xa, sum);
  const F4 d = steadyDivisor(at, cy);
  const int rx = at.radius();
  int x = xa;
  for (; x + 4 <= xb; x += 4) fourColumns(c, o, x, rx, d, sum);
  at.moveTo(x);
  return fourRowsTo(c, o, cy, at, x1, sum);
}

// Columns at.next() .. x1 one at a time, step(x, leaving, entering, cx)
// with the cx columns of x's window: the steady ones without the borders'
// cases, so that the sums stay in registers there.
template <class Step>
inline void acrossTo(BandFlow& at, int x1, Step&& step) {
  const auto [xa, xb] = steadyColumns(at, at.next(), x1);
  const auto edge = [&](int x, int leaving, int entering) { step(x, leaving, entering, at.span(x)); };
  at.columnPart(xa, kNoRowsToEnter, edge);
  const int rx = at.radius(), cx = 2 * rx + 1;
  for (int x = xa; x < xb; ++x) step(x, x - rx - 1, x + rx, cx);
  at.moveTo(xb);
  at.columnPart(x1, kNoRowsToEnter, edge);
  at.moveTo(x1);
}

// At most kSumRows rows over columns x0..x1. The flow's steps are inlined,
// so that the sums stay in registers (called through, they cost the scalar
// forms twice the time).
__attribute__((flatten)) void fewRows(const float* const* c, float* const* o, const int* cy, int k, int x0, int x1,
                                      const BandFlow& across, float* sums) {
  BandFlow at = flowFrom(across, c, k, x0, sums);
  if (k == 4 && fourRowsInLanes()) {
    fourRows(c, o, cy, at, x1, F4::load(sums)).store(sums);
    return;
  }
  if (k == 4) {
    float s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];
    acrossTo(at, x1, [&](int x, int leaving, int entering, int cx) {
      if (leaving >= 0) s0 -= c[0][leaving], s1 -= c[1][leaving], s2 -= c[2][leaving], s3 -= c[3][leaving];
      if (entering >= 0) s0 += c[0][entering], s1 += c[1][entering], s2 += c[2][entering], s3 += c[3][entering];
      o[0][x] = s0 / float(cx * cy[0]);
      o[1][x] = s1 / float(cx * cy[1]);
      o[2][x] = s2 / float(cx * cy[2]);
      o[3][x] = s3 / float(cx * cy[3]);
    });
    sums[0] = s0, sums[1] = s1, sums[2] = s2, sums[3] = s3;
    return;
  }
  acrossTo(at, x1, [&](int x, int leaving, int entering, int cx) {
    for (int j = 0; j < k; ++j) {
      if (leaving >= 0) sums[j] -= c[j][leaving];
      if (entering >= 0) sums[j] += c[j][entering];
      o[j][x] = sums[j] / float(cx * cy[j]);
    }
  });
}

// Row j's sums at colRows + j * colStride, its means at outRows + j *
// outStride, and the rows its window counts.
void rowPointers(const float* colRows, std::size_t colStride, float* outRows, std::size_t outStride, int k, int yFirst,
                 const BandFlow& down, const float** c, float** o, int* cy) {
  for (int j = 0; j < k; ++j) {
    c[j] = colRows + std::size_t(j) * colStride;
    o[j] = outRows + std::size_t(j) * outStride;
    cy[j] = down.span(yFirst + j);
  }
}

}  // namespace

__attribute__((flatten)) void runningRowSumsPiecePair(const float* colRowsA, const float* colRowsB,
                                                      std::size_t colStride, float* outRowsA, float* outRowsB,
                                                      std::size_t outStride, int k, int yFirst, int x0, int x1,
                                                      const BandFlow& down, const BandFlow& across, float* sumsA,
                                                      float* sumsB) {
  if (k != 4 || !fourRowsInLanes()) {
    runningRowSumsPiece(colRowsA, colStride, outRowsA, outStride, k, yFirst, x0, x1, down, across, sumsA);
    runningRowSumsPiece(colRowsB, colStride, outRowsB, outStride, k, yFirst, x0, x1, down, across, sumsB);
    return;
  }
  const float *a[kSumRows], *b[kSumRows];
  float *oa[kSumRows], *ob[kSumRows];
  int cy[kSumRows];
  rowPointers(colRowsA, colStride, outRowsA, outStride, k, yFirst, down, a, oa, cy);
  rowPointers(colRowsB, colStride, outRowsB, outStride, k, yFirst, down, b, ob, cy);
  BandFlow atA = flowFrom(across, a, k, x0, sumsA);
  BandFlow atB = flowFrom(across, b, k, x0, sumsB);
  // The columns where a window is cut go as in the four-row form, each set
  // on its own; the steady ones, both sets in turn, four columns at a time.
  const auto [xa, xb] = steadyColumns(across, x0, x1);
  F4 sumA = fourRowsTo(a, oa, cy, atA, xa, F4::load(sumsA));
  F4 sumB = fourRowsTo(b, ob, cy, atB, xa, F4::load(sumsB));
  const F4 d = steadyDivisor(across, cy);
  const int rx = across.radius();
  int x = xa;
  for (; x + 4 <= xb; x += 4) {
    fourColumns(a, oa, x, rx, d, sumA);
    fourColumns(b, ob, x, rx, d, sumB);
  }
  atA.moveTo(x), atB.moveTo(x);
  fourRowsTo(a, oa, cy, atA, x1, sumA).store(sumsA);
  fourRowsTo(b, ob, cy, atB, x1, sumB).store(sumsB);
}

void runningRowSumsPiece(const float* colRows, std::size_t colStride, float* outRows, std::size_t outStride, int k,
                         int yFirst, int x0, int x1, const BandFlow& down, const BandFlow& across, float* sums) {
  const float* c[kSumRows];
  float* o[kSumRows];
  int cy[kSumRows];
  rowPointers(colRows, colStride, outRows, outStride, k, yFirst, down, c, o, cy);
  fewRows(c, o, cy, k, x0, x1, across, sums);
}

void runningRowSums(const float* colRows, float* outRows, int k, int yFirst, int right, const BandFlow& down,
                    const BandFlow& across) {
  const std::size_t w = std::size_t(across.height());
  float sums[kSumRows];
  runningRowSumsPiece(colRows, w, outRows, w, k, yFirst, across.top(), right, down, across, sums);
}

namespace {

// The column steps a lane width at a time, the rest of the lanes four at a
// time. Every lane does the scalar step's operations in its order (product,
// less, plus, each rounded), so the width changes the speed, never a bit.
// x advanced past the columns done; the rest is left to the scalar step.
template <int N>
TAVRO_LANES inline int columnStep(float* out, const float* prev, const float* la, const float* lb, const float* ea,
                                  const float* eb, int x, int x1) {
  using F = Simd::Floats<N>;
  if (la && ea) {
    if (lb && eb) {
      for (; x + N <= x1; x += N) {
        const F l = F::load(la + x) * F::load(lb + x);
        const F e = F::load(ea + x) * F::load(eb + x);
        (F::load(prev + x) - l + e).store(out + x);
      }
    } else if (!lb && !eb) {
      for (; x + N <= x1; x += N) (F::load(prev + x) - F::load(la + x) + F::load(ea + x)).store(out + x);
    }
  } else if (la) {
    if (lb) {
      for (; x + N <= x1; x += N) (F::load(prev + x) - F::load(la + x) * F::load(lb + x)).store(out + x);
    } else {
      for (; x + N <= x1; x += N) (F::load(prev + x) - F::load(la + x)).store(out + x);
    }
  } else if (ea) {
    if (eb) {
      for (; x + N <= x1; x += N) (F::load(prev + x) + F::load(ea + x) * F::load(eb + x)).store(out + x);
    } else {
      for (; x + N <= x1; x += N) (F::load(prev + x) + F::load(ea + x)).store(out + x);
    }
  }
  if constexpr (N > 4) x = columnStep<4>(out, prev, la, lb, ea, eb, x, x1);
  return x;
}

// The value a leaving or entering row brings at x: the sample, or the
// product of two rounded as a stored product would be.
inline float rowValue(const float* a, const float* b, int x) {
  return b ? a[x] * b[x] : a[x];
}

}  // namespace

void nextColumnSumsOfProducts(float* out, const float* prev, const float* la, const float* lb, const float* ea,
                              const float* eb, int x0, int x1) {
  int x = Simd::runLanes(
      kColumnStep, [=](auto w) TAVRO_LANES { return columnStep<w.kCount>(out, prev, la, lb, ea, eb, x0, x1); },
      [=] { return x0; });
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

namespace {

// x advanced past the columns done, a lane width at a time, every quantity
// in turn with the scalar step's operations in its order.
template <int N>
TAVRO_LANES inline int guidedStep(float* const* out, const float* const* prev, const float* gl, const float* const* pl,
                                  const float* ge, const float* const* pe, int nc, int x, int x1) {
  using F = Simd::Floats<N>;
  if (gl && ge) {
    for (; x + N <= x1; x += N) {
      const F il = F::load(gl + x), ie = F::load(ge + x);
      (F::load(prev[0] + x) - il + ie).store(out[0] + x);
      (F::load(prev[1] + x) - il * il + ie * ie).store(out[1] + x);
      for (int c = 0; c < nc; ++c) {
        const F l = F::load(pl[c] + x), e = F::load(pe[c] + x);
        (F::load(prev[2 + 2 * c] + x) - l + e).store(out[2 + 2 * c] + x);
        (F::load(prev[3 + 2 * c] + x) - il * l + ie * e).store(out[3 + 2 * c] + x);
      }
    }
  } else if (gl) {
    for (; x + N <= x1; x += N) {
      const F il = F::load(gl + x);
      (F::load(prev[0] + x) - il).store(out[0] + x);
      (F::load(prev[1] + x) - il * il).store(out[1] + x);
      for (int c = 0; c < nc; ++c) {
        const F l = F::load(pl[c] + x);
        (F::load(prev[2 + 2 * c] + x) - l).store(out[2 + 2 * c] + x);
        (F::load(prev[3 + 2 * c] + x) - il * l).store(out[3 + 2 * c] + x);
      }
    }
  } else if (ge) {
    for (; x + N <= x1; x += N) {
      const F ie = F::load(ge + x);
      (F::load(prev[0] + x) + ie).store(out[0] + x);
      (F::load(prev[1] + x) + ie * ie).store(out[1] + x);
      for (int c = 0; c < nc; ++c) {
        const F e = F::load(pe[c] + x);
        (F::load(prev[2 + 2 * c] + x) + e).store(out[2 + 2 * c] + x);
        (F::load(prev[3 + 2 * c] + x) + ie * e).store(out[3 + 2 * c] + x);
      }
    }
  }
  return x;
}

}  // namespace

void nextGuidedColumnSums(float* const* out, const float* const* prev, const float* gl, const float* const* pl,
                          const float* ge, const float* const* pe, int nc, int x0, int x1) {
  const int x = Simd::runLanes(
      kGuidedStep, [=](auto w) TAVRO_LANES { return guidedStep<w.kCount>(out, prev, gl, pl, ge, pe, nc, x0, x1); },
      [=] { return x0; });
  if (x >= x1) return;
  // The rest, or all in the scalar forms, a quantity at a time.
  nextColumnSumsOfProducts(out[0], prev[0], gl, nullptr, ge, nullptr, x, x1);
  nextColumnSumsOfProducts(out[1], prev[1], gl, gl, ge, ge, x, x1);
  for (int c = 0; c < nc; ++c) {
    nextColumnSumsOfProducts(out[2 + 2 * c], prev[2 + 2 * c], gl ? pl[c] : nullptr, nullptr, ge ? pe[c] : nullptr,
                             nullptr, x, x1);
    nextColumnSumsOfProducts(out[3 + 2 * c], prev[3 + 2 * c], gl, gl ? pl[c] : nullptr, ge, ge ? pe[c] : nullptr, x,
                             x1);
  }
}

namespace {

// Blocks of lanes compared as integers, so a value matches only its own
// bits; the first block with a difference ends the search (*differs).
template <int N>
TAVRO_LANES inline int sameBits(const float* v, int x, int x1, bool* differs) {
  using I = Simd::Ints<N>;
  int32_t bits;
  std::memcpy(&bits, v + x, sizeof bits);
  const I ref = I::splat(bits);
  const auto* p = reinterpret_cast<const int32_t*>(v);
  constexpr int kAll = (1 << N) - 1;
  for (; x + 4 * N <= x1; x += 4 * N) {
    const auto all = (I::load(p + x) == ref) & (I::load(p + x + N) == ref) & (I::load(p + x + 2 * N) == ref) &
                     (I::load(p + x + 3 * N) == ref);
    if (all.bits() != kAll) {
      *differs = true;
      return x;
    }
  }
  for (; x + N <= x1; x += N)
    if ((I::load(p + x) == ref).bits() != kAll) {
      *differs = true;
      return x;
    }
  return x;
}

// max(var, 0) picks as std::max(var, 0) does (NaN, -0); every width does the
// same operations.
template <int N>
TAVRO_LANES inline int coefficients(const float* mI, const float* mII, const float* mp, const float* mIp, float* ar,
                                    float* br, int x, int x1, float eps) {
  using F = Simd::Floats<N>;
  const F zero = F::zero(), e = F::splat(eps);
  for (; x + N <= x1; x += N) {
    const F i = F::load(mI + x), p = F::load(mp + x);
    const F var = max(F::load(mII + x) - i * i, zero) + e;
    const F av = (F::load(mIp + x) - p * i) / var;
    av.store(ar + x);
    (p - av * i).store(br + x);
  }
  if constexpr (N > 4) x = coefficients<4>(mI, mII, mp, mIp, ar, br, x, x1, eps);
  return x;
}

}  // namespace

void guidedCoefficients(const float* mI, const float* mII, const float* mp, const float* mIp, float* ar, float* br,
                        int x0, int x1, float eps) {
  int x = Simd::runLanes(
      kCoefficients, [=](auto w) TAVRO_LANES { return coefficients<w.kCount>(mI, mII, mp, mIp, ar, br, x0, x1, eps); },
      [=] { return x0; });
  for (; x < x1; ++x) {
    const float var = std::max(mII[x] - mI[x] * mI[x], 0.0f) + eps;
    const float av = (mIp[x] - mp[x] * mI[x]) / var;
    ar[x] = av;
    br[x] = mp[x] - av * mI[x];
  }
}

bool oneValueAcross(const float* v, int x0, int x1) {
  if (x1 - x0 <= 1) return true;
  const float* ref = v + x0;
  // Where the lanes stopped, or -1 at a difference.
  int x = Simd::runLanes(
      kSameBits,
      [=](auto w) TAVRO_LANES {
        bool differs = false;
        int at = sameBits<w.kCount>(v, x0, x1, &differs);
        if constexpr (w.kCount > 4) {
          if (!differs) at = sameBits<4>(v, at, x1, &differs);
        }
        return differs ? -1 : at;
      },
      [=] { return x0; });
  if (x < 0) return false;
  for (; x < x1; ++x)
    if (std::memcmp(v + x, ref, sizeof(float)) != 0) return false;
  return true;
}

}  // namespace Tavro::Document::Filters::Detail
