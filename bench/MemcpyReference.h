// The reference that many benchmarks set beside their own code: one memcpy
// of bytes per iteration between two buffers written beforehand, so that no
// page is first touched inside the timing. The caller adds its own counters.
// Header-only: include it from the program's one source.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavro::Bench {

inline void copyBytes(benchmark::State& state, std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace Tavro::Bench
