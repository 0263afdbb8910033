#include "processing/blur/ExtBox.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "storage/TileGrid.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage {
namespace Detail {
namespace {

constexpr int kBand = TileGrid::kTileSize;

sExtBoxAxis axisFor(int n, float sigma) {
  // Every step in single precision, in this order.
  const float s = std::sqrt(12.0f * sigma * sigma / static_cast<float>(n) + 1.0f);
  const int w = static_cast<int>(s);
  const int lo = (w & 1) ? w : w - 1;  // inner width
  const int hi = lo + 2;               // outer width
  const int r = (lo + 1) / 2;
  const float mlo = (static_cast<float>(lo * lo) - 1.0f) / 12.0f;
  const float mhi = (static_cast<float>(hi * hi) - 1.0f) / 12.0f;
  const float v = sigma * sigma / static_cast<float>(n);
  const float a = (v - mhi) / ((mlo - mhi) * static_cast<float>(lo));
  const float e = (1.0f - static_cast<float>(lo) * a) / static_cast<float>(hi);

  sExtBoxAxis axis;
  axis.radius = r;
  axis.passes = n;
  axis.innerExtra = a;
  axis.outer = e;
  axis.inner = e + a;
  axis.bandsPerPass = (r - 1) / kBand + 1;
  axis.bandsAllPasses = (r * n - 1) / kBand + 1;
  axis.negligible = std::fabs(sigma) <= 1e-6f;
  return axis;
}

inline int clampTo(int j, int length) {
  return std::min(std::max(j, 0), length - 1);
}

inline int bandEnd(int band, int length) {
  return std::min(kBand * band + kBand, length);
}

// The mask the kernels find a ring's rows by: -1 when every row has its
// own slot. A ring whose slots no mask gives is a caller's fault the
// kernels would turn into wrong rows.
int maskOf(const RowRing& ring) {
  const int mask = ring.mask();
  if (mask != -1 && mask + 1 != ring.rows()) qFatal("extBox: a ring of %d rows not found by a mask", ring.rows());
  return mask;
}

// The first position of the block that holds position i.
inline int blockStart(int i, int block) {
  return i >= 0 ? i - i % block : -((-i + block - 1) / block) * block;
}

// The block pass's fresh sum at position b of column x, in the order the
// vector form keeps: the inner samples from +0 in order, then the ends, then
// + 0, which turns a -0 (an underflow) into +0.
template <class Row>
inline float freshSum(const float* x, int b, int r, float e, float inner, const Row& row) {
  float sum = 0.0f;
  for (int j = b - r + 1; j <= b + r - 1; ++j) sum = sum + x[row(j)];
  return (e * (x[row(b - r)] + x[row(b + r)]) + inner * sum) + 0.0f;
}

// The plain pass, rows found by rowMask (-1: every row in its own slot):
// with block 0 one running sum from accumulator on, else made afresh at
// each block's first position (accumulator unused).
void passAlt(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band, int length,
             int count, int sourceStride, int destinationStride, bool transposed, int rowMask, int block) {
  const int r = axis.radius;
  const float e = axis.outer;
  const float a = axis.innerExtra;
  const int end = bandEnd(band, length);
  auto row = [&](int j) { return (clampTo(j, length) & rowMask) * sourceStride; };
  for (int c = 0; c < count; ++c) {
    const float* x = source + c;
    float acc = block ? 0.0f : accumulator[c];
    for (int i = kBand * band; i < end; ++i) {
      if (block && i % block == 0) {
        acc = freshSum(x, i, r, e, axis.inner, row);
      } else {
        const float t = acc + e * (x[row(i + r)] - x[row(i - r - 1)]);
        acc = t + a * (x[row(i + r - 1)] - x[row(i - r)]);
      }
      if (transposed)
        destination[c * destinationStride + (i & rowMask)] = acc;
      else
        destination[(i & rowMask) * destinationStride + c] = acc;
    }
    if (!block) accumulator[c] = acc;
  }
}

const Simd::LaneKernelOf<256> kPass("box blur: passes");

// The two running-sum steps of the plain form on kV vectors of N columns
// side by side: kV independent sums in flight hide the latency of each.
// Every column sees exactly the plain form's operations, in its order
// (difference, product, sum, each rounded on its own), so the width changes
// the speed, never a bit. The loops over the vectors are unrolled outright:
// left as loops at -O2, the sums live in memory.
template <int N, int kV>
struct Columns {
  using F = Simd::Floats<N>;
  F acc[kV];

