// The layer combiner's costs, each beside its reference:
// - Combine in Normal of a 4096 x 4096 RGBA 8-bit layer onto an RGBA 8-bit
//   backdrop, beside memcpy of the bytes the blend writes (three colour
//   channels and the alpha) and, when built with it, pixman's OVER of the
//   same size (premultiplied a8r8g8b8). Counter MB/s: destination bytes.
//   All three run on one thread. The Lanes variant caps the kernels' lanes
//   (second argument, bits) to show what narrower processors get.
// - The same arithmetic on one tile whose operands stay in the first-level
//   cache (three colours and the alpha, not in place), by lane width, beside
//   pixman's OVER of a 64 x 64 image: what the combine costs without the
//   memory traffic. Counter ns/px.
// - Blend If over the same layer (RGB tested, both soft edges), GB/s of the
//   alpha and colour bytes read.
// - The Hue pass into the float x3 plane, ns per pixel.

#include <benchmark/benchmark.h>

#include "bench/MemcpyReference.h"
#include "document/combiner/ApplyBlendIf.h"
#include "document/combiner/ComponentPasses.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/WorkingPlane.h"
#include "processing/kernels/CompositePixels.h"
#include "core/LaneWidth.h"
#include "storage/TileGrid.h"

#include <random>
#include <vector>

#ifdef BRISEL_HAVE_PIXMAN
#include "bench/PixmanOver.h"
#endif

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

constexpr int kSize = 4096;
using Tavro::DataStorage::kAlphaId;
constexpr uint32_t kRgba = Tavro::DataStorage::kRgbBits | Tavro::DataStorage::kAlphaBit;

void randomise(DataChannel& c, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint32_t t = 0; t < c.tileCount(); ++t) {
    DataChannel::TileReadWrite w(c, t, 0);
    if (c.type() == kTypeF32) {
      for (uint32_t k = 0; k < Tavro::DataStorage::Detail::kTileElements; ++k)
        w.as<float>()[k] = float(rng() % 1000) / 1000.0f;
    } else {
      for (uint32_t k = 0; k < Tavro::DataStorage::Detail::kTileElements; ++k) w.as<uint8_t>()[k] = uint8_t(rng());
    }
  }
}

PixelPlane randomPlane(uint32_t mask, int type, int size, unsigned seed) {
  PixelPlane p(mask, type, size, size);
  for (int id = 1; id < 16; ++id)
    if (p.hasChannel(id)) randomise(*p.writableChannel(id), seed + unsigned(id));
  return p;
}

Tavro::Detail::Region whole(int size) {
  Tavro::Detail::Region r;
  r.add({0, 0, size, size});
  return r;
}

