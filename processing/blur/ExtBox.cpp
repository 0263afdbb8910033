#include "processing/blur/ExtBox.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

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
    const int r = axis.radius;
    const float e = axis.outer;
    const float a = axis.innerExtra;
    const int end = bandEnd(band, length);
    for (int c = 0; c < count; ++c) {
        const float* x = source + c;
        float acc = accumulator[c];
        for (int i = kBand * band; i < end; ++i) {
            const float t = acc + e * (x[clampTo(i + r, length) * sourceStride] -
                                       x[clampTo(i - r - 1, length) * sourceStride]);
            acc = t + a * (x[clampTo(i + r - 1, length) * sourceStride] -
                           x[clampTo(i - r, length) * sourceStride]);
            if (transposed)
                destination[c * destinationStride + i] = acc;
            else
                destination[i * destinationStride + c] = acc;
        }
        accumulator[c] = acc;
    }
}

void extBoxPass(const float* source, float* destination, float* accumulator,
                const sExtBoxAxis& axis, int band, int length, int count, int sourceStride,
                int destinationStride, bool transposed)
{
    const int r = axis.radius;
    const __m128 e = _mm_set1_ps(axis.outer);
    const __m128 a = _mm_set1_ps(axis.innerExtra);
    const int start = kBand * band;
    const int end = bandEnd(band, length);
    // The same two steps as the plain form, four columns per register.
    auto step = [&](const float* x, int i, __m128 acc) {
        const __m128 t =
            _mm_add_ps(acc, _mm_mul_ps(e, _mm_sub_ps(_mm_loadu_ps(x + clampTo(i + r, length) * sourceStride),
                                                     _mm_loadu_ps(x + clampTo(i - r - 1, length) * sourceStride))));
        return _mm_add_ps(
            t, _mm_mul_ps(a, _mm_sub_ps(_mm_loadu_ps(x + clampTo(i + r - 1, length) * sourceStride),
                                        _mm_loadu_ps(x + clampTo(i - r, length) * sourceStride))));
    };
    for (int c = 0; c < count; c += 4) {
        const float* x = source + c;
        __m128 acc = _mm_loadu_ps(accumulator + c);
        if (!transposed) {
            for (int i = start; i < end; ++i) {
                acc = step(x, i, acc);
                _mm_storeu_ps(destination + i * destinationStride + c, acc);
            }
        } else {
            // Four positions of four columns, written as a transposed 4 x 4
            // block; a short last group runs on past the end on clamped
            // samples.
            for (int i = start; i < end; i += 4) {
                __m128 p0 = acc = step(x, i, acc);
                __m128 p1 = acc = step(x, i + 1, acc);
                __m128 p2 = acc = step(x, i + 2, acc);
                __m128 p3 = acc = step(x, i + 3, acc);
                _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
                _mm_storeu_ps(destination + (c + 0) * destinationStride + i, p0);
                _mm_storeu_ps(destination + (c + 1) * destinationStride + i, p1);
                _mm_storeu_ps(destination + (c + 2) * destinationStride + i, p2);
                _mm_storeu_ps(destination + (c + 3) * destinationStride + i, p3);
            }
        }
        _mm_storeu_ps(accumulator + c, acc);
    }
}

void extBoxStartSum(const float* source, float* accumulator, const sExtBoxAxis& axis, int length,
                    int count, int sourceStride)
{
    const int r = axis.radius;
    const float e = axis.outer;
    const float inner = axis.inner;
    for (int c = 0; c < count; ++c) {
        const float* x = source + c;
        float sum = 0.0f;
        for (int j = 0; j <= r - 2; ++j)
            sum = sum + x[clampTo(j, length) * sourceStride];
        accumulator[c] = (static_cast<float>(r) * inner + e) * x[0] + inner * sum +
                         e * x[clampTo(r - 1, length) * sourceStride];
    }
}

} // namespace Detail

void extBoxParams(Detail::sExtBoxAxis axes[2], int passes, float sigmaX, float sigmaY)
{
    axes[0] = Detail::axisFor(passes, sigmaX);
    axes[1] = Detail::axisFor(passes, sigmaY);
}

} // namespace Tavro::DataStorage
