// Concurrent sharing, cursors and release of tiles, for the ThreadSanitizer
// build: counts must free each tile exactly once, whichever reference goes
// last, and copy-on-write must never write a shared tile.

#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/FlipCopy.h"
#include "storage/TileCache.h"
#include "tests/support/RaceSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::Tile;
using Detail::TileCache;
using Detail::TilePtr;
using Rect = Tavro::Detail::RectT<int>;

namespace {

using Tavro::Test::runThreads;

constexpr int kThreads = 6;

uint8_t expected(int x, int y) {
  return uint8_t((x * 3 + y * 5) % 251 + 1);
}

}  // namespace

TEST(TileRace, ShareCursorAndReleaseAcrossChannels) {
  // 4 x 3 tiles: private tiles with a pattern, plus one uniform tile.
  DataChannel source(256, 192, kTypeU8);
  std::vector<uint8_t> pattern(256 * 192);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) pattern[size_t(y) * 256 + x] = expected(x, y);
  setData(source, source.bounds(), pattern.data(), 256);
  const uint8_t seven = 7;
  source.fill(Rect(64, 64, 128, 128), &seven);

  std::atomic<int> mismatches{0};
  runThreads(kThreads, [&](int id) {
    for (int round = 0; round < 30; ++round) {
      DataChannel copy(source);  // shares every tile
      DataChannel other(256, 192, kTypeU8);
      for (uint32_t i = 0; i < source.tileCount(); ++i) {
        const uint32_t t = (i + uint32_t(id) * 5 + uint32_t(round)) % source.tileCount();
        other.shareTile(t, source, t);
        {
          DataChannel::TileReadOnly read(source, t);
          DataChannel::TileReadWrite write(copy, t, round % 2 ? DataChannel::TileReadWrite::kFullTest : 0);
          // The writer has a private copy; the source tile stays intact.
          if (write.tile() == read.tile()) ++mismatches;
          write.as<uint8_t>()[id] = uint8_t(200 + id);
          const int tx = int(t % 4) * 64, ty = int(t / 4) * 64;
          const uint8_t want = (t == 5) ? 7 : expected(tx + 63, ty + 63);
          if (read.as<uint8_t>()[4095] != want) ++mismatches;
        }
        if (round % 3 == 0) other.fillTile(t, &seven);
      }
      DataChannel::TileReadOnly keep(other, uint32_t(id) % other.tileCount());
      other = DataChannel();  // the last owner goes while a reader holds one tile
      if (keep.as<uint8_t>() == nullptr) ++mismatches;
    }
  });
  EXPECT_EQ(mismatches.load(), 0);
  std::vector<uint8_t> back(256 * 192);
  getData(source, source.bounds(), back.data(), 256);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(back[size_t(y) * 256 + x], (x >= 64 && x < 128 && y >= 64 && y < 128) ? 7 : expected(x, y));
  for (uint32_t i = 0; i < source.tileCount(); ++i) {
    DataChannel::TileReadOnly r(source, i);
    EXPECT_EQ(r.tile()->writerCount(), 0);
    EXPECT_EQ(r.tile()->readerCount(), 1);
  }
}

TEST(TileRace, LastOfOwnerReaderAndWriterFreesOnce) {
  for (int round = 0; round < 200; ++round) {
    auto* raw = new Tile(1);
    TilePtr owner(raw);
    for (int i = 0; i < kThreads - 1; ++i) raw->acquire(i % 2);
    // All threads start together so the drops really race.
    std::atomic<int> ready{0};
    runThreads(kThreads, [&](int id) {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      if (id == kThreads - 1)
        owner.reset();
      else
        raw->release(id % 2);
    });
  }
}

TEST(TileRace, ConcurrentUniformStateReportsTheFindOnce) {
  for (int round = 0; round < 50; ++round) {
    TilePtr tile(new Tile(2));
    std::memset(tile->data(), 0x11, 8192);
    tile->setState(Tile::Undecided);
    std::atomic<int> fresh{0};
    runThreads(kThreads, [&](int) {
      if (tile->uniformState() == 3) ++fresh;
    });
    EXPECT_EQ(fresh.load(), 1);
    EXPECT_EQ(tile->state(), Tile::Uniform);
  }
}

