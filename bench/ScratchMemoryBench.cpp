// A guided filter's band buffers as its stages meet them: a set of float
// arrays of a 6000-pixel-wide image (two of 12 MB, two of 9 MB and one of
// 40 MB) taken, written whole and dropped, on one thread; from the scratch
// cache beside the general heap (new[] and delete[] of the same arrays, the
// plain way to hold them). FromScratchCold gives the cache back
// between iterations (untimed), so every set lands on newly mapped memory,
// as the first filter of a job does. The ratio scratch / heap is the
// figure; bytes per second count the bytes written.

#include "core/ScratchMemory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Tavro::MT::ScratchBuffer;

constexpr std::size_t kWidth = 6000;
const std::size_t kFloats[] = {8 * 64 * kWidth, 8 * 64 * kWidth, 6 * 64 * kWidth, 6 * 64 * kWidth, 6 * 280 * kWidth};

struct FromScratch {
  static constexpr bool kTrim = false;
  using Held = ScratchBuffer;
  static Held take(std::size_t n) { return ScratchBuffer(n * sizeof(float)); }
  static float* data(Held& h) { return h.as<float>(); }
};

struct FromScratchCold : FromScratch {
  static constexpr bool kTrim = true;
};

struct FromHeap {
  static constexpr bool kTrim = false;
  using Held = std::unique_ptr<float[]>;
  static Held take(std::size_t n) { return Held(new float[n]); }
  static float* data(Held& h) { return h.get(); }
};

template <class Source>
void BM_GuidedBandBuffers(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<typename Source::Held> held;
    for (std::size_t n : kFloats) {
      held.push_back(Source::take(n));
      std::memset(Source::data(held.back()), 0x3F, n * sizeof(float));
      bytes += n * sizeof(float);
    }
    benchmark::ClobberMemory();
    held.clear();
    if (Source::kTrim) {
      state.PauseTiming();
      Tavro::MT::trimScratchMemory();
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
  Tavro::MT::trimScratchMemory();
}

BENCHMARK_TEMPLATE(BM_GuidedBandBuffers, FromHeap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GuidedBandBuffers, FromScratch)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GuidedBandBuffers, FromScratchCold)->Unit(benchmark::kMillisecond);

}  // namespace
