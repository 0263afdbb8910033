#include "processing/blur/ExtBox.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "processing/kernels/WideLanes.h"

namespace Tavro::DataStorage {
namespace Detail {
namespace {

constexpr int kBand = 64;

sExtBoxAxis axisFor(int n, float sigma)
{
    // Every step in single precision, in this order.
    const float s = std::sqrt(12.0f * sigma * sigma / static_cast<float>(n) + 1.0f);
    const int w = static_cast<int>(s);
    const int lo = (w & 1) ? w : w - 1; // inner width
    const int hi = lo + 2;              // outer width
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

inline int clampTo(int j, int length)
{
    return std::min(std::max(j, 0), length - 1);
}

inline int bandEnd(int band, int length)
{
    return std::min(kBand * band + kBand, length);
}

} // namespace

void extBoxPassAlt(const float* source, float* destination, float* accumulator,
                   const sExtBoxAxis& axis, int band, int length, int count, int sourceStride,
                   int destinationStride, bool transposed)
{
    extBoxPassAltInRing(source, destination, accumulator, axis, band, length, count, sourceStride,
                        destinationStride, transposed, -1);
}

void extBoxPassAltInRing(const float* source, float* destination, float* accumulator,
                         const sExtBoxAxis& axis, int band, int length, int count, int sourceStride,
                         int destinationStride, bool transposed, int rowMask)
{
    const int r = axis.radius;
    const float e = axis.outer;
    const float a = axis.innerExtra;
    const int end = bandEnd(band, length);
    auto row = [&](int j) { return (clampTo(j, length) & rowMask) * sourceStride; };
    for (int c = 0; c < count; ++c) {
        const float* x = source + c;
        float acc = accumulator[c];
        for (int i = kBand * band; i < end; ++i) {
            const float t = acc + e * (x[row(i + r)] - x[row(i - r - 1)]);
            acc = t + a * (x[row(i + r - 1)] - x[row(i - r)]);
            if (transposed)
                destination[c * destinationStride + (i & rowMask)] = acc;
            else
                destination[(i & rowMask) * destinationStride + c] = acc;
        }
        accumulator[c] = acc;
    }
}

namespace {

// The two running-sum steps of the plain form on kV groups of four columns
// side by side: kV independent sums in flight hide the latency of each.
// Every column sees exactly the plain form's operations, in its order.
template <int kV>
struct Columns {
    __m128 acc[kV];

