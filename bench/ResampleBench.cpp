// Bicubic plane resampling of an 8-bit RGB plane of 4000 x 3000 to half and
// twice its size, through rescalePlane as the host exchange calls it, and
// the bilinear family beside it; the cubic rescale of the thumbnails; and,
// as the reference, a memcpy of the destination's samples.
// items_per_second counts destination pixels.

#include "bench/MemcpyReference.h"
#include "processing/resample/CubicRescale.h"
#include "processing/resample/PlaneRescale.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

constexpr int kWidth = 4000, kHeight = 3000;
constexpr ChannelSet kRGB = 0x1C;

PixelPlane& source() {
  static PixelPlane plane = [] {
    PixelPlane p(kRGB, kTypeU8, kWidth, kHeight);
    std::mt19937 rng(2);
    std::vector<uint8_t> v(size_t(kWidth) * kHeight);
    for (int id : {2, 3, 4}) {
      // A smooth picture with some noise, so tiles are rarely uniform.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) v[size_t(y) * kWidth + x] = uint8_t((x * id + y) / 20 + rng() % 8);
      setData(*p.writableChannel(id), Tavro::Detail::RectT<int>(0, 0, kWidth, kHeight), v.data(), kWidth);
    }
    return p;
  }();
  return plane;
}

// range(0): destination size in percent of the source.
void BM_Rescale(benchmark::State& state, bool bicubic) {
  const int w = int(kWidth * state.range(0) / 100), h = int(kHeight * state.range(0) / 100);
  source();
  for (auto _ : state) {
    PixelPlane dst(kRGB, kTypeU8, w, h);
    benchmark::DoNotOptimize(rescalePlane(source(), dst, nullptr, bicubic));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

void BM_CubicRescale(benchmark::State& state) {
  const int w = int(kWidth * state.range(0) / 100), h = int(kHeight * state.range(0) / 100);
  source();
  for (auto _ : state) {
    PixelPlane dst(kRGB, kTypeU8, w, h);
    rescaleBSpline<uint8_t>(&source(), &dst, nullptr, false);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

void BM_MemcpyDestination(benchmark::State& state) {
  const size_t n = size_t(kWidth * state.range(0) / 100) * size_t(kHeight * state.range(0) / 100) * 3;
  Tavro::Bench::copyBytes(state, n);
  state.SetItemsProcessed(state.iterations() * int64_t(n / 3));
}

BENCHMARK(BM_MemcpyDestination)->Name("memcpy/destination/percent")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rescale, bicubic, true)
    ->Name("rescalePlane/bicubic/percent")
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rescale, bilinear, false)
    ->Name("rescalePlane/bilinear/percent")
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicRescale)->Name("rescaleBSpline/percent")->Arg(50)->Arg(200)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
