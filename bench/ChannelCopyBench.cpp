// setData / getData of a 64 MB buffer (8192 x 8192 8-bit) beside memcpy of
// the same 64 MB.

#include "storage/ChannelCopy.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Tavro::DataStorage;

namespace {

// Times three ways of moving one 8192 x 8192 byte image, all reporting the same byte count so that
// their rates compare directly. Buffers are allocated and filled before the timed loops.
constexpr int kSide = 8192;
constexpr size_t kBytes = size_t(kSide) * kSide;

std::vector<uint8_t> pattern() {
  std::vector<uint8_t> v(kBytes);
  // The shift by 13 is the row number. Without it all rows would be equal, since 8192 * 31 is a
  // multiple of 256; with it row 1 starts at 1 instead of 0.
  for (size_t i = 0; i < kBytes; ++i) v[i] = uint8_t(i * 31 + (i >> 13));
  return v;
}

void BM_Memcpy64MB(benchmark::State& state) {
  const auto src = pattern();
  std::vector<uint8_t> dst(kBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_SetData64MB(benchmark::State& state) {
  const auto src = pattern();
  DataChannel c(kSide, kSide, kTypeU8);
  for (auto _ : state) {
    setData(c, c.bounds(), src.data(), kSide);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_GetData64MB(benchmark::State& state) {
  const auto src = pattern();
  DataChannel c(kSide, kSide, kTypeU8);
  // Fills the channel first, so the loop reads real pixels.
  setData(c, c.bounds(), src.data(), kSide);
  std::vector<uint8_t> dst(kBytes);
  for (auto _ : state) {
    getData(c, c.bounds(), dst.data(), kSide);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

}  // namespace

// Rates use wall time, which stays comparable even if a copy spreads over threads.
BENCHMARK(BM_Memcpy64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetData64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetData64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
