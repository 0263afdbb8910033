// Lighten, darken, screen, multiply, color dodge and color burn (the layer
// combiner's commonest modes after Normal) on one 4096-element run (a whole 64 x 64
// tile as the tile driver passes it), through the operation's process: the
// SSE2 kernel path ({4096, 1}) and the scalar loops ({4095, 1} and {1, 1}),
// for each family and destination type, every input of the destination's
// type; beside a memcpy of the bytes one run touches (five operands).
// Counter Mpix/s: pixels per second / 1e6.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "processing/blend/ColorBurn.h"
#include "processing/blend/ColorDodge.h"
#include "processing/blend/Darken.h"
#include "processing/blend/Lighten.h"
#include "processing/blend/Multiply.h"
#include "processing/blend/Screen.h"

namespace {

using namespace Tavro::DataStorage;

constexpr int kRun = 4096;

struct Family {
  const char* name;
  BaseDataProcessing::ptr_t (*create)(int, int, int, int, int);
};

const Family kFamilies[] = {
    {"lighten", createLighten},   {"darken", createDarken},          {"screen", createScreen},
    {"multiply", createMultiply}, {"color_dodge", createColorDodge}, {"color_burn", createColorBurn},
};

int sizeOf(int t) { return t == -1 ? 1 : t == -2 ? 2 : 4; }
const char* typeName(int t) { return t == -1 ? "8" : t == -2 ? "16" : "F"; }

// A run of samples of type t: alphas mostly opaque or partial, colours spread.
std::vector<unsigned char> randomRun(int t, unsigned seed) {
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

void setRate(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(double(state.iterations()) * kRun / 1e6, benchmark::Counter::kIsRate);
}

void blend(benchmark::State& state, const Family* f, int t, bool kernel) {
  auto op = f->create(t, t, t, t, t);
  op->setOpacity(0.8f);
  auto x1 = randomRun(t, 1), a1 = randomRun(t, 2), x2 = randomRun(t, 3), a2 = randomRun(t, 4);
  std::vector<unsigned char> dst(std::size_t(kRun) * sizeOf(t));
  const std::int32_t whole[2] = {kRun, 1}, most[2] = {kRun - 1, 1}, one[2] = {1, 1};
  const std::size_t last = std::size_t(kRun - 1) * sizeOf(t);
  for (auto _ : state) {
    if (kernel) {
      op->process(dst.data(), x1.data(), a1.data(), x2.data(), a2.data(), whole, 0);
    } else {
      op->process(dst.data(), x1.data(), a1.data(), x2.data(), a2.data(), most, 0);
      op->process(dst.data() + last, x1.data() + last, a1.data() + last, x2.data() + last, a2.data() + last, one,
                  0);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  setRate(state);
}

// The bytes one run of five operands of type t touches.
void copy(benchmark::State& state, int t) {
  const std::size_t bytes = std::size_t(kRun) * sizeOf(t) * 5;
  std::vector<unsigned char> src(bytes, 1), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  setRate(state);
}

const bool registered = [] {
  for (int t : {-1, -2, -3}) {
    benchmark::RegisterBenchmark((std::string("memcpy_5_operands/") + typeName(t)).c_str(), copy, t);
    for (const Family& f : kFamilies)
      for (bool kernel : {true, false})
        benchmark::RegisterBenchmark(
            (std::string(f.name) + (kernel ? "/sse2/" : "/scalar/") + typeName(t)).c_str(), blend, &f, t, kernel);
  }
  return true;
}();

}  // namespace
