// A whole 8192 x 8192 Normal blend through the plane driver (8-bit
// channels, every input tile per pixel, so every tile reaches process and
// its kernel as one 4096-element run), beside memcpy of the destination's
// bytes, and the same blend of 8192 x 8192 with the inputs placed one
// element off, which splits every tile into pieces whose widths mostly fail
// the gate (the element loops). Counter Mpix/s: destination elements per
// second. Argument: the opacity in percent (50: general compositing; 100:
// full-opacity compositing). When built with pixman, its OVER of an
// 8192 x 8192 premultiplied a8r8g8b8 image (random alphas) runs beside, with
// the same counter: the ratio the kernels are measured by.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/MemcpyReference.h"
#include "processing/blend/NormalBlend.h"
#include "storage/DataChannel.h"
#include "storage/PlaneDrivers.h"

#ifdef BRISEL_HAVE_PIXMAN
#include "bench/PixmanOver.h"
#include "storage/TileGrid.h"
#endif

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSize = 8192;

DataChannel& channel(int which) {
  static std::vector<DataChannel> channels = [] {
    std::vector<DataChannel> c;
    for (int i = 0; i < 5; ++i) {
      c.emplace_back(kSize, kSize, -1);
      if (i == 0) continue;
      std::mt19937 rng{unsigned(i)};
      for (std::uint32_t t = 0; t < c.back().tileCount(); ++t) {
        DataChannel::TileReadWrite w(c.back(), t, 0);
        for (uint32_t k = 0; k < Detail::kTileElements; ++k) w.as<std::uint8_t>()[k] = std::uint8_t(rng());
      }
    }
    return c;
  }();
  return channels[std::size_t(which)];
}

void rate(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(double(kSize) * kSize * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Memcpy8k(benchmark::State& state) {
  Tavro::Bench::copyBytes(state, std::size_t(kSize) * kSize);
  rate(state);
}

void blend(benchmark::State& state, int offset) {
  channel(0);  // made once, outside the timing
  auto op = createBlend(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  op->setOpacity(float(state.range(0)) / 100.0f);
  for (auto _ : state) {
    Tavro::Detail::Region r;
    r.add(Rect(0, 0, kSize, kSize));
    ProcessTarget t{channel(0), r};
    applyToPlanes4(*op, t, {channel(1), {offset, 0}}, {channel(2), {offset, 0}}, {channel(3), {0, 0}},
                   {channel(4), {0, 0}});
    benchmark::ClobberMemory();
  }
  rate(state);
}

void BM_NormalBlend8k(benchmark::State& state) {
  blend(state, 0);
}
void BM_NormalBlend8kSplit(benchmark::State& state) {
  blend(state, 1);
}

#ifdef BRISEL_HAVE_PIXMAN
void BM_PixmanOver8k(benchmark::State& state) {
  BenchPeers::timePixmanOver(state, kSize, 0);
  rate(state);
}
#endif

}  // namespace

BENCHMARK(BM_Memcpy8k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalBlend8k)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalBlend8kSplit)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
#ifdef BRISEL_HAVE_PIXMAN
BENCHMARK(BM_PixmanOver8k)->Unit(benchmark::kMillisecond);
#endif