void BM_CombineNormal(benchmark::State& state) {
  PixelPlane dst = randomPlane(kRgba, kTypeU8, kSize, 1);
  const PixelPlane source = randomPlane(kRgba, kTypeU8, kSize, 20);
  LayerCombiner c;
  c.SetOpacity(float(state.range(0)) / 100.0f);
  const Tavro::Detail::Region region = whole(kSize);
  const Tavro::Detail::PointT<int> zero;
  WorkingPlaneCache cache;
  for (auto _ : state) {
    c.Combine(dst, region, kRgba, source, source.channel(kAlphaId), &zero, true, &cache);
    benchmark::ClobberMemory();
  }
  state.counters["MB/s"] = benchmark::Counter(4.0 * kSize * kSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CombineNormal)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CombineNormalLanes(benchmark::State& state) {
  Tavro::DataStorage::Simd::limitLaneBits(int(state.range(1)));
  BM_CombineNormal(state);
  Tavro::DataStorage::Simd::limitLaneBits(512);
}
BENCHMARK(BM_CombineNormalLanes)->Args({50, 256})->Args({100, 256})->Args({100, 128})->Unit(benchmark::kMillisecond);

void BM_MemcpyOfTheBytesWritten(benchmark::State& state) {
  Tavro::Bench::copyBytes(state, size_t(4) * kSize * kSize);
  state.counters["MB/s"] = benchmark::Counter(4.0 * kSize * kSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MemcpyOfTheBytesWritten)->Unit(benchmark::kMillisecond);

#ifdef BRISEL_HAVE_PIXMAN
void BM_PixmanOver(benchmark::State& state) {
  BenchPeers::timePixmanOver(state, kSize, 0xFF000000u);
  state.counters["MB/s"] = benchmark::Counter(4.0 * kSize * kSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond);
#endif

void BM_CombineTileInCache(benchmark::State& state) {
  using Tavro::DataStorage::Simd::PixelRun8;
  constexpr int kTile = 4096;
  Tavro::DataStorage::Simd::limitLaneBits(int(state.range(1)));
  std::mt19937 rng(5);
  std::vector<std::uint8_t> bytes(12 * kTile);
  for (std::uint8_t& b : bytes) b = std::uint8_t(rng());
  auto plane = [&bytes](int n) { return bytes.data() + std::size_t(n) * kTile; };
  PixelRun8 run;
  run.colours = 3;
  for (int c = 0; c < 3; ++c) {
    run.x1[c] = plane(c);
    run.x2[c] = plane(3 + c);
    run.dst[c] = plane(8 + c);
  }
  run.a1 = plane(6);
  run.a2 = plane(7);
  run.alpha = plane(11);
  const float opacity = float(state.range(0)) / 100.0f;
  for (auto _ : state) {
    Tavro::DataStorage::Simd::compositePixels8(run, kTile, opacity < 1.0f, opacity);
    benchmark::ClobberMemory();
  }
  Tavro::DataStorage::Simd::limitLaneBits(512);
  state.counters["ns/px"] =
      benchmark::Counter(kTile, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CombineTileInCache)
    ->Args({100, 512})
    ->Args({100, 256})
    ->Args({100, 128})
    ->Args({50, 256})
    ->Args({50, 128});

#ifdef BRISEL_HAVE_PIXMAN
void BM_PixmanOverInCache(benchmark::State& state) {
  BenchPeers::timePixmanOver(state, 64, 0xFF000000u);
  state.counters["ns/px"] =
      benchmark::Counter(64 * 64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PixmanOverInCache);
#endif

void BM_BlendIf(benchmark::State& state) {
  const PixelPlane layer = randomPlane(kRgba, kTypeU8, kSize, 40);
  const PixelPlane under = randomPlane(kRgba, kTypeU8, kSize, 50);
  LayerCombinerFilter f;
  f.ThisLayer = {20, 60, 200, 240};
  const Tavro::Detail::Region region = whole(kSize);
  for (auto _ : state) {
    state.PauseTiming();
    DataChannel alpha(*layer.channel(kAlphaId));  // shares tiles; written copies them
    state.ResumeTiming();
    Detail::ApplyBlendIf(f, &alpha, region, layer, {0, 0}, under, {0, 0});
    benchmark::ClobberMemory();
  }
  state.counters["GB/s"] = benchmark::Counter(4.0 * kSize * kSize / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendIf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HuePass(benchmark::State& state) {
  constexpr int kPass = 1024;
  const int type = int(state.range(0));
  const PixelPlane backdrop = randomPlane(Tavro::DataStorage::kRgbBits, type, kPass, 60);
  const PixelPlane source = randomPlane(Tavro::DataStorage::kRgbBits, type, kPass, 70);
  WorkingPlaneCache cache;
  PixelPlane* x3 = WorkingPlane(cache, QStringLiteral("CmbFn_HSL"), kTypeF32, QSize(kPass, kPass),
                                Tavro::DataStorage::kRgbBits, true);
  const Tavro::Detail::Region region = whole(kPass);
  for (auto _ : state) {
    Combiner::HuePass(Combiner::Model::Rgb, type, *x3, region, backdrop, source);
    benchmark::ClobberMemory();
  }
  state.counters["ns/px"] = benchmark::Counter(
      double(kPass) * kPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HuePass)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond);

}  // namespace
