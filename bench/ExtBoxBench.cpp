// Three extended-box passes over a strip of 64 columns and 4096 positions
// (64 bands), band by band and alternating between the two band buffers,
// the last pass transposed, as the blur drivers run them; at sigma 2, 10
// and 50, with the SSE pass and the plain pass, beside a memcpy of the
// strip. items_per_second is pixels per second: it should not fall as sigma
// grows, the passes being running sums.

#include "processing/blur/BlurBuffers.h"
#include "processing/blur/ExtBox.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

constexpr int kLength = 4096;
constexpr int kColumns = 64;

using PassFn = void (*)(const float*, float*, float*, const Detail::sExtBoxAxis&, int, int, int,
                        int, int, bool);

void threePasses(PassFn pass, Detail::sBlurBuffers& b, float* out, const Detail::sExtBoxAxis& axis)
{
    float acc[kColumns];
    const int bands = (kLength + 63) / 64;
    const float* src[3] = {b.first, b.second, b.first};
    float* dst[3] = {b.second, b.first, out};
    for (int p = 0; p < 3; ++p) {
        const bool last = p == 2;
        Detail::extBoxStartSum(src[p], acc, axis, kLength, kColumns, kColumns);
        for (int band = 0; band < bands; ++band)
            pass(src[p], dst[p], acc, axis, band, kLength, kColumns, kColumns,
                 last ? b.rowStride() : kColumns, last);
    }
}

template <bool kVector>
void BM_ExtBox(benchmark::State& state)
{
    Detail::sExtBoxAxis axes[2];
    extBoxParams(axes, 3, static_cast<float>(state.range(0)), 0.0f);
    Detail::sBlurBuffers b(kLength);
    std::vector<float> input(static_cast<std::size_t>(kColumns) * kLength);
    std::mt19937 rng(1);
    for (float& v : input)
        v = static_cast<float>(rng() % 1000) / 1000.0f;
    std::vector<float> out(b.capacity());
    const PassFn pass = kVector ? &Detail::extBoxPass : &Detail::extBoxPassAlt;
    for (auto _ : state) {
        std::memcpy(b.first, input.data(), input.size() * sizeof(float));
        threePasses(pass, b, out.data(), axes[0]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kLength);
}

void BM_MemcpyStrip(benchmark::State& state)
{
    std::vector<float> a(static_cast<std::size_t>(kColumns) * kLength, 0.5f), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(float));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kLength);
}

BENCHMARK(BM_MemcpyStrip)->Name("memcpy/strip");
BENCHMARK(BM_ExtBox<true>)->Name("extBoxPass/sigma")->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtBox<false>)->Name("extBoxPassAlt/sigma")->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
