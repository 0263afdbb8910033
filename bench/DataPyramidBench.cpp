// Building every level of an 8000 x 6000 8-bit RGB pyramid, and reading a
// plane into interleaved BGRA memory, each beside a plain single-threaded
// loop over planar arrays doing the same work.

#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "storage/TileGrid.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Keeps one random image in two forms, planar arrays for the plain loops and a tiled plane for the
// storage code, so both sides of a comparison process the same bytes. The image is built on first
// use and shared by all four benchmarks, which must therefore leave it unchanged. Rates count the
// 48 million full-size pixels, not those of the smaller levels.
constexpr int kW = 8000, kH = 6000;

struct Source {
  std::vector<uint8_t> planar[3];
  PixelPlane plane{ChannelSet(0x1C), kTypeU8, kW, kH};
  Source() {
    // The fixed seed gives the same image in every run.
    std::mt19937 rng(1);
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (auto& v : rgb) v = uint8_t(rng());
    for (int c = 0; c < 3; ++c) {
      planar[c].resize(size_t(kW) * kH);
      // Byte c of each interleaved triple goes to array c, so arrays 0, 1 and 2 match channels 2,
      // 3 and 4 of the plane.
      for (size_t i = 0; i < planar[c].size(); ++i) planar[c][i] = rgb[i * 3 + size_t(c)];
    }
    tSetData(plane, Rect(0, 0, kW, kH), rgb.data(), 0, PixelFormat(ChannelSet(0x1C), kTypeU8));
  }
};

Source& source() {
  static Source s;
  return s;
}

void BM_PyramidAllLevels(benchmark::State& state) {
  Source& s = source();
  for (auto _ : state) {
    // A new pyramid per iteration keeps levels built earlier from being reused. Level 0 is left
    // out of the requests.
    DataPyramid p(s.plane);
    for (int k = 1; k < p.levelCount(); ++k)
      for (int id : {2, 3, 4}) benchmark::DoNotOptimize(p.level(k).channel(p.level(k).bounds(), id));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// The same 2x2 averaging over planar arrays, level after level.
void BM_PlainLoopAllLevels(benchmark::State& state) {
  Source& s = source();
  std::vector<uint8_t> a, b;
  for (auto _ : state) {
    for (int c = 0; c < 3; ++c) {
      const uint8_t* cur = s.planar[c].data();
      int w = kW, h = kH;
      // Halves until both sides fit in a single tile.
      while (std::max(TileGrid::tilesFor(w), TileGrid::tilesFor(h)) > 1) {
        // Odd sizes round up, so no edge pixel is lost: 375 becomes 188.
        const int nw = (w + 1) / 2, nh = (h + 1) / 2;
        // Picks the buffer that is not being read, since resizing the one behind cur could
        // invalidate it. The first level reads the source and writes a, the next reads a and
        // writes b.
        std::vector<uint8_t>& out = cur == a.data() ? b : a;
        out.resize(size_t(nw) * nh);
        for (int y = 0; y < nh; ++y) {
          const uint8_t* r0 = cur + size_t(2 * y) * w;
          const uint8_t* r1 = 2 * y + 1 < h ? r0 + w : r0;
          uint8_t* o = out.data() + size_t(y) * nw;
          for (int x = 0; x < nw; ++x) {
            // Repeats the last column when the width is odd: at w = 375 and x = 187, column 375
            // does not exist and 374 is used twice. r1 does the same for the last row.
            const int x1 = 2 * x + 1 < w ? 2 * x + 1 : 2 * x;
            // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 >> 2 gives 11 where
            // plain truncation gives 10.
            o[x] = uint8_t((r0[2 * x] + r0[x1] + r1[2 * x] + r1[x1] + 2) >> 2);
          }
        }
        cur = out.data();
        w = nw;
        h = nh;
      }
      benchmark::DoNotOptimize(cur);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_tGetDataBGRA(benchmark::State& state) {
  Source& s = source();
  std::vector<uint8_t> out(size_t(kW) * kH * 4);
  for (auto _ : state) {
    tGetData(s.plane, Rect(0, 0, kW, kH), out.data(), 0, PixelFormat::qimageFormat());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_PlainLoopBGRA(benchmark::State& state) {
  Source& s = source();
  std::vector<uint8_t> out(size_t(kW) * kH * 4);
  for (auto _ : state) {
    const uint8_t *r = s.planar[0].data(), *g = s.planar[1].data(), *b = s.planar[2].data();
    uint8_t* o = out.data();
    for (size_t i = 0, n = size_t(kW) * kH; i < n; ++i) {
      o[4 * i] = b[i];
      o[4 * i + 1] = g[i];
      o[4 * i + 2] = r[i];
      // The source has no alpha array, so opaque is written.
      o[4 * i + 3] = 255;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

}  // namespace

// Wall time is used so that work spread over threads compares fairly with the single-threaded
// loops.
BENCHMARK(BM_PyramidAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_tGetDataBGRA)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopBGRA)->Unit(benchmark::kMillisecond)->UseRealTime();
