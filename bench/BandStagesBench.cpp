// Per-pixel steps that run in pieces of a fixed size on the job pool, on a
// 24-megapixel plane (6000 x 4000): the automatic tone scan and the
// correction (sharpening, brightness, contrast, hue and saturation), the
// HSI conversion, and one guided filter over three 8-bit channels with a
// float grey guide (window radius 8), once with the four-lane kernels and
// once with their scalar forms (the same bits, the reference); the tone
// scan and mask from the RGB plane with their eight-lane kernels and held
// to four lanes (the same bits, the reference). Each
// row reports wall time and, as "cores", the process's CPU time over its wall
// time. Run once with TAVRO_OVERRIDE_THREADS=1 and once without: the ratio of
// the two wall times is the step's parallel speed-up on this machine.
// The batch smoothing (three guided blurs, grain and recombination of an
// 8-bit image in place) runs with its blurs band by band and with the blurs
// over whole planes one after the other (the same bits): besides the times,
// "tile_MiB" is the most tile bytes it held beyond its inputs.

#include "core/JobsPool.h"
#include "core/LaneWidth.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/Correction.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/NoiseField.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/RowSums.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/kernels/ToneMask.h"
#include "retouch/kernels/ToneScan.h"
#include "storage/ChannelCopy.h"
#include "storage/TileMemory.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::PixelPlane;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Skin-like colours with texture, as HSI and as YUV.
struct Planes {
  PixelPlane rgb{0x1Cu, kTypeU8, kWidth, kHeight};
  PixelPlane hsi{kHsiChannels, kTypeF32, kWidth, kHeight};
  PixelPlane yuv{kHsiChannels, kTypeF32, kWidth, kHeight};
  Planes() {
    std::vector<uint8_t> v(size_t(kWidth) * kHeight);
    for (int k = 0; k < 3; ++k) {
      uint32_t s = 777u + uint32_t(k);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          s = s * 1664525u + 1013904223u;
          const int base = (x / 600 + y / 450) % 2 ? 215 - 35 * k : 120 + 10 * k;
          v[size_t(y) * kWidth + x] = uint8_t(std::min(255, std::max(0, base + int((s >> 24) & 31) - 16)));
        }
      Tavro::DataStorage::setData(*rgb.writableChannel(2 + k), Rect(0, 0, kWidth, kHeight), v.data(), kWidth);
    }
    convertRGBtoHSI(rgb, hsi, Rect(0, 0, kWidth, kHeight), nullptr);
    convertRGBtoYUV(rgb, yuv, Rect(0, 0, kWidth, kHeight), nullptr);
  }
  static Planes& get() {
    static Planes planes;
    return planes;
  }
};