  TAVRO_LANES void load(const float* p) {
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) acc[v] = F::load(p + N * v);
  }
  TAVRO_LANES void clear() {
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) acc[v] = F::zero();
  }
  TAVRO_LANES void store(float* p) const {
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) acc[v].store(p + N * v);
  }
  // hi, lo: the rows i + r and i - r - 1; hiIn, loIn: i + r - 1 and i - r.
  TAVRO_LANES void step(const float* hi, const float* lo, const float* hiIn, const float* loIn, F e, F a) {
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) {
      const F t = acc[v] + e * (F::load(hi + N * v) - F::load(lo + N * v));
      acc[v] = t + a * (F::load(hiIn + N * v) - F::load(loIn + N * v));
    }
  }
  // The block pass's fresh sum at position b, as the plain form's.
  TAVRO_LANES void fresh(const float* x, int b, int r, int length, int stride, int mask, F e, F inner) {
    F sum[kV];
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) sum[v] = F::zero();
    for (int j = b - r + 1; j <= b + r - 1; ++j) {
      const float* p = x + (clampTo(j, length) & mask) * stride;
#pragma GCC unroll 4
      for (int v = 0; v < kV; ++v) sum[v] = sum[v] + F::load(p + N * v);
    }
    const float* lo = x + (clampTo(b - r, length) & mask) * stride;
    const float* hi = x + (clampTo(b + r, length) & mask) * stride;
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v)
      acc[v] = (e * (F::load(lo + N * v) + F::load(hi + N * v)) + inner * sum[v]) + F::zero();
  }
};

// Positions [from, to) of kV * N columns from x. Inside the signal (all four
// rows in 0..length - 1) the rows move by one stride per position; only
// positions near the ends clamp.
template <bool kClamp, int N, int kV>
TAVRO_LANES inline void runRows(Columns<N, kV>& s, const float* x, int from, int to, int r, int length, int stride,
                                Simd::Floats<N> e, Simd::Floats<N> a, float* out, int outStride, int mask) {
  for (int i = from; i < to; ++i) {
    if constexpr (kClamp)
      s.step(x + (clampTo(i + r, length) & mask) * stride, x + (clampTo(i - r - 1, length) & mask) * stride,
             x + (clampTo(i + r - 1, length) & mask) * stride, x + (clampTo(i - r, length) & mask) * stride, e, a);
    else
      s.step(x + ((i + r) & mask) * stride, x + ((i - r - 1) & mask) * stride, x + ((i + r - 1) & mask) * stride,
             x + ((i - r) & mask) * stride, e, a);
    s.store(out + (i & mask) * outStride);
  }
}

// Positions [from, to) of kV * N columns from x, each stepped from the one
// before (s holds the sum of from - 1), not transposed.
template <int N, int kV>
TAVRO_LANES inline void stepRows(Columns<N, kV>& s, const float* x, float* out, int r, Simd::Floats<N> e,
                                 Simd::Floats<N> a, int from, int to, int length, int sourceStride,
                                 int destinationStride, int mask) {
  // Unclamped from the first position whose window starts at row 0 to the
  // last whose window ends at the last row.
  const int lo = std::min(std::max(from, r + 1), to);
  const int hi = std::max(std::min(to, length - r), lo);
  runRows<true>(s, x, from, lo, r, length, sourceStride, e, a, out, destinationStride, mask);
  runRows<false>(s, x, lo, hi, r, length, sourceStride, e, a, out, destinationStride, mask);
  runRows<true>(s, x, hi, to, r, length, sourceStride, e, a, out, destinationStride, mask);
}

