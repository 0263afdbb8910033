// The guided-filter blur and the whole skin-smoothing stage on a
// 24-megapixel 8-bit RGB image (6000 x 4000), beside OpenCV's
// ximgproc::guidedFilter with the same radius and ε when it is installed.
// Each run reports the process's peak resident memory (peakMB) and the
// memory of the image itself (imageMB); run one benchmark per process
// (--benchmark_filter) to read the peak of that benchmark alone.

#include "bench/SkinTones.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "storage/ChannelCopy.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef BRISEL_HAVE_OPENCV_XIMGPROC
#include <opencv2/core.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>
#endif

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRadius = 8;  // the fine blur's radius at this size

// Reads the highest resident size so far from Linux's process status, given in kB. Returns 0 where
// the file cannot be opened or has no such line. The mark never falls while the process lives, so
// memory used by earlier set-up counts as well.
double peakMB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  std::fclose(f);
  return kb / 1024.0;
}

// The input shared by the benchmarks, built on the first get() and outside the timed loops. It is
// handed out non-const, so a benchmark that writes pixels must work on a plane of its own, or
// later ones would measure a different picture.
struct Image {
  PixelPlane rgb{0x1Cu, kTypeU8, kWidth, kHeight};
  PixelPlane yuv{kHsiChannels, kTypeF32, kWidth, kHeight};
  std::vector<float> host[3];
  std::vector<float> luma;
  Image() {
    for (int k = 0; k < 3; ++k) {
      const auto v = Tavro::Bench::skinChannel(k, kWidth, kHeight);
      Tavro::DataStorage::setData(*rgb.writableChannel(2 + k), Rect(0, 0, kWidth, kHeight), v.data(), kWidth);
    }
    // Has to follow the loop that fills rgb, since the guide channel used by the filters is
    // computed from those pixels.
    convertRGBtoYUV(rgb, yuv, Rect(0, 0, kWidth, kHeight), nullptr);
  }
  static Image& get() {
    static Image image;
    return image;
  }
};