template <class F>
void timed(benchmark::State& state, F&& f) {
  double cpu = 0.0, wall = 0.0;
  for (auto _ : state) {
    const double c0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += processCpuSeconds() - c0;
  }
  state.counters["cores"] = wall > 0.0 ? cpu / wall : 0.0;
  state.counters["workers"] = Tavro::MT::JobsPool::instance().threadCount();
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_ToneScan(benchmark::State& state) {
  Planes& p = Planes::get();
  timed(state, [&] {
    ToneScanSums sums;
    scanToneSums(p.hsi, Rect(0, 0, kWidth, kHeight), nullptr, sums);
    benchmark::DoNotOptimize(sums.sumI);
  });
}
BENCHMARK(BM_ToneScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The automatic tone and its mask formed from the RGB plane tile by tile,
// without feathering: wide 1 lets the kernels take eight lanes where the
// processor has AVX2, wide 0 holds them to four.
void BM_ToneMaskFromRgb(benchmark::State& state) {
  Planes& p = Planes::get();
  Tavro::DataStorage::Simd::allowWideLanes(state.range(0) != 0);
  ToneMaskParams params;
  params.kMAu = 1;
  params.kMFu = 0.5f;
  params.kMLa = 0.5f;
  params.kMFe = 0.0f;
  Tavro::DataStorage::DataChannel mask(kWidth, kHeight, kTypeU8);
  QString error;
  timed(state, [&] {
    BriselMasking(nullptr, Point(0, 0), Point(kWidth, kHeight), nullptr, p.rgb, p.rgb, params, mask, nullptr, error);
    benchmark::DoNotOptimize(mask);
  });
  Tavro::DataStorage::Simd::allowWideLanes(true);
}
BENCHMARK(BM_ToneMaskFromRgb)
    ->ArgName("wide")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_Correction(benchmark::State& state) {
  Planes& p = Planes::get();
  BriselParams params;
  params.correctSharpness = 30;
  params.correctBrightness = 10;
  params.correctContrast = 15;
  params.correctHue = 5;
  params.correctSaturation = 20;
  timed(state, [&] {
    PixelPlane out;
    MakeCorrection(Rect(0, 0, kWidth, kHeight), p.yuv, params, out, nullptr);
    benchmark::DoNotOptimize(out.channel(kChannelY));
  });
}
BENCHMARK(BM_Correction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RgbToHsi(benchmark::State& state) {
  Planes& p = Planes::get();
  Tavro::DataStorage::Simd::limitLaneBits(state.range(0) != 0 ? 512 : 0);
  PixelPlane hsi(kHsiChannels, kTypeF32, kWidth, kHeight);
  // Once untimed, so the planes' tiles are in place for both forms alike.
  convertRGBtoHSI(p.rgb, hsi, Rect(0, 0, kWidth, kHeight), nullptr);
  timed(state, [&] { convertRGBtoHSI(p.rgb, hsi, Rect(0, 0, kWidth, kHeight), nullptr); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_RgbToHsi)->ArgName("sse")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GuidedFilter(benchmark::State& state) {
  Planes& p = Planes::get();
  Tavro::DataStorage::Simd::limitLaneBits(state.range(0) != 0 ? 512 : 0);
  const Tavro::DataStorage::DataChannel& guide = *p.yuv.channel(kChannelY);
  PixelPlane out(0x1Cu, kTypeU8, kWidth, kHeight);
  guidedFilter(p.rgb, out, guide, 8, Rect(0, 0, kWidth, kHeight), nullptr);
  timed(state, [&] { guidedFilter(p.rgb, out, guide, 8, Rect(0, 0, kWidth, kHeight), nullptr); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_GuidedFilter)->ArgName("sse")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Smoothing(benchmark::State& state) {
  Planes& p = Planes::get();
  Detail::setBlurChain(state.range(0) != 0);
  Tavro::DataStorage::DataChannel mask(kWidth, kHeight, kTypeU8);
  const uint8_t full = 200;
  mask.fill(mask.bounds(), &full);
  BriselParams params;
  params.noiseAmount = 20;
  params.bigSpotBlur = 30;
  std::size_t held = 0;
  double cpu = 0.0, wall = 0.0;
  std::vector<uint8_t> samples(std::size_t(kWidth) * kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    // The image's own tiles, as a run's working plane: writing them makes
    // no copy.
    PixelPlane image(0x1Cu, kTypeU8, kWidth, kHeight);
    for (int id = 2; id < 5; ++id) {
      Tavro::DataStorage::getData(*p.rgb.channel(id), Rect(0, 0, kWidth, kHeight), samples.data(), kWidth);
      Tavro::DataStorage::setData(*image.writableChannel(id), Rect(0, 0, kWidth, kHeight), samples.data(), kWidth);
    }
    Tavro::DataStorage::DataChannel guide(*p.yuv.channel(kChannelY));
    const std::size_t before = Tavro::DataStorage::tileBytesInUse();
    Tavro::DataStorage::resetTileBytesPeak();
    state.ResumeTiming();
    const double c0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    QString error;
    BriselHighpass(Rect(0, 0, kWidth, kHeight), kWidth, kHeight, nullptr, image, guide, mask, params, image, nullptr,
                   error, &guide);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += processCpuSeconds() - c0;
    held = std::max(held, Tavro::DataStorage::tileBytesPeak() - before);
  }
  Detail::setBlurChain(true);
  state.counters["cores"] = wall > 0.0 ? cpu / wall : 0.0;
  state.counters["cpu_s"] = cpu / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["tile_MiB"] = double(held) / 1048576.0;
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_Smoothing)->ArgName("bands")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Holds the kernels to lanes of 256 or 128 bits, or to their scalar forms
// (0); false, with the benchmark skipped, when the processor lacks them.
bool holdLanesTo(benchmark::State& state, int lanes) {
  if (lanes > Tavro::DataStorage::Simd::laneBits()) {
    state.SkipWithError("lanes not offered here");
    return false;
  }
  Tavro::DataStorage::Simd::limitLaneBits(lanes);
  return true;
}

// Eight pixels a step, four, and one at a time, in milliseconds.
void laneForms(benchmark::internal::Benchmark* b) {
  b->ArgName("lanes")->Arg(256)->Arg(128)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The skin's grain: the noise field, its blur and its warp, with the field
// and the warp eight pixels at a time (lanes 256), four at a time (128), and
// per pixel (0); the blur's loads and stores in lanes but for 0.
void BM_NoiseGrain(benchmark::State& state) {
  const int lanes = int(state.range(0));
  if (!holdLanesTo(state, lanes)) return;
  Tavro::DataStorage::DataChannel grain(kWidth, kHeight, kTypeF32);
  MakeNoiseData(Rect(0, 0, kWidth, kHeight), kWidth, kHeight, grain, nullptr);
  timed(state, [&] { MakeNoiseData(Rect(0, 0, kWidth, kHeight), kWidth, kHeight, grain, nullptr); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_NoiseGrain)->Apply(laneForms)->Iterations(3);

// The recombination of one 8-bit channel with its blurs and grain under a
// mask that is zero on a sixth of the pixels: eight pixels in one vector
// (lanes 256), in two (128), and one by one (0).
void BM_Recombine(benchmark::State& state) {
  const int lanes = int(state.range(0));
  if (!holdLanesTo(state, lanes)) return;
  using Tavro::DataStorage::DataChannel;
  Planes& p = Planes::get();
  const DataChannel& src = *p.rgb.channel(2);
  DataChannel a(kWidth, kHeight, kTypeF32), b(kWidth, kHeight, kTypeF32), c(kWidth, kHeight, kTypeF32),
      n(kWidth, kHeight, kTypeF32);
  DataChannel mask(kWidth, kHeight, kTypeU8);
  std::vector<float> row(kWidth);
  std::vector<uint8_t> m(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      row[size_t(x)] = float((x * 7 + y * 3) % 256) / 255.0f;
      m[size_t(x)] = (x + y) % 6 == 0 ? 0 : uint8_t((x * 13 + y) % 256);
    }
    const Rect line(0, y, kWidth, y + 1);
    for (DataChannel* f : {&a, &b, &c, &n})
      Tavro::DataStorage::setData(*f, line, row.data(), kWidth * int(sizeof(float)));
    Tavro::DataStorage::setData(mask, line, m.data(), kWidth);
  }
  const HighpassArgs args{0.4f, 0.2f, 0.8f, 0.5f, 12};
  DataChannel dst(src);
  timed(state, [&] { Highpass_PP(-1, src.bounds(), nullptr, args, mask, src, a, b, c, n, dst); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_Recombine)->Apply(laneForms)->Iterations(5);

// The tone mask's feathering: an 8-bit channel blurred with sigma 5 into
// another, lanes on and off.
void BM_MaskBlur(benchmark::State& state) {
  Planes& p = Planes::get();
  Tavro::DataStorage::Simd::limitLaneBits(state.range(0) != 0 ? 512 : 0);
  const Tavro::DataStorage::DataChannel& src = *p.rgb.channel(2);
  Tavro::DataStorage::DataChannel dst(kWidth, kHeight, kTypeU8);
  blurChannel(src, dst, 5.0f, 5.0f, src.bounds(), src.bounds(), nullptr, true);
  timed(state, [&] { blurChannel(src, dst, 5.0f, 5.0f, src.bounds(), src.bounds(), nullptr, true); });
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_MaskBlur)->ArgName("sse")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
