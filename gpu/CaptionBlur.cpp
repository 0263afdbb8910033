/*
 * Blurs one 8-bit channel with a Gaussian, along the rows and then along the columns.
 * RecursiveGaussianBlur hands small images and small sigmas to KernelGaussianBlur. Both keep the
 * row pass in a float buffer and write dst only in the column pass, so src and dst may be the same
 * image. A cancel during the rows leaves dst untouched; one during the columns leaves it partly
 * written.
 */
#include "gpu/CaptionBlur.h"

#include "core/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Tavro::GPU {

namespace {

constexpr int kMaxKernel = 255;
constexpr float kMinRecursiveSigma = 0.5f;
constexpr int kMinRecursiveSide = 4;

uint8_t toByte(double v) {
  // Rounds halves away from zero, then clamps: 254.5 gives 255, and a slight undershoot such as
  // -0.3 gives 0.
  const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
  return uint8_t(std::clamp(r, 0.0, 255.0));
}

// Copies source rows when blurring is off; nothing when in place.
void copyRows(int w, int h, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride) {
  if (src == dst && srcStride == dstStride) return;
  for (int y = 0; y < h; ++y)
    std::memmove(dst + std::ptrdiff_t(y) * dstStride, src + std::ptrdiff_t(y) * srcStride, std::size_t(w));
}

// Ties popRange to the scope, so early returns on cancel keep the ranges balanced. With a null
// progress it does nothing and step lets the work go on.
class StepScope {
public:
  StepScope(DataStorage::ProgressData* p, int total) : m_p(p) {
    if (!m_p) return;
    m_p->pushRange();
    std::lock_guard<std::recursive_mutex> lock(m_p->mutex);
    m_p->beginSteps(total);
  }
  ~StepScope() {
    if (m_p) m_p->popRange();
  }
  // False when the work is to stop.
  bool step() {
    if (!m_p) return true;
    if (m_p->isCancelled()) return false;
    m_p->step();
    return true;
  }

private:
  DataStorage::ProgressData* m_p;
};

// One line through the recursive filter, forward then backward, continued
// by e samples of its last value; the first n results go to out.
void filterLine(const double* x, int n, int e, const double c[4], std::vector<double>& fw, std::vector<double>& bw,
                double* out) {
  // The coefficients satisfy B + b1 + b2 + b3 = 1. Samples before the first are taken as equal to
  // fw[0], which is why the first terms merge their factors: a line of constant 100 stays 100 from
  // the start. n must be at least 1.
  const double B = c[0], b1 = c[1], b2 = c[2], b3 = c[3];
  // The extension lets the backward pass start past the edge, where the forward result has had
  // room to settle, instead of at the last pixel.
  const int m = n + e;
  fw.resize(std::size_t(m));
  bw.resize(std::size_t(m));
  auto X = [&](int i) { return i < n ? x[i] : x[n - 1]; };
  fw[0] = X(0);
  if (m > 1) fw[1] = B * X(1) + (b1 + b2 + b3) * fw[0];
  if (m > 2) fw[2] = B * X(2) + b1 * fw[1] + (b2 + b3) * fw[0];
  for (int i = 3; i < m; ++i) fw[i] = B * X(i) + b1 * fw[i - 1] + b2 * fw[i - 2] + b3 * fw[i - 3];
  const int l = m - 1;
  bw[l] = fw[l];
  if (l - 1 >= 0) bw[l - 1] = B * fw[l - 1] + (b1 + b2 + b3) * bw[l];
  if (l - 2 >= 0) bw[l - 2] = B * fw[l - 2] + b1 * bw[l - 1] + (b2 + b3) * bw[l];
  for (int i = l - 3; i >= 0; --i) bw[i] = B * fw[i] + b1 * bw[i + 1] + b2 * bw[i + 2] + b3 * bw[i + 3];
  for (int i = 0; i < n; ++i) out[i] = bw[i];
}

}  // namespace

void GaussianKernel(std::vector<float>& kernel, float sigma, int maxLength) {
  // Sigma 1 gives 7 taps; sigma 50 gives 301, cut to 255 when that is maxLength. An even count
  // loses one so that there is a centre tap: sigma 0.5 gives 4, then 3.
  int n = int(std::lround(6.0 * sigma)) + 1;
  if (n - 1 < 3) n = 3;
  n = std::min(n, maxLength);
  if (n % 2 == 0) n = n > 1 ? n - 1 : 1;
  kernel.assign(std::size_t(n), 0.0f);
  const int r = n / 2;
  double sum = 0;
  std::vector<double> k(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double d = i - r;
    k[std::size_t(i)] = sigma > 0 ? std::exp(-d * d / (2.0 * double(sigma) * sigma)) : (d == 0 ? 1.0 : 0.0);
    sum += k[std::size_t(i)];
  }
  for (int i = 0; i < n; ++i) kernel[std::size_t(i)] = float(k[std::size_t(i)] / sum);
}