// Positions [start, end) of kV * N columns from x, transposed, four at a
// time written as 4 x 4 blocks; a short last group runs on past the end on
// clamped samples. Each position is stepped from the one before, except the
// first of a block (block a power of two; 0: none), whose sum is made
// afresh.
template <int N, int kV>
TAVRO_LANES inline void transposedRows(Columns<N, kV>& s, const float* x, float* destination, const sExtBoxAxis& axis,
                                       int block, int start, int end, int length, int sourceStride,
                                       int destinationStride, int c, int mask) {
  using F = Simd::Floats<N>;
  const int r = axis.radius;
  const F e = F::splat(axis.outer), a = F::splat(axis.innerExtra), inner = F::splat(axis.inner);
  for (int i = start; i < end; i += 4) {
    F p[4][kV];
    const bool inside = i - r - 1 >= 0 && i + 3 + r <= length - 1;
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      const int j = i + q;
      if (block && (j & (block - 1)) == 0) {
        s.fresh(x, j, r, length, sourceStride, mask, e, inner);
      } else if (inside) {
        s.step(x + ((j + r) & mask) * sourceStride, x + ((j - r - 1) & mask) * sourceStride,
               x + ((j + r - 1) & mask) * sourceStride, x + ((j - r) & mask) * sourceStride, e, a);
      } else {
        s.step(x + (clampTo(j + r, length) & mask) * sourceStride,
               x + (clampTo(j - r - 1, length) & mask) * sourceStride,
               x + (clampTo(j + r - 1, length) & mask) * sourceStride,
               x + (clampTo(j - r, length) & mask) * sourceStride, e, a);
      }
#pragma GCC unroll 4
      for (int v = 0; v < kV; ++v) p[q][v] = s.acc[v];
    }
// Within each quarter of a vector a 4 x 4 transpose: quarter k
// of row q is column N v + 4 k + q's four positions.
#pragma GCC unroll 4
    for (int v = 0; v < kV; ++v) {
      transposeQuads(p[0][v], p[1][v], p[2][v], p[3][v]);
#pragma GCC unroll 4
      for (int k = 0; k < N / 4; ++k) {
        float* o = destination + (c + N * v + 4 * k) * destinationStride + (i & mask);
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) p[q][v].quarter(k).store(o + q * destinationStride);
      }
    }
  }
}

// One pass over positions [start, end) of kV * N columns: with block 0 a
// running sum from accumulator on, else a sum made afresh at each block's
// first position (start lies on the blocks' grid).
template <int N, int kV>
TAVRO_LANES inline void passColumns(const float* x, float* destination, float* accumulator, const sExtBoxAxis& axis,
                                    int block, int start, int end, int length, int sourceStride, int destinationStride,
                                    bool transposed, int c, int mask) {
  using F = Simd::Floats<N>;
  Columns<N, kV> s;
  // A block pass starts each block afresh; the sums start cleared only so
  // that nothing reads an unset register.
  if (block)
    s.clear();
  else
    s.load(accumulator + c);
  if (transposed) {
    transposedRows(s, x, destination, axis, block, start, end, length, sourceStride, destinationStride, c, mask);
  } else {
    const int r = axis.radius;
    const F e = F::splat(axis.outer), a = F::splat(axis.innerExtra), inner = F::splat(axis.inner);
    float* out = destination + c;
    if (!block) stepRows(s, x, out, r, e, a, start, end, length, sourceStride, destinationStride, mask);
    // Blocks of one position are their fresh sums alone.
    for (int b = start; block == 1 && b < end; ++b) {
      s.fresh(x, b, r, length, sourceStride, mask, e, inner);
      s.store(out + (b & mask) * destinationStride);
    }
    for (int b = start; block > 1 && b < end; b += block) {
      s.fresh(x, b, r, length, sourceStride, mask, e, inner);
      s.store(out + (b & mask) * destinationStride);
      stepRows(s, x, out, r, e, a, b + 1, std::min(b + block, end), length, sourceStride, destinationStride, mask);
    }
  }
  if (!block) s.store(accumulator + c);
}

// The columns from 0 to count rounded up to four: 4 N at a time (16 when
// transposed: four positions of more are more than the registers hold),
// then N, then four.
template <int N>
TAVRO_LANES inline void pass(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis,
                             int block, int start, int end, int length, int count, int sourceStride,
                             int destinationStride, bool transposed, int mask) {
  const int columns = (count + 3) & ~3;
  int c = 0;
  if (transposed)
    for (; c + 16 <= columns; c += 16)
      passColumns<N, 16 / N>(source + c, destination, accumulator, axis, block, start, end, length, sourceStride,
                             destinationStride, transposed, c, mask);
  for (; c + 4 * N <= columns; c += 4 * N)
    passColumns<N, 4>(source + c, destination, accumulator, axis, block, start, end, length, sourceStride,
                      destinationStride, transposed, c, mask);
  for (; c + N <= columns; c += N)
    passColumns<N, 1>(source + c, destination, accumulator, axis, block, start, end, length, sourceStride,
                      destinationStride, transposed, c, mask);
  if constexpr (N > 4)
    for (; c < columns; c += 4)
      passColumns<4, 1>(source + c, destination, accumulator, axis, block, start, end, length, sourceStride,
                        destinationStride, transposed, c, mask);
}

