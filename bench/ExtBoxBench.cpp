// Extended-box passes on one thread, at each lane width the processor
// offers (128 is the SSE form, the reference of the ratio; 256 the 256-bit
// form), beside the plain form and a memcpy of the strip.
//
// extBoxPass/lanes/sigma: three passes over a strip of 64 columns and 4096
// positions (64 bands, 1 MB a buffer: past the second-level cache), band by
// band and alternating between the two band buffers, the last pass
// transposed. extBoxRing/lanes/transposed/sigma: one block pass (its sums
// made afresh every block, as the blur drivers run it) through rings of
// 256 rows as the blur drivers hold the band (64 KB a buffer, in the
// second-level cache), so the memory costs less than in the strip: a
// pass bound by its arithmetic gains more from the wide lanes here than in
// the strip. items_per_second is samples per second: it should not fall as
// sigma grows in the strip, the passes being running sums, and only by a
// block's fresh sums in the ring.

#include "processing/blur/BlurBuffers.h"
#include "processing/blur/ExtBox.h"
#include "core/LaneWidth.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

constexpr int kLength = 4096;
constexpr int kColumns = 64;
constexpr int kRingRows = 256;

using PassFn = void (*)(const float*, float*, float*, const Detail::sExtBoxAxis&, int, int, int, int, int, bool);

// Holds the passes to lanes of at most bits for its lifetime; false (and
// the benchmark skipped) when the processor offers fewer.
struct Lanes {
  explicit Lanes(benchmark::State& state, int bits) {
    offered = bits <= Simd::laneBits();
    if (!offered)
      state.SkipWithError("lanes not offered");
    else
      Simd::limitLaneBits(bits);
  }
  ~Lanes() { Simd::allowWideLanes(true); }
  bool offered;
};

std::vector<float> samples(std::size_t n) {
  std::vector<float> v(n);
  std::mt19937 rng(1);
  for (float& x : v) x = static_cast<float>(rng() % 1000) / 1000.0f;
  return v;
}

void threePasses(PassFn pass, Detail::sBlurBuffers& b, float* out, const Detail::sExtBoxAxis& axis) {
  float acc[kColumns];
  const int bands = (kLength + 63) / 64;
  const float* src[3] = {b.first, b.second, b.first};
  float* dst[3] = {b.second, b.first, out};
  for (int p = 0; p < 3; ++p) {
    const bool last = p == 2;
    Detail::extBoxStartSum(src[p], acc, axis, kLength, kColumns, kColumns);
    for (int band = 0; band < bands; ++band)
      pass(src[p], dst[p], acc, axis, band, kLength, kColumns, kColumns, last ? b.rowStride() : kColumns, last);
  }
}

// Arguments: lanes (0 for the plain form), sigma.
void BM_ExtBox(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  Lanes lanes(state, bits == 0 ? 128 : bits);
  if (!lanes.offered) return;
  Detail::sExtBoxAxis axes[2];
  extBoxParams(axes, 3, static_cast<float>(state.range(1)), 0.0f);
  Detail::sBlurBuffers b(kLength);
  const std::vector<float> input = samples(static_cast<std::size_t>(kColumns) * kLength);
  std::vector<float> out(b.capacity());
  const PassFn pass = bits != 0 ? &Detail::extBoxPass : &Detail::extBoxPassAlt;
  for (auto _ : state) {
    std::memcpy(b.first, input.data(), input.size() * sizeof(float));
    threePasses(pass, b, out.data(), axes[0]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLength);
}

// Arguments: lanes, transposed, sigma. One pass over kLength positions
// whose rows live in rings of kRingRows; the source ring is not refilled,
// which changes the values, not the work.
void BM_ExtBoxRing(benchmark::State& state) {
  Lanes lanes(state, static_cast<int>(state.range(0)));
  if (!lanes.offered) return;
  const bool transposed = state.range(1) != 0;
  Detail::sExtBoxAxis axes[2];
  extBoxParams(axes, 3, static_cast<float>(state.range(2)), 0.0f);
  Detail::sBlurBuffers b(kRingRows);
  const std::vector<float> input = samples(static_cast<std::size_t>(kColumns) * kRingRows);
  std::memcpy(b.first, input.data(), input.size() * sizeof(float));
  const RowRing ring = RowRing::powerOfTwo(kRingRows, kLength, kLength);
  const int stride = transposed ? b.rowStride() : kColumns;
  for (auto _ : state) {
    for (int band = 0; band < kLength / 64; ++band)
      Detail::extBoxBlockPassInRing(b.first, b.second, axes[0], band, kLength, kColumns, kColumns, stride, transposed,
                                    ring);
    benchmark::DoNotOptimize(b.second);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLength);
}

void BM_MemcpyStrip(benchmark::State& state) {
  std::vector<float> a(static_cast<std::size_t>(kColumns) * kLength, 0.5f), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(float));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLength);
}

BENCHMARK(BM_MemcpyStrip)->Name("memcpy/strip");
BENCHMARK(BM_ExtBox)
    ->Name("extBoxPass")
    ->ArgNames({"lanes", "sigma"})
    ->ArgsProduct({{128, 256}, {2, 10, 50}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtBoxRing)
    ->Name("extBoxRing")
    ->ArgNames({"lanes", "transposed", "sigma"})
    ->ArgsProduct({{128, 256}, {0, 1}, {2, 10, 50}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtBox)
    ->Name("extBoxPassAlt")
    ->ArgNames({"lanes", "sigma"})
    ->ArgsProduct({{0}, {2, 10, 50}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
