#pragma once
// The harness of the blend-family benchmarks: one run of a whole tile's
// elements (as the tile driver passes a tile) through an operation's
// process, on the SSE2 kernel path ({4096, 1}, where the family has
// kernels) and on the scalar loops ({4095, 1} and {1, 1}), for each family
// and destination type, every input of the destination's type (a fifth,
// float input for the families that take one); beside a memcpy of the bytes
// one run touches (five operands). Counter Mpix/s: pixels per second / 1e6.

#include "bench/MemcpyReference.h"
#include "storage/BaseDataProcessing.h"
#include "storage/TileGrid.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace BlendRuns {

using Tavro::DataStorage::BaseDataProcessing;

constexpr int kRun = int(Tavro::DataStorage::Detail::kTileElements);

struct Family {
  const char* name;
  BaseDataProcessing::ptr_t (*create)(int, int, int, int, int);
  bool kernel = true;
  bool fiveInputs = false;
};

inline int sizeOf(int t) {
  return t == -1 ? 1 : t == -2 ? 2 : 4;
}
inline const char* typeName(int t) {
  return t == -1 ? "8" : t == -2 ? "16" : "F";
}

// A run of samples of type t: alphas mostly opaque or partial, colours spread.
inline std::vector<unsigned char> randomRun(int t, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned char> v(std::size_t(kRun) * sizeOf(t));
  for (int i = 0; i < kRun; ++i) {
    const std::uint32_t r = rng() % 65536;
    if (t == -1) v[i] = static_cast<unsigned char>(r >> 8);
    if (t == -2) {
      const std::uint16_t w = static_cast<std::uint16_t>(r);
      std::memcpy(&v[2 * std::size_t(i)], &w, 2);
    }
    if (t == -3) {
      const float f = float(r) / 65535.0f;
      std::memcpy(&v[4 * std::size_t(i)], &f, 4);
    }
  }
  return v;
}

inline void rate(benchmark::State& state, double pixels) {
  state.counters["Mpix/s"] = benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

inline void blend(benchmark::State& state, const Family* f, int t, bool kernel) {
  auto op = f->create(t, t, t, t, t);
  op->setOpacity(0.8f);
  auto x1 = randomRun(t, 1), a1 = randomRun(t, 2), x2 = randomRun(t, 3), a2 = randomRun(t, 4);
  // The fifth input only where the family takes one: a run allocated
  // between the others would move the destination, and four-kilobyte
  // aliasing with the inputs would then decide the figure.
  const std::vector<unsigned char> x3 = f->fiveInputs ? randomRun(-3, 5) : std::vector<unsigned char>();
  std::vector<unsigned char> dst(std::size_t(kRun) * sizeOf(t));
  const std::int32_t whole[2] = {kRun, 1}, most[2] = {kRun - 1, 1}, one[2] = {1, 1};
  const std::size_t last = std::size_t(kRun - 1) * sizeOf(t);
  auto run = [&](std::size_t at, std::size_t at3, const std::int32_t* extent) {
    if (f->fiveInputs)
      op->process(dst.data() + at, x1.data() + at, a1.data() + at, x2.data() + at, a2.data() + at, x3.data() + at3,
                  extent, 0);
    else
      op->process(dst.data() + at, x1.data() + at, a1.data() + at, x2.data() + at, a2.data() + at, extent, 0);
  };
  for (auto _ : state) {
    if (kernel) {
      run(0, 0, whole);
    } else {
      run(0, 0, most);
      run(last, std::size_t(kRun - 1) * 4, one);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  rate(state, kRun);
}

// The bytes one run of five operands of type t touches.
inline void copy(benchmark::State& state, int t) {
  const std::size_t bytes = std::size_t(kRun) * sizeOf(t) * 5;
  Tavro::Bench::copyBytes(state, bytes);
  rate(state, kRun);
}

// memcpy_5_operands/<type>, then <family>/sse2/<type> (for the families with
// kernels) and <family>/scalar/<type>, for 8-bit, 16-bit and float.
template <std::size_t N>
bool registerRuns(const Family (&families)[N]) {
  for (int t : {-1, -2, -3}) {
    benchmark::RegisterBenchmark((std::string("memcpy_5_operands/") + typeName(t)).c_str(), copy, t);
    for (const Family& f : families)
      for (bool kernel : {true, false}) {
        if (kernel && !f.kernel) continue;
        benchmark::RegisterBenchmark((std::string(f.name) + (kernel ? "/sse2/" : "/scalar/") + typeName(t)).c_str(),
                                     blend, &f, t, kernel);
      }
  }
  return true;
}

}  // namespace BlendRuns