void RecursiveGaussianCoefficients(double sigma, double out[4]) {
  // The linear form takes over at sigma 2.5; the square root's argument would turn negative above
  // about 3.7.
  const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
  const double q2 = q * q, q3 = q2 * q;
  const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
  const double b1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
  const double b2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
  const double b3 = 0.422205 * q3 / b0;
  out[0] = 1 - (b1 + b2 + b3);
  out[1] = b1;
  out[2] = b2;
  out[3] = b3;
}

void RecursiveGaussianBlur(int w, int h, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, float sigma,
                           const bool* enabled, float* scratch, DataStorage::ProgressData* progress) {
  if (h <= 0 || w <= 0) return;
  if (sigma <= 0 || (enabled && !*enabled)) {
    copyRows(w, h, src, srcStride, dst, dstStride);
    return;
  }
  if (w < kMinRecursiveSide || h < kMinRecursiveSide || sigma < kMinRecursiveSigma) {
    std::vector<float> kernel;
    GaussianKernel(kernel, sigma, kMaxKernel);
    KernelGaussianBlur(w, h, src, srcStride, dst, dstStride, kernel, enabled, progress);
    return;
  }
  double c[4];
  RecursiveGaussianCoefficients(sigma, c);
  const int e = int(std::lround(3.0 * sigma));
  std::vector<float> own;
  // A caller's scratch must hold w * h floats, with rows packed without padding.
  if (!scratch) {
    own.resize(std::size_t(w) * std::size_t(h));
    scratch = own.data();
  }
  StepScope steps(progress, w + h);
  // Sized for the longer side, as rows and columns share these buffers.
  std::vector<double> line(std::size_t(std::max(w, h))), result(line.size()), fw, bw;
  for (int y = 0; y < h; ++y) {
    if (!steps.step()) return;
    const uint8_t* row = src + std::ptrdiff_t(y) * srcStride;
    for (int x = 0; x < w; ++x) line[std::size_t(x)] = row[x];
    filterLine(line.data(), w, e, c, fw, bw, result.data());
    for (int x = 0; x < w; ++x) scratch[std::size_t(y) * w + x] = float(result[std::size_t(x)]);
  }
  for (int x = 0; x < w; ++x) {
    if (!steps.step()) return;
    for (int y = 0; y < h; ++y) line[std::size_t(y)] = scratch[std::size_t(y) * w + x];
    filterLine(line.data(), h, e, c, fw, bw, result.data());
    for (int y = 0; y < h; ++y) dst[std::ptrdiff_t(y) * dstStride + x] = toByte(result[std::size_t(y)]);
  }
}

void KernelGaussianBlur(int w, int h, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                        const std::vector<float>& kernel, const bool* enabled, DataStorage::ProgressData* progress) {
  if (h <= 0 || w <= 0) return;
  if (kernel.empty() || (enabled && !*enabled)) {
    copyRows(w, h, src, srcStride, dst, dstStride);
    return;
  }
  // The kernel needs an odd length, as GaussianKernel gives: the loops read indices 0 to 2r, which
  // would pass the end of an even one.
  const int r = int(kernel.size()) / 2;
  StepScope steps(progress, w + h);
  std::vector<float> tmp(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    if (!steps.step()) return;
    const uint8_t* row = src + std::ptrdiff_t(y) * srcStride;
    for (int x = 0; x < w; ++x) {
      float sum = 0, weight = 0;
      for (int k = -r; k <= r; ++k) {
        const int i = x + k;
        if (i < 0 || i >= w) continue;
        sum += kernel[std::size_t(k + r)] * row[i];
        weight += kernel[std::size_t(k + r)];
      }
      // Taps outside the image are left out and the rest rescaled, so edges do not darken. With
      // taps 0.25, 0.5, 0.25 and a row starting 100, 40, the first pixel is (50 + 10) / 0.75 = 80.
      tmp[std::size_t(y) * w + x] = sum / weight;
    }
  }
  for (int x = 0; x < w; ++x) {
    if (!steps.step()) return;
    for (int y = 0; y < h; ++y) {
      float sum = 0, weight = 0;
      for (int k = -r; k <= r; ++k) {
        const int i = y + k;
        if (i < 0 || i >= h) continue;
        sum += kernel[std::size_t(k + r)] * tmp[std::size_t(i) * w + x];
        weight += kernel[std::size_t(k + r)];
      }
      dst[std::ptrdiff_t(y) * dstStride + x] = toByte(sum / weight);
    }
  }
}

}  // namespace Tavro::GPU