// The lane form of the pass, rows found by rowMask; block as passAlt's.
void passLanes(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band,
               int length, int count, int sourceStride, int destinationStride, bool transposed, int rowMask,
               int block) {
  const int start = kBand * band;
  const int end = bandEnd(band, length);
  Simd::runLanes(
      kPass,
      [&](auto w) TAVRO_LANES {
        pass<w.kCount>(source, destination, accumulator, axis, block, start, end, length, count, sourceStride,
                       destinationStride, transposed, rowMask);
        return 0;
      },
      [&] {
        passAlt(source, destination, accumulator, axis, band, length, count, sourceStride, destinationStride,
                transposed, rowMask, block);
        return 0;
      });
}

// The pass value at position -1 of a signal.
void startSum(const float* source, float* accumulator, const sExtBoxAxis& axis, int length, int count,
              int sourceStride) {
  const int r = axis.radius;
  const float e = axis.outer;
  const float inner = axis.inner;
  auto row = [&](int j) { return clampTo(j, length) * sourceStride; };
  for (int c = 0; c < count; ++c) {
    const float* x = source + c;
    float sum = 0.0f;
    for (int j = 0; j <= r - 2; ++j) sum = sum + x[row(j)];
    accumulator[c] = (static_cast<float>(r) * inner + e) * x[row(0)] + inner * sum + e * x[row(r - 1)];
  }
}

}  // namespace

void extBoxPassAlt(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band,
                   int length, int count, int sourceStride, int destinationStride, bool transposed) {
  passAlt(source, destination, accumulator, axis, band, length, count, sourceStride, destinationStride, transposed, -1,
          0);
}

void extBoxPass(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band,
                int length, int count, int sourceStride, int destinationStride, bool transposed) {
  passLanes(source, destination, accumulator, axis, band, length, count, sourceStride, destinationStride, transposed,
            -1, 0);
}

void extBoxStartSum(const float* source, float* accumulator, const sExtBoxAxis& axis, int length, int count,
                    int sourceStride) {
  startSum(source, accumulator, axis, length, count, sourceStride);
}

int extBoxBlock(const sExtBoxAxis& axis) {
  // At a radius of 1 a sum of the window costs less than a step.
  if (axis.radius <= 1) return 1;
  int block = 8;
  while (block < kBand && block < 2 * axis.radius + 2) block *= 2;
  return block;
}

float extBoxBlockFlat(const sExtBoxAxis& axis, float v) {
  return freshSum(&v, 0, axis.radius, axis.outer, axis.inner, [](int) { return 0; });
}

int extBoxBlockFirstRead(const sExtBoxAxis& axis, int passes, int from) {
  const int block = extBoxBlock(axis);
  for (int p = 0; p < passes; ++p) from = blockStart(from, block) - axis.radius;
  return from;
}

int extBoxBlockReachBefore(const sExtBoxAxis& axis, int passes) {
  // The last position of a block lies farthest from its block's start.
  const int last = extBoxBlock(axis) - 1;
  return last - extBoxBlockFirstRead(axis, passes, last);
}

void extBoxBlockPassAltInRing(const float* source, float* destination, const sExtBoxAxis& axis, int band, int length,
                              int count, int sourceStride, int destinationStride, bool transposed,
                              const RowRing& ring) {
  passAlt(source, destination, nullptr, axis, band, length, count, sourceStride, destinationStride, transposed,
          maskOf(ring), extBoxBlock(axis));
}

void extBoxBlockPassInRing(const float* source, float* destination, const sExtBoxAxis& axis, int band, int length,
                           int count, int sourceStride, int destinationStride, bool transposed, const RowRing& ring) {
  passLanes(source, destination, nullptr, axis, band, length, count, sourceStride, destinationStride, transposed,
            maskOf(ring), extBoxBlock(axis));
}

}  // namespace Detail

void extBoxParams(Detail::sExtBoxAxis axes[2], int passes, float sigmaX, float sigmaY) {
  axes[0] = Detail::axisFor(passes, sigmaX);
  axes[1] = Detail::axisFor(passes, sigmaY);
}

}  // namespace Tavro::DataStorage