    void load(const float* p)
    {
        for (int v = 0; v < kV; ++v)
            acc[v] = _mm_loadu_ps(p + 4 * v);
    }
    void store(float* p) const
    {
        for (int v = 0; v < kV; ++v)
            _mm_storeu_ps(p + 4 * v, acc[v]);
    }
    // hi, lo: the rows i + r and i - r - 1; hiIn, loIn: i + r - 1 and i - r.
    void step(const float* hi, const float* lo, const float* hiIn, const float* loIn, __m128 e, __m128 a)
    {
        for (int v = 0; v < kV; ++v) {
            const __m128 t = _mm_add_ps(
                acc[v], _mm_mul_ps(e, _mm_sub_ps(_mm_loadu_ps(hi + 4 * v), _mm_loadu_ps(lo + 4 * v))));
            acc[v] = _mm_add_ps(
                t, _mm_mul_ps(a, _mm_sub_ps(_mm_loadu_ps(hiIn + 4 * v), _mm_loadu_ps(loIn + 4 * v))));
        }
    }
};

// Positions [from, to) of kV * 4 columns from x. Inside the signal (all four
// rows in 0..length - 1) the rows move by one stride per position; only
// positions near the ends clamp.
template <int kV, bool kClamp>
inline void runRows(Columns<kV>& s, const float* x, int from, int to, int r, int length, int stride, __m128 e,
                    __m128 a, float* out, int outStride, int mask)
{
    for (int i = from; i < to; ++i) {
        if constexpr (kClamp)
            s.step(x + (clampTo(i + r, length) & mask) * stride, x + (clampTo(i - r - 1, length) & mask) * stride,
                   x + (clampTo(i + r - 1, length) & mask) * stride, x + (clampTo(i - r, length) & mask) * stride,
                   e, a);
        else
            s.step(x + ((i + r) & mask) * stride, x + ((i - r - 1) & mask) * stride, x + ((i + r - 1) & mask) * stride,
                   x + ((i - r) & mask) * stride, e, a);
        s.store(out + (i & mask) * outStride);
    }
}

template <int kV>
void passColumns(const float* x, float* destination, float* accumulator, int r, __m128 e, __m128 a, int start,
                 int end, int length, int sourceStride, int destinationStride, bool transposed, int c, int mask)
{
    Columns<kV> s;
    s.load(accumulator + c);
    if (!transposed) {
        // Unclamped from the first position whose window starts at row 0
        // to the last whose window ends at the last row.
        const int lo = std::min(std::max(start, r + 1), end);
        const int hi = std::max(std::min(end, length - r), lo);
        float* out = destination + c;
        runRows<kV, true>(s, x, start, lo, r, length, sourceStride, e, a, out, destinationStride, mask);
        runRows<kV, false>(s, x, lo, hi, r, length, sourceStride, e, a, out, destinationStride, mask);
        runRows<kV, true>(s, x, hi, end, r, length, sourceStride, e, a, out, destinationStride, mask);
    } else {
        // Four positions of 4 kV columns, written as kV transposed 4 x 4
        // blocks; a short last group runs on past the end on clamped
        // samples.
        for (int i = start; i < end; i += 4) {
            __m128 p[4][kV];
            const bool inside = i - r - 1 >= 0 && i + 3 + r <= length - 1;
            for (int q = 0; q < 4; ++q) {
                const int j = i + q;
                if (inside)
                    s.step(x + ((j + r) & mask) * sourceStride, x + ((j - r - 1) & mask) * sourceStride,
                           x + ((j + r - 1) & mask) * sourceStride, x + ((j - r) & mask) * sourceStride, e, a);
                else
                    s.step(x + (clampTo(j + r, length) & mask) * sourceStride,
                           x + (clampTo(j - r - 1, length) & mask) * sourceStride,
                           x + (clampTo(j + r - 1, length) & mask) * sourceStride,
                           x + (clampTo(j - r, length) & mask) * sourceStride, e, a);
                for (int v = 0; v < kV; ++v)
                    p[q][v] = s.acc[v];
            }
            for (int v = 0; v < kV; ++v) {
                _MM_TRANSPOSE4_PS(p[0][v], p[1][v], p[2][v], p[3][v]);
                float* o = destination + (c + 4 * v) * destinationStride + (i & mask);
                _mm_storeu_ps(o, p[0][v]);
                _mm_storeu_ps(o + destinationStride, p[1][v]);
                _mm_storeu_ps(o + 2 * destinationStride, p[2][v]);
                _mm_storeu_ps(o + 3 * destinationStride, p[3][v]);
            }
        }
    }
    s.store(accumulator + c);
}

// The same steps eight columns to a lane group. Each lane does the SSE
// form's operations in its order (difference, product, sum, each rounded
// on its own), so the width changes the speed, never a bit. The loops over
// the lane groups are unrolled outright: left as loops at -O2, the sums live
// in memory and the wide form gains little.
#define TAVRO_EXTBOX_W256 __attribute__((target("avx2")))

template <int kV>
struct ColumnsW256 {
    __m256 acc[kV];