TEST(TileRace, ParallelTransferAndFlip) {
  DataChannel c(700, 500, kTypeU16);
  std::vector<uint16_t> in(700 * 500), out(700 * 500);
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint16_t(i * 7);
  setData(c, c.bounds(), in.data(), 1400);
  getData(c, c.bounds(), out.data(), 1400);
  EXPECT_EQ(in, out);
  DataChannel d(700, 500, kTypeF32);
  flipCopy(d, c, c.bounds(), {0, 0}, Tavro::eFlipLeftRight | Tavro::eFlipTopBottom);
  flipCopy(c, c, Rect(0, 0, 350, 500), {350, 0}, Tavro::eFlipLeftRight);
  std::vector<float> f(700 * 500);
  getData(d, d.bounds(), f.data(), 2800);
  EXPECT_EQ(f[0], float(in[700 * 500 - 1]) * kScaleU16ToF32);
}

// Many readers of one channel beside two writers that write tiles in place,
// replace shared ones and fill them; readers that meet a tile whose
// uniformity is undecided hand it to the cache as they enter.
TEST(TileRace, ReadersOfOneChannelBesideWriters) {
  DataChannel c(512, 256, kTypeU8);  // 8 x 4 tiles
  constexpr uint32_t kWritten = 16;  // tiles 0-15: the writer's; 16-31: read
  std::atomic<int> mismatches{0};
  for (int round = 0; round < 8; ++round) {
    for (uint32_t t = kWritten; t < c.tileCount(); ++t) {
      // Without the full test the tile is left undecided for its readers.
      DataChannel::TileReadWrite w(c, t);
      std::memset(w.data(), int(t + uint32_t(round)), 4096);
    }
    runThreads(kThreads, [&](int id) {
      if (id < 2) {
        // Two writers, each on its half of the written tiles.
        for (int pass = 0; pass < 20; ++pass)
          for (uint32_t t = uint32_t(id) * kWritten / 2; t < uint32_t(id + 1) * kWritten / 2; ++t) {
            const uint8_t v = uint8_t(t + uint32_t(pass));
            if (pass % 4 == 3) {
              c.fillTile(t, &v);
              continue;
            }
            DataChannel::TileReadWrite w(c, t, DataChannel::TileReadWrite::kOverwrite);
            std::memset(w.data(), v, 4096);
            w.as<uint8_t>()[100] = uint8_t(v + 1);
          }
        return;
      }
      for (int pass = 0; pass < 20; ++pass)
        for (uint32_t i = 0; i < c.tileCount() - kWritten; ++i) {
          const uint32_t t = kWritten + (i + uint32_t(id) * 3) % (c.tileCount() - kWritten);
          DataChannel::TileReadOnly r(c, t);
          const uint8_t want = uint8_t(t + uint32_t(round));
          if (r.tile()->state() == Tile::Undecided || r.as<uint8_t>()[0] != want || r.as<uint8_t>()[4095] != want)
            ++mismatches;
        }
    });
    for (uint32_t t = kWritten; t < c.tileCount(); ++t) {
      const uint8_t want = uint8_t(t + uint32_t(round));
      TilePtr cached;
      TileCache::uniformTile(cached, 1, &want);
      EXPECT_EQ(c.tileIdentity(t), cached.get()) << "tile " << t << " round " << round;
    }
  }
  EXPECT_EQ(mismatches.load(), 0);
}

// Channels sharing tiles into each other from both sides at once, into
// themselves, and compared both ways meanwhile: each of these holds two
// slots' locks at a time and must never wait on another for ever (a hang
// here ends in the suite's time limit).
TEST(TileRace, ChannelsSharingIntoEachOtherFinish) {
  DataChannel a(256, 128, kTypeU8), b(256, 128, kTypeU8);  // 4 x 2 tiles
  const uint8_t one = 1, two = 2;
  a.fill(a.bounds(), &one);
  b.fill(b.bounds(), &two);
  const uint32_t tiles = a.tileCount();
  runThreads(kThreads, [&](int id) {
    for (uint32_t n = 0; n < 20000; ++n) {
      const uint32_t i = n % tiles, j = (n * 3 + uint32_t(id)) % tiles;
      switch (id % 4) {
      case 0: a.shareTile(i, b, j); break;
      case 1: b.shareTile(j, a, i); break;
      case 2: (id < 4 ? a : b).shareTile(i, id < 4 ? a : b, j); break;
      default: {
        Tavro::Detail::Region changed;
        if (n % 2)
          changedTiles(a, b, changed);
        else
          changedTiles(b, a, changed);
      }
      }
    }
  });
  for (const DataChannel* c : {&a, &b})
    for (uint32_t t = 0; t < tiles; ++t) {
      uint8_t v = 0;
      c->tileValue(t, &v);
      EXPECT_TRUE(v == one || v == two) << "tile " << t << " holds " << int(v);
    }
}
