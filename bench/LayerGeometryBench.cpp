// MoveData and FitMask of a 6000 x 4000 RGBA 8-bit raster layer, shifted by
// 64 (whole tiles shared) and by 1 (pixels copied), beside memcpy of the
// plane's bytes. Times in ms.

#include <benchmark/benchmark.h>

#include "bench/MemcpyReference.h"
#include "document/DocumentData.h"
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"

#include <random>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;

constexpr int kW = 6000, kH = 4000;

// Built on the first call and shared by every benchmark here, so filling the channels stays out of
// the timings. The fixed seed gives the same pixels in each run.
const DS::PixelPlane::ptr_t& plane() {
  static DS::PixelPlane::ptr_t p = [] {
    DS::PixelPlane::ptr_t q(new DS::PixelPlane(0x201C, DS::kTypeU8, kW, kH));
    std::vector<uint8_t> row(size_t(kW) * 64);
    std::mt19937 rng(7);
    for (int id : {DS::kRedId, DS::kGreenId, DS::kBlueId, DS::kAlphaId})
      for (int y = 0; y < kH; y += 64) {
        // Or-ing in 1 makes each sample odd, hence nonzero, so no pixel has alpha 0.
        for (auto& v : row) v = uint8_t(rng() | 1);
        // The rectangle is left, top, right, bottom. 4000 is not a multiple of 64: the last band
        // starts at y = 3968 and takes only 32 of the buffer's 64 rows.
        DS::setData(*q->writableChannel(id), {0, y, kW, std::min(kH, y + 64)}, row.data(), kW);
      }
    return q;
  }();
  return p;
}

// Callers run this with the timer paused, which keeps both the set-up and the Bounds() call out of
// the figures.
RasterLayer::ptr_t freshLayer() {
  RasterLayer::ptr_t r(new RasterLayer);
  r->SetPlane(plane());
  r->Bounds();
  return r;
}

void BM_MoveData(benchmark::State& state) {
  const int shift = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RasterLayer::ptr_t r = freshLayer();
    state.ResumeTiming();
    r->MoveData({shift, 0}, QSize(kW, kH), nullptr, 0);
    benchmark::DoNotOptimize(r->PlaneHolder().get());
    state.PauseTiming();
    // Released while paused, so that giving up the layer's result is not counted.
    r.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveData)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitMask(benchmark::State& state) {
  const int shift = int(state.range(0));
  DocumentData doc;
  doc.SetSize(kW, kH);
  for (auto _ : state) {
    state.PauseTiming();
    RasterLayer::ptr_t r = freshLayer();
    r->SetDataOrigin({shift, 0});
    r->SetChannels(0x201C);
    state.ResumeTiming();
    r->FitMask(doc, false);
    benchmark::DoNotOptimize(r->PlaneHolder().get());
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FitMask)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyPlane(benchmark::State& state) {
  // 6000 * 4000 * 4 = 96,000,000 bytes.
  const size_t bytes = size_t(kW) * kH * 4;
  Tavro::Bench::copyBytes(state, bytes);
}
BENCHMARK(BM_MemcpyPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
