// Tile entries of one channel as a stage's workers make them: each thread
// enters the tiles of its own tile rows of one 24-megapixel 8-bit channel,
// one by one, with a reader cursor or with a writer cursor, on one thread
// and on eight. Bytes are touched, not copied, so the entries are the
// work. The figure is items per second at eight threads over eight times
// that at one: near 1 while the workers do not wait on one another's
// locks, far below it when they pass one lock's line around.

#include "storage/DataChannel.h"
#include "storage/TileGrid.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using Tavro::DataStorage::DataChannel;

// 6000 x 4000 in 64 x 64 tiles: 94 across, 63 down.
DataChannel& channel() {
  static DataChannel* c = [] {
    auto* made = new DataChannel(6000, 4000, Tavro::DataStorage::kTypeU8);
    // Private tiles that hold more than one value everywhere, so that a
    // writer only takes its slot's lock, never copies, and no reader hands
    // a tile to the cache.
    for (uint32_t i = 0; i < made->tileCount(); ++i) {
      DataChannel::TileReadWrite w(*made, i, DataChannel::TileReadWrite::kOverwrite);
      std::memset(w.data(), 1, Tavro::DataStorage::Detail::kTileElements);
      w.as<uint8_t>()[0] = 0;
    }
    return made;
  }();
  return *c;
}

template <class Cursor>
void BM_EnterTilesOfOneChannel(benchmark::State& state) {
  DataChannel& c = channel();
  const uint32_t across = c.tilesAcross(), down = c.tilesDown();
  const uint32_t threads = uint32_t(state.threads()), self = uint32_t(state.thread_index());
  uint64_t entries = 0;
  unsigned sum = 0;
  for (auto _ : state) {
    for (uint32_t row = self; row < down; row += threads)
      for (uint32_t col = 0; col < across; ++col) {
        Cursor cursor(c, row * across + col);
        sum += cursor.template as<uint8_t>()[0];
        ++entries;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(entries));
}

void BM_ReaderEntries(benchmark::State& state) {
  BM_EnterTilesOfOneChannel<DataChannel::TileReadOnly>(state);
}
void BM_WriterEntries(benchmark::State& state) {
  BM_EnterTilesOfOneChannel<DataChannel::TileReadWrite>(state);
}

BENCHMARK(BM_ReaderEntries)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriterEntries)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
