// The multiply and alpha-blend SSE2 kernels on one 4096-element run (a whole
// tile passed as one row), beside the operation's element loop on 4095
// elements (a width the gate sends to the loop) and beside memcpy of the
// same destination bytes. Counter Mpix/s: elements written per second.
// Aligned pointers: the kernels' streaming-store path.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "processing/ChannelTraits.h"
#include "processing/ops/AlphaBlendKernels.h"
#include "processing/ops/AlphaBlendOp.h"
#include "processing/ops/MultiplyKernels.h"
#include "processing/ops/MultiplyOp.h"
#include "storage/TileGrid.h"

namespace {

using namespace Tavro::DataStorage;

constexpr int kRun[2] = {int(Detail::kTileElements), 1};
constexpr int kLoopRun[2] = {int(Detail::kTileElements) - 1, 1};

// Sample storage for one operand. The 64 spare elements outnumber the at most 15 bytes that p()
// skips, so a whole tile always fits behind the aligned pointer.
template <int T>
struct Buffer {
  explicit Buffer(unsigned seed) : data(Detail::kTileElements + 64) {
    // A fixed seed repeats the same samples in every run, while different seeds keep the operands
    // from being equal.
    std::mt19937 rng(seed);
    for (auto& s : data) {
      // Type -3 gets fractions from 0 to 0.99999: a draw of 250000 leaves 50000 and gives 0.5.
      // Other types convert the raw draw.
      if constexpr (T == -3)
        s = float(rng() % 100000) / 100000.0f;
      else
        s = Sample<T>(rng());
    }
  }
  // Rounds the start up to a multiple of 16: 0x1008 becomes 0x1010, and 0x1010 stays. The vector
  // is never resized, so each call returns the same pointer.
  Sample<T>* p() {
    auto base = reinterpret_cast<std::uintptr_t>(data.data());
    return reinterpret_cast<Sample<T>*>((base + 15) & ~std::uintptr_t{15});
  }
  std::vector<Sample<T>> data;
};

// Call after the timing loop, when iterations() is the final count. kIsRate divides by the elapsed
// time: 1000 runs of 4096 elements are 4.096 million, which over 0.001 s reports 4096.
void rate(benchmark::State& state, int elements) {
  state.counters["Mpix/s"] =
      benchmark::Counter(double(elements) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

template <int T>
void BM_Memcpy(benchmark::State& state) {
  Buffer<T> a(1), d(2);
  for (auto _ : state) {
    std::memcpy(d.p(), a.p(), Detail::kTileElements * sizeof(Sample<T>));
    // Lets the pointer escape, so that the clobber below counts as a possible read of the copied
    // bytes and the copy cannot be dropped as unused.
    benchmark::DoNotOptimize(d.p());
    benchmark::ClobberMemory();
  }
  rate(state, Detail::kTileElements);
}

template <int T>
void BM_MulKernel(benchmark::State& state) {
  Buffer<T> a(1), b(2), d(3);
  for (auto _ : state) {
    Simd::mul<T, T, T>(kRun, d.p(), a.p(), b.p());
    benchmark::ClobberMemory();
  }
  rate(state, Detail::kTileElements);
}

template <int T>
void BM_MulLoop(benchmark::State& state) {
  Buffer<T> a(1), b(2), d(3);
  DataProcessing_mul<T, T, T> op;
  for (auto _ : state) {
    op.process(d.p(), a.p(), b.p(), kLoopRun, 0);
    benchmark::ClobberMemory();
  }
  // Must equal kLoopRun[0], or the rate is scaled wrongly.
  rate(state, 4095);
}

// mode 0 union at opacity 0.7 (alphaUnionOpacity), mode 2 at full opacity
// (alphaUnion), mode 4 scaled input 2 (alphaScale).
template <int T, int Mode>
void BM_AlphaKernel(benchmark::State& state) {
  Buffer<T> a(1), b(2), d(3);
  for (auto _ : state) {
    // Chosen at compile time; any Mode other than 0 and 2 lands in alphaScale, which reads b
    // alone.
    if constexpr (Mode == 0)
      Simd::alphaUnionOpacity<T, T, T>(kRun, d.p(), a.p(), b.p(), 0.7f);
    else if constexpr (Mode == 2)
      Simd::alphaUnion<T, T, T>(kRun, d.p(), a.p(), b.p());
    else
      Simd::alphaScale<T, T>(kRun, d.p(), b.p(), 0.7f);
    benchmark::ClobberMemory();
  }
  rate(state, Detail::kTileElements);
}

template <int T, int Mode>
void BM_AlphaLoop(benchmark::State& state) {
  Buffer<T> a(1), b(2), d(3);
  DataProcessing_alpha_blend<T, T, T> op;
  // Matches the kernel rows: alphaUnion takes no opacity, so mode 2 runs at 1, the others at 0.7.
  op.setOpacity(Mode == 2 ? 1.0f : 0.7f);
  for (auto _ : state) {
    // Set inside the timed loop, so its cost counts in the rate.
    op.setMode(Mode);
    op.process(d.p(), a.p(), b.p(), kLoopRun, 0);
    benchmark::ClobberMemory();
  }
  rate(state, 4095);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Memcpy, -1);
BENCHMARK_TEMPLATE(BM_Memcpy, -2);
BENCHMARK_TEMPLATE(BM_Memcpy, -3);
BENCHMARK_TEMPLATE(BM_MulKernel, -1);
BENCHMARK_TEMPLATE(BM_MulLoop, -1);
BENCHMARK_TEMPLATE(BM_MulKernel, -2);
BENCHMARK_TEMPLATE(BM_MulLoop, -2);
BENCHMARK_TEMPLATE(BM_MulKernel, -3);
BENCHMARK_TEMPLATE(BM_MulLoop, -3);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -1, 0);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -1, 0);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -1, 2);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -1, 2);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -1, 4);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -1, 4);
// Types -2 and -3 run modes 0 and 4; mode 2 is timed for -1 alone.
BENCHMARK_TEMPLATE(BM_AlphaKernel, -2, 0);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -2, 0);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -2, 4);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -2, 4);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -3, 0);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -3, 0);
BENCHMARK_TEMPLATE(BM_AlphaKernel, -3, 4);
BENCHMARK_TEMPLATE(BM_AlphaLoop, -3, 4);
