// Channel-type conversion and fill kernels beside memcpy / memset on the same
// destination sizes: one tile (4096 elements) and 64 MB of destination.
// Throughput counts destination bytes, so each line compares with the memcpy
// or memset line of its destination size (4 KB, 8 KB, 16 KB or 64 MB).

#include "storage/ChannelTraits.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Tavro::DataStorage;

namespace {

constexpr size_t kBig = size_t(64) << 20;

struct Buffer {
  explicit Buffer(size_t n) : p(static_cast<uint8_t*>(std::aligned_alloc(64, (n + 63) / 64 * 64))) {
    std::memset(p, 0x5A, n);
  }
  ~Buffer() { std::free(p); }
  uint8_t* p;
};

template <ChannelType D, ChannelType S>
void BM_Convert(benchmark::State& state) {
  const size_t count = size_t(state.range(0));
  Buffer src(count * elementSizeOf(S)), dst(count * elementSizeOf(D));
  if (S == kTypeF32) {
    auto* f = reinterpret_cast<float*>(src.p);
    for (size_t i = 0; i < count; ++i) f[i] = float(i % 1000) / 999.0f;
  }
  for (auto _ : state) {
    convertMemory(dst.p, src.p, D, S, int32_t(count));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * elementSizeOf(D)));
}

// The reference: a memcpy of the destination's size.
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  Buffer src(bytes), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.p, src.p, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_Memset(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  Buffer dst(bytes);
  for (auto _ : state) {
    std::memset(dst.p, 0x33, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

template <int Size>
void BM_FillElements(benchmark::State& state) {
  const size_t count = size_t(state.range(0));
  Buffer dst(count * Size);
  const uint8_t value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (auto _ : state) {
    fillElements(dst.p, value, Size, uint32_t(count));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * Size));
}

// Element counts: one tile, and 64 MB of destination.
template <ChannelType D>
void tileAndBig(benchmark::internal::Benchmark* b) {
  b->Arg(4096)->Arg(int64_t(kBig / elementSizeOf(D)));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(4096)->Arg(8192)->Arg(16384)->Arg(int64_t(kBig));
BENCHMARK(BM_Memset)->Arg(4096)->Arg(8192)->Arg(16384)->Arg(int64_t(kBig));
// Template arguments are (destination, source).
BENCHMARK_TEMPLATE(BM_Convert, kTypeU16, kTypeU8)->Name("Convert_u8_to_u16")->Apply(tileAndBig<kTypeU16>);
BENCHMARK_TEMPLATE(BM_Convert, kTypeU8, kTypeU16)->Name("Convert_u16_to_u8")->Apply(tileAndBig<kTypeU8>);
BENCHMARK_TEMPLATE(BM_Convert, kTypeF32, kTypeU8)->Name("Convert_u8_to_f32")->Apply(tileAndBig<kTypeF32>);
BENCHMARK_TEMPLATE(BM_Convert, kTypeU8, kTypeF32)->Name("Convert_f32_to_u8")->Apply(tileAndBig<kTypeU8>);
BENCHMARK_TEMPLATE(BM_Convert, kTypeF32, kTypeU16)->Name("Convert_u16_to_f32")->Apply(tileAndBig<kTypeF32>);
BENCHMARK_TEMPLATE(BM_Convert, kTypeU16, kTypeF32)->Name("Convert_f32_to_u16")->Apply(tileAndBig<kTypeU16>);
BENCHMARK_TEMPLATE(BM_FillElements, 1)->Arg(4096)->Arg(int64_t(kBig));
BENCHMARK_TEMPLATE(BM_FillElements, 2)->Arg(4096)->Arg(int64_t(kBig / 2));
BENCHMARK_TEMPLATE(BM_FillElements, 4)->Arg(4096)->Arg(int64_t(kBig / 4));
