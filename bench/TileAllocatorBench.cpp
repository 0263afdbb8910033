// Fresh tile memory as a batch stage meets it: the tiles of one plane of a
// 24-megapixel image (5,904 tiles of 64 x 64) taken one by one, written
// whole and dropped again, 8-bit and float, on one thread and on four
// sharing the plane; from the tile pool beside the general heap (new[] and
// delete[] of the same arrays, the plain way to hold them). FromPoolCold
// gives the pool's chunks back between iterations (untimed), so every plane
// lands on newly mapped memory, as a job's first stages do. The ratio
// pool / heap is the figure; bytes per second count the bytes written.

#include "storage/TileAllocator.h"
#include "storage/TileGrid.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using Tavro::DataStorage::Detail::allocateTileData;
using Tavro::DataStorage::Detail::freeTileData;
using Tavro::DataStorage::Detail::trimTilePool;

// 6000 x 4000 in tiles
constexpr std::size_t kPlaneTiles = std::size_t(Tavro::DataStorage::TileGrid::tilesFor(6000)) *
                                    Tavro::DataStorage::TileGrid::tilesFor(4000);

struct FromPool {
  static constexpr bool kTrim = false;
  static uint8_t* take(uint32_t elementSize, bool& pooled) { return allocateTileData(elementSize, pooled); }
  static void give(uint8_t* p, uint32_t elementSize, bool pooled) { freeTileData(p, elementSize, pooled); }
};

struct FromPoolCold : FromPool {
  static constexpr bool kTrim = true;
};

struct FromHeap {
  static constexpr bool kTrim = false;
  static uint8_t* take(uint32_t elementSize, bool& pooled) {
    pooled = false;
    return new uint8_t[std::size_t(Tavro::DataStorage::Detail::kTileElements) * elementSize];
  }
  static void give(uint8_t* p, uint32_t, bool) { delete[] p; }
};

template <class Source>
void BM_PlaneOfTiles(benchmark::State& state) {
  const uint32_t elementSize = uint32_t(state.range(0));
  const std::size_t bytes = std::size_t(Tavro::DataStorage::Detail::kTileElements) * elementSize;
  const std::size_t tiles = kPlaneTiles / std::size_t(state.threads());
  std::vector<uint8_t*> arrays(tiles);
  std::vector<char> pooled(tiles);
  for (auto _ : state) {
    for (std::size_t i = 0; i < tiles; ++i) {
      bool p;
      arrays[i] = Source::take(elementSize, p);
      pooled[i] = p;
      std::memset(arrays[i], int(i), bytes);
    }
    benchmark::ClobberMemory();
    for (std::size_t i = 0; i < tiles; ++i) Source::give(arrays[i], elementSize, pooled[i] != 0);
    if (Source::kTrim) {
      state.PauseTiming();
      trimTilePool();
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tiles * bytes));
}

// Arrays taken and given back in small batches without being written, on
// one thread and on six at once: the cost of the allocator's own fast path
// and of its class lock when a stage's workers all make tiles.
template <class Source>
void BM_TakeAndGive(benchmark::State& state) {
  const uint32_t elementSize = uint32_t(state.range(0));
  constexpr std::size_t kBatch = 16;
  uint8_t* arrays[kBatch];
  bool pooled[kBatch];
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) arrays[i] = Source::take(elementSize, pooled[i]);
    benchmark::ClobberMemory();
    for (std::size_t i = 0; i < kBatch; ++i) Source::give(arrays[i], elementSize, pooled[i]);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBatch));
}

// The pool's and the heap's planes of tiles run the same cases, so that
// their rows compare one to one.
void PlaneCases(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_TakeAndGive, FromPool)->Arg(4)->Threads(1)->Threads(6)->UseRealTime();
BENCHMARK_TEMPLATE(BM_TakeAndGive, FromHeap)->Arg(4)->Threads(1)->Threads(6)->UseRealTime();
BENCHMARK_TEMPLATE(BM_PlaneOfTiles, FromPool)->Apply(PlaneCases);
BENCHMARK_TEMPLATE(BM_PlaneOfTiles, FromPoolCold)
    ->Arg(1)
    ->Arg(4)
    ->Threads(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PlaneOfTiles, FromHeap)->Apply(PlaneCases);
