// The whole batch calculation (every stage the parameters switch on, then
// the copy back) on a 24-megapixel RGB image, 8-bit and 16-bit, beside a
// plain copy of the image's bytes. Counters: wall seconds per stage (the
// stage table timed as the thread calls it) and the process's peak resident
// memory in MiB.

#include "bench/MemcpyReference.h"
#include "bench/StageHooks.h"
#include "engine/CalcThread.h"
#include "storage/ChannelCopy.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchStages::presetParams;
using Tavro::CalcStages;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Filters::BriselParams;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels

// A portrait-like image: a skin-toned ramp with soft structure, so the tone
// mask and the smoothing have work everywhere.
PixelPlane testImage(int type) {
  PixelPlane plane(0x1C, type, kWidth, kHeight);
  const double full = type == kTypeU8 ? 255.0 : 65535.0;
  const size_t bytes = type == kTypeU8 ? 1 : 2;
  std::vector<uint8_t> row(size_t(kWidth) * bytes);
  const double base[3] = {0.90, 0.72, 0.62};
  for (int c = 0; c < 3; ++c) {
    std::vector<uint8_t> all(size_t(kWidth) * size_t(kHeight) * bytes);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double v = base[c] * (0.75 + 0.2 * std::sin(x * 0.01 + c) * std::cos(y * 0.013)) +
                         0.03 * std::sin(x * 0.7 + y * 1.3);
        const double s = std::fmin(1.0, std::fmax(0.0, v)) * full;
        const size_t i = (size_t(y) * kWidth + size_t(x)) * bytes;
        if (bytes == 1) {
          all[i] = uint8_t(s + 0.5);
        } else {
          const uint16_t w = uint16_t(s + 0.5);
          std::memcpy(&all[i], &w, 2);
        }
      }
    Tavro::DataStorage::setData(*plane.writableChannel(2 + c), plane.channel(2 + c)->bounds(), all.data(),
                                int(kWidth * bytes));
  }
  return plane;
}

BriselParams everything() {
  BriselParams p = presetParams("TAVRO Default");
  p.correctSharpness = 20;
  p.correctBrightness = 10;
  p.correctContrast = 10;
  p.correctSaturation = 10;
  p.glowIntensity = 30;
  p.vignetteAmount = -40;
  return p;
}

// Wraps every stage so its wall time adds up under its name (the stages
// run one after the other, never inside each other).
CalcStages timed(std::map<std::string, double>& seconds) {
  CalcStages s = CalcStages::pipeline();
  auto t0 = std::make_shared<Clock::time_point>();
  auto wrap = [&seconds, t0](auto& f, const char* name) {
    BenchStages::hook(
        f, name, [t0](const char*) { *t0 = Clock::now(); },
        [&seconds, t0](const char* n) { seconds[n] += std::chrono::duration<double>(Clock::now() - *t0).count(); });
  };
  wrap(s.makeInnerRgb, "s_rgb");
  wrap(s.convertRGBtoYUV, "s_rgb2yuv");
  wrap(s.convertYUVtoRGB, "s_yuv2rgb");
  wrap(s.convertRGBtoHSI, "s_rgb2hsi");
  wrap(s.masking, "s_masking");
  wrap(s.highpass, "s_smooth");
  wrap(s.correct, "s_correct");
  wrap(s.glow, "s_glow");
  wrap(s.makeVignetteMask, "s_vignetteMask");
  wrap(s.blendColorThroughMask, "s_vignetteBlend");
  wrap(s.copyBack, "s_copyBack");
  return s;
}

double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_Batch(benchmark::State& state, int type, BriselParams params) {
  const PixelPlane original = testImage(type);
  std::map<std::string, double> seconds;
  const CalcStages stages = timed(seconds);
  const int runs = BenchStages::runBatch(state, stages, original, params);
  for (const auto& [name, s] : seconds) state.counters[name] = s / std::max(1, runs);
  state.counters["peak_MiB"] = peakMiB();
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// The reference: copying the image's bytes once.
void BM_CopyBytes(benchmark::State& state, int type) {
  const size_t bytes = size_t(kWidth) * kHeight * 3 * (type == kTypeU8 ? 1 : 2);
  Tavro::Bench::copyBytes(state, bytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK_CAPTURE(BM_CopyBytes, rgb8, -1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyBytes, rgb16, -2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch, rgb8_default, -1, presetParams("TAVRO Default"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Batch, rgb16_default, -2, presetParams("TAVRO Default"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Batch, rgb8_every_stage, -1, everything())->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Batch, rgb16_every_stage, -2, everything())
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