void report(benchmark::State& state) {
  state.counters["peakMB"] = peakMB();
  // 3 bytes a pixel for the 8-bit RGB and 12 for three float channels: 360,000,000 bytes, or about
  // 343 MB.
  state.counters["imageMB"] = double(kWidth) * kHeight * (3 + 12) / (1024.0 * 1024.0);
  // The cast comes first so the product is formed in 64 bits; at 24 million pixels an iteration, a
  // 32-bit int would overflow from the 90th on.
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_GuidedFilter(benchmark::State& state) {
  Image& im = Image::get();
  for (auto _ : state) {
    // Made anew in each iteration, so the output's memory counts in both the time and peakMB.
    PixelPlane out(0x1Cu, kTypeF32, kWidth, kHeight);
    guidedFilter(im.rgb, out, *im.yuv.channel(kChannelY), kRadius, Rect(0, 0, kWidth, kHeight), nullptr);
    benchmark::DoNotOptimize(out.channel(2));
  }
  report(state);
}
BENCHMARK(BM_GuidedFilter)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef BRISEL_HAVE_OPENCV_XIMGPROC
void BM_GuidedFilterOpenCV(benchmark::State& state) {
  Image& im = Image::get();
  cv::Mat guide(kHeight, kWidth, CV_32F), src(kHeight, kWidth, CV_32FC3), dst;
  // Rows are given in bytes, 6000 floats of 4 bytes each. This and the loop below only convert the
  // planes to OpenCV's layout, ahead of the timed part.
  Tavro::DataStorage::getData(*im.yuv.channel(kChannelY), Rect(0, 0, kWidth, kHeight), guide.ptr<float>(), kWidth * 4);
  std::vector<uint8_t> c(size_t(kWidth) * kHeight);
  for (int k = 0; k < 3; ++k) {
    Tavro::DataStorage::getData(*im.rgb.channel(2 + k), Rect(0, 0, kWidth, kHeight), c.data(), kWidth);
    for (int y = 0; y < kHeight; ++y) {
      float* row = src.ptr<float>(y);
      // Interleaves the channels and maps 0..255 to 0..1, so 255 becomes 1.0 and 51 becomes 0.2.
      for (int x = 0; x < kWidth; ++x) row[3 * x + k] = c[size_t(y) * kWidth + x] / 255.0f;
    }
  }
  for (auto _ : state) {
    // The final -1 keeps the output at the depth of the source, here float.
    cv::ximgproc::guidedFilter(guide, src, dst, kRadius, 0.01, -1);
    benchmark::DoNotOptimize(dst.data);
  }
  report(state);
}
BENCHMARK(BM_GuidedFilterOpenCV)->Unit(benchmark::kMillisecond)->Iterations(2);
#endif

void BM_MakeBlurViaGuided(benchmark::State& state) {
  Image& im = Image::get();
  for (auto _ : state) {
    // Made inside the loop, so their allocation is part of the measured stage.
    PixelPlane A(0x1Cu, kTypeF32, kWidth, kHeight), B(0x1Cu, kTypeF32, kWidth, kHeight),
        C(0x1Cu, kTypeF32, kWidth, kHeight);
    DataChannel D(kWidth, kHeight, kTypeF32);
    MakeBlurViaGuided(Rect(0, 0, kWidth, kHeight), kWidth, kHeight, true, im.rgb, *im.yuv.channel(kChannelY), A, B, C,
                      D, nullptr);
    benchmark::DoNotOptimize(C.channel(2));
  }
  report(state);
}
BENCHMARK(BM_MakeBlurViaGuided)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BriselHighpass(benchmark::State& state) {
  Image& im = Image::get();
  DataChannel mask(kWidth, kHeight, kTypeU8);
  {
    std::vector<uint8_t> m(size_t(kWidth) * kHeight);
    // i / kWidth is the row. Of every 512 rows the first 256 are fully 255, and the other 256
    // repeat 0, 60, 120 across. As 6000 divides by 3, these form vertical stripes: row 300 starts
    // with 0, 60, 120. The stage thus meets both uniform and busy mask areas.
    for (size_t i = 0; i < m.size(); ++i) m[i] = uint8_t((i / kWidth) % 512 < 256 ? 255 : (i % 3) * 60);
    Tavro::DataStorage::setData(mask, Rect(0, 0, kWidth, kHeight), m.data(), kWidth);
  }
  BriselParams params;
  params.baseBlur = 20, params.detailBlur = 29, params.bigSpotBlur = 55, params.noiseAmount = 10;
  params.smoothFade = 0.7f;
  QString error;
  for (auto _ : state) {
    // The call below takes this plane as its input and as its target, so each iteration starts
    // from the original picture. Made outside the loop, it would be smoothed again on every
    // further iteration.
    PixelPlane working(im.rgb);
    BriselHighpass(Rect(0, 0, kWidth, kHeight), kWidth, kHeight, nullptr, working, *im.yuv.channel(kChannelY), mask,
                   params, working, nullptr, error);
    benchmark::DoNotOptimize(working.channel(2));
  }
  report(state);
}
BENCHMARK(BM_BriselHighpass)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: one copy of the 24-megapixel image's three channels.
void BM_CopyImage(benchmark::State& state) {
  Image& im = Image::get();
  std::vector<uint8_t> a(size_t(kWidth) * kHeight * 3), b(a.size());
  // Packs the channels one after another, starting at bytes 0, 24,000,000 and 48,000,000, so that
  // the timed part is a single memcpy of 72 million bytes.
  for (int k = 0; k < 3; ++k)
    Tavro::DataStorage::getData(*im.rgb.channel(2 + k), Rect(0, 0, kWidth, kHeight),
                                a.data() + size_t(k) * kWidth * kHeight, kWidth);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
  report(state);
}
// No iteration count is fixed here, unlike for the slow stages above: a copy is short, so the
// library chooses how many give a steady time.
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond);

}  // namespace