    TAVRO_EXTBOX_W256 void load(const float* p)
    {
        #pragma GCC unroll 4
        for (int v = 0; v < kV; ++v)
            acc[v] = _mm256_loadu_ps(p + 8 * v);
    }
    TAVRO_EXTBOX_W256 void store(float* p) const
    {
        #pragma GCC unroll 4
        for (int v = 0; v < kV; ++v)
            _mm256_storeu_ps(p + 8 * v, acc[v]);
    }
    TAVRO_EXTBOX_W256 void step(const float* hi, const float* lo, const float* hiIn, const float* loIn, __m256 e,
                                __m256 a)
    {
        #pragma GCC unroll 4
        for (int v = 0; v < kV; ++v) {
            const __m256 t = _mm256_add_ps(
                acc[v], _mm256_mul_ps(e, _mm256_sub_ps(_mm256_loadu_ps(hi + 8 * v), _mm256_loadu_ps(lo + 8 * v))));
            acc[v] = _mm256_add_ps(
                t, _mm256_mul_ps(a, _mm256_sub_ps(_mm256_loadu_ps(hiIn + 8 * v), _mm256_loadu_ps(loIn + 8 * v))));
        }
    }
};

template <int kV, bool kClamp>
TAVRO_EXTBOX_W256 inline void runRowsW256(ColumnsW256<kV>& s, const float* x, int from, int to, int r, int length,
                                          int stride, __m256 e, __m256 a, float* out, int outStride, int mask)
{
    for (int i = from; i < to; ++i) {
        if constexpr (kClamp)
            s.step(x + (clampTo(i + r, length) & mask) * stride, x + (clampTo(i - r - 1, length) & mask) * stride,
                   x + (clampTo(i + r - 1, length) & mask) * stride, x + (clampTo(i - r, length) & mask) * stride,
                   e, a);
        else
            s.step(x + ((i + r) & mask) * stride, x + ((i - r - 1) & mask) * stride, x + ((i + r - 1) & mask) * stride,
                   x + ((i - r) & mask) * stride, e, a);
        s.store(out + (i & mask) * outStride);
    }
}

// passColumns on 8 kV columns, with the same positions, clamping and
// transposed groups of four.
template <int kV>
TAVRO_EXTBOX_W256 void passColumnsW256(const float* x, float* destination, float* accumulator, int r, float outer,
                                       float innerExtra, int start, int end, int length, int sourceStride,
                                       int destinationStride, bool transposed, int c, int mask)
{
    const __m256 e = _mm256_set1_ps(outer);
    const __m256 a = _mm256_set1_ps(innerExtra);
    ColumnsW256<kV> s;
    s.load(accumulator + c);
    if (!transposed) {
        const int lo = std::min(std::max(start, r + 1), end);
        const int hi = std::max(std::min(end, length - r), lo);
        float* out = destination + c;
        runRowsW256<kV, true>(s, x, start, lo, r, length, sourceStride, e, a, out, destinationStride, mask);
        runRowsW256<kV, false>(s, x, lo, hi, r, length, sourceStride, e, a, out, destinationStride, mask);
        runRowsW256<kV, true>(s, x, hi, end, r, length, sourceStride, e, a, out, destinationStride, mask);
    } else {
        for (int i = start; i < end; i += 4) {
            __m256 p[4][kV];
            const bool inside = i - r - 1 >= 0 && i + 3 + r <= length - 1;
            #pragma GCC unroll 4
            for (int q = 0; q < 4; ++q) {
                const int j = i + q;
                if (inside)
                    s.step(x + ((j + r) & mask) * sourceStride, x + ((j - r - 1) & mask) * sourceStride,
                           x + ((j + r - 1) & mask) * sourceStride, x + ((j - r) & mask) * sourceStride, e, a);
                else
                    s.step(x + (clampTo(j + r, length) & mask) * sourceStride,
                           x + (clampTo(j - r - 1, length) & mask) * sourceStride,
                           x + (clampTo(j + r - 1, length) & mask) * sourceStride,
                           x + (clampTo(j - r, length) & mask) * sourceStride, e, a);
                #pragma GCC unroll 4
                for (int v = 0; v < kV; ++v)
                    p[q][v] = s.acc[v];
            }
            // Within each 128-bit half a 4 x 4 transpose: the low half of
            // row q is column 8 v + q's four positions, the high half that
            // of column 8 v + 4 + q.
            #pragma GCC unroll 4
            for (int v = 0; v < kV; ++v) {
                const __m256 t0 = _mm256_unpacklo_ps(p[0][v], p[1][v]);
                const __m256 t1 = _mm256_unpacklo_ps(p[2][v], p[3][v]);
                const __m256 t2 = _mm256_unpackhi_ps(p[0][v], p[1][v]);
                const __m256 t3 = _mm256_unpackhi_ps(p[2][v], p[3][v]);
                const __m256 q0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
                const __m256 q1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
                const __m256 q2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
                const __m256 q3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
                float* o = destination + (c + 8 * v) * destinationStride + (i & mask);
                float* o4 = o + 4 * destinationStride;
                _mm_storeu_ps(o, _mm256_castps256_ps128(q0));
                _mm_storeu_ps(o + destinationStride, _mm256_castps256_ps128(q1));
                _mm_storeu_ps(o + 2 * destinationStride, _mm256_castps256_ps128(q2));
                _mm_storeu_ps(o + 3 * destinationStride, _mm256_castps256_ps128(q3));
                _mm_storeu_ps(o4, _mm256_extractf128_ps(q0, 1));
                _mm_storeu_ps(o4 + destinationStride, _mm256_extractf128_ps(q1, 1));
                _mm_storeu_ps(o4 + 2 * destinationStride, _mm256_extractf128_ps(q2, 1));
                _mm_storeu_ps(o4 + 3 * destinationStride, _mm256_extractf128_ps(q3, 1));
            }
        }
    }
    s.store(accumulator + c);
}

// The columns from 0 the 256-bit form takes, 32 at a time (16 when
// transposed: four positions of 32 columns are more than the registers
// hold) and then 8, up to count rounded up to four; returns the first
// column it left.
TAVRO_EXTBOX_W256 int passW256(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis,
                               int start, int end, int length, int count, int sourceStride, int destinationStride,
                               bool transposed, int mask)
{
    const int columns = (count + 3) & ~3;
    int c = 0;
    for (; transposed && c + 16 <= columns; c += 16)
        passColumnsW256<2>(source + c, destination, accumulator, axis.radius, axis.outer, axis.innerExtra, start,
                           end, length, sourceStride, destinationStride, transposed, c, mask);
    for (; c + 32 <= columns; c += 32)
        passColumnsW256<4>(source + c, destination, accumulator, axis.radius, axis.outer, axis.innerExtra, start,
                           end, length, sourceStride, destinationStride, transposed, c, mask);
    for (; c + 8 <= columns; c += 8)
        passColumnsW256<1>(source + c, destination, accumulator, axis.radius, axis.outer, axis.innerExtra, start,
                           end, length, sourceStride, destinationStride, transposed, c, mask);
    return c;
}

#undef TAVRO_EXTBOX_W256

} // namespace

void extBoxPass(const float* source, float* destination, float* accumulator,
                const sExtBoxAxis& axis, int band, int length, int count, int sourceStride,
                int destinationStride, bool transposed)
{
    extBoxPassInRing(source, destination, accumulator, axis, band, length, count, sourceStride,
                     destinationStride, transposed, -1);
}

void extBoxPassInRing(const float* source, float* destination, float* accumulator,
                      const sExtBoxAxis& axis, int band, int length, int count, int sourceStride,
                      int destinationStride, bool transposed, int rowMask)
{
    const int r = axis.radius;
    const __m128 e = _mm_set1_ps(axis.outer);
    const __m128 a = _mm_set1_ps(axis.innerExtra);
    const int start = kBand * band;
    const int end = bandEnd(band, length);
    int c = 0;
    // 256-bit lanes take what they can; the SSE groups the rest.
    if (Simd::laneBits() >= 256)
        c = passW256(source, destination, accumulator, axis, start, end, length, count, sourceStride,
                     destinationStride, transposed, rowMask);
    // Sixteen columns at a time, then the last groups of four.
    for (; c + 16 <= count; c += 16)
        passColumns<4>(source + c, destination, accumulator, r, e, a, start, end, length, sourceStride,
                       destinationStride, transposed, c, rowMask);
    for (; c < count; c += 4)
        passColumns<1>(source + c, destination, accumulator, r, e, a, start, end, length, sourceStride,
                       destinationStride, transposed, c, rowMask);
}

void extBoxStartSum(const float* source, float* accumulator, const sExtBoxAxis& axis, int length,
                    int count, int sourceStride)
{
    extBoxStartSumInRing(source, accumulator, axis, 0, length, count, sourceStride, -1);
}

void extBoxStartSumInRing(const float* source, float* accumulator, const sExtBoxAxis& axis, int first,
                          int length, int count, int sourceStride, int rowMask)
{
    const int r = axis.radius;
    const float e = axis.outer;
    const float inner = axis.inner;
    auto row = [&](int j) { return ((first + clampTo(j, length)) & rowMask) * sourceStride; };
    for (int c = 0; c < count; ++c) {
        const float* x = source + c;
        float sum = 0.0f;
        for (int j = 0; j <= r - 2; ++j)
            sum = sum + x[row(j)];
        accumulator[c] = (static_cast<float>(r) * inner + e) * x[row(0)] + inner * sum + e * x[row(r - 1)];
    }
}

} // namespace Detail

void extBoxParams(Detail::sExtBoxAxis axes[2], int passes, float sigmaX, float sigmaY)
{
    axes[0] = Detail::axisFor(passes, sigmaX);
    axes[1] = Detail::axisFor(passes, sigmaY);
}

} // namespace Tavro::DataStorage
