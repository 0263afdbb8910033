// A two-axis extended-box blur of a 24-megapixel float channel (6000 x
// 4000) built from the blur building blocks as the retouch pipeline's
// drivers use them: strips of 64 columns read into the band buffers, three
// passes band by band, the last written transposed into an intermediate
// channel, then the same again along the other axis. At sigma 1, 2, 10 and 50:
// the time per megapixel should not grow with sigma. Beside it the same
// blur of block passes, whose sums start afresh on a grid of blocks as the
// pipeline's blur runs them (each block's fresh sum costs a window's reads
// more). Beside it a memcpy of
// the channel's samples and a plain separable Gaussian convolution (sigma 2,
// 13 taps) over the same samples in plain memory. When built with OpenCV,
// its GaussianBlur of the same samples (one thread, edge sample continued)
// at the same sigmas: the peer the extended box is measured against.

#include "processing/blur/BlurBuffers.h"
#include "processing/blur/ExtBox.h"
#include "processing/blur/GaussianKernel.h"
#include "processing/blur/StripTransfer.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"

#include <benchmark/benchmark.h>

#ifdef BRISEL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kWidth = 6000, kHeight = 4000;

std::vector<float> randomSamples() {
  std::vector<float> v(size_t(kWidth) * kHeight);
  std::mt19937 rng(1);
  for (float& x : v) x = float(rng() % 1000) / 1000.0f;
  return v;
}

const std::vector<float>& samples() {
  static const std::vector<float> v = randomSamples();
  return v;
}

// Blurs src along its columns into dst, which holds src transposed, in
// running-sum passes or in block passes.
void blurColumns(const DataChannel& src, DataChannel& dst, const Detail::sExtBoxAxis& axis, Detail::sBlurBuffers& b,
                 bool blocks) {
  const int length = src.height();
  const int bands = (length + 63) / 64;
  const RowRing whole = RowRing::powerOfTwo(length + 1, length, length);
  float acc[64];
  for (int x0 = 0; x0 < src.width(); x0 += 64) {
    const int count = std::min(64, src.width() - x0);
    Detail::loadPremultiplied(src, nullptr, b, Rect(x0, 0, x0 + count, length), 0);
    const float* from[3] = {b.first, b.second, b.first};
    float* to[3] = {b.second, b.first, b.second};
    for (int p = 0; p < 3; ++p) {
      const bool last = p == 2;
      const int stride = last ? b.rowStride() : 64;
      if (blocks) {
        for (int band = 0; band < bands; ++band)
          Detail::extBoxBlockPassInRing(from[p], to[p], axis, band, length, count, 64, stride, last, whole);
        continue;
      }
      Detail::extBoxStartSum(from[p], acc, axis, length, count, 64);
      for (int band = 0; band < bands; ++band)
        Detail::extBoxPass(from[p], to[p], acc, axis, band, length, count, 64, stride, last);
    }
    Detail::storeNormalized(dst, nullptr, b, Rect(0, x0, length, x0 + count), 0, b.rowStride(), false);
  }
}

// Argument: sigma; the second, when given and 1, block passes.
void BM_ExtBoxBlur(benchmark::State& state) {
  DataChannel image(kWidth, kHeight, kTypeF32), across(kHeight, kWidth, kTypeF32), out(kWidth, kHeight, kTypeF32);
  setData(image, image.bounds(), samples().data(), kWidth * int32_t(sizeof(float)));
  Detail::sExtBoxAxis axes[2];
  const float sigma = float(state.range(0));
  extBoxParams(axes, 3, sigma, sigma);
  Detail::sBlurBuffers buffers(std::max(kWidth, kHeight));
  const bool blocks = state.range(1) != 0;
  for (auto _ : state) {
    blurColumns(image, across, axes[1], buffers, blocks);
    blurColumns(across, out, axes[0], buffers, blocks);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<float> copy(samples().size());
  for (auto _ : state) {
    std::memcpy(copy.data(), samples().data(), copy.size() * sizeof(float));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

// Rows, then columns, with the edge sample continued.
void BM_PlainGaussian(benchmark::State& state) {
  std::vector<float> kernel;
  gaussianKernel(kernel, 255, float(state.range(0)));
  const int r = int(kernel.size()) / 2;
  std::vector<float> tmp(samples().size()), out(samples().size());
  const float* in = samples().data();
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k)
          s += kernel[size_t(k + r)] * in[size_t(y) * kWidth + std::clamp(x + k, 0, kWidth - 1)];
        tmp[size_t(y) * kWidth + x] = s;
      }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k)
          s += kernel[size_t(k + r)] * tmp[size_t(std::clamp(y + k, 0, kHeight - 1)) * kWidth + x];
        out[size_t(y) * kWidth + x] = s;
      }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

#ifdef BRISEL_HAVE_OPENCV
void BM_OpenCvGaussian(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat in(kHeight, kWidth, CV_32F, const_cast<float*>(samples().data()));
  cv::Mat out(kHeight, kWidth, CV_32F);
  const double sigma = double(state.range(0));
  for (auto _ : state) {
    cv::GaussianBlur(in, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_OpenCvGaussian)
    ->Name("openCvGaussianBlur/24MP/sigma")
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Memcpy)->Name("memcpy/24MP")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtBoxBlur)
    ->Name("extBoxBlur/24MP")
    ->ArgNames({"sigma", "blocks"})
    ->ArgsProduct({{1, 2, 10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGaussian)->Name("plainGaussian/24MP/sigma")->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
