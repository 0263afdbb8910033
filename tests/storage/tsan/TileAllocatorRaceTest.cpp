// The tile pool under many threads, for the ThreadSanitizer build: arrays
// taken and given back at once by several threads, some given back by a
// thread other than the one that took them (as a job pool's workers do),
// are never handed to two holders, and the counts come back to the start,
// also while a preparation populates chunks into the reserve beside them and
// is replaced and cancelled on the way, and while scratch buffers take the
// reserve's chunks and give them to the pool again through the scratch cache.

#include "core/ScratchMemory.h"
#include "storage/TileAllocator.h"
#include "tests/support/RaceSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <vector>

using Tavro::DataStorage::Detail::allocateTileData;
using Tavro::DataStorage::Detail::cancelTileMemoryPreparation;
using Tavro::DataStorage::Detail::freeTileData;
using Tavro::DataStorage::Detail::kTileChunkBytes;
using Tavro::DataStorage::Detail::prepareTileMemory;
using Tavro::DataStorage::Detail::tilePoolCounts;

namespace {

using Tavro::Test::runThreads;

constexpr int kPoolThreads = 6;
constexpr uint32_t kPoolSizes[] = {1, 2, 3, 4, 8};

struct PoolHeld {
  uint8_t* data;
  uint32_t elementSize;
  bool pooled;
  uint32_t stamp;
};

// Every word of the array gets the stamp: the first one, then the stamped
// front copied over the rest in doubling steps. A dozen calls instead of one
// per word, which under ThreadSanitizer's interceptors took a minute and a
// half of the race program's two minutes.
void stampArray(const PoolHeld& h) {
  const std::size_t bytes = std::size_t(4096) * h.elementSize;
  std::memcpy(h.data, &h.stamp, 4);
  for (std::size_t done = 4; done < bytes; done *= 2) std::memcpy(h.data + done, h.data, std::min(done, bytes - done));
}

// True when no other holder wrote into the array since it was stamped: the
// first word is the stamp, and each next stretch equals the front before it.
bool arrayIntact(const PoolHeld& h) {
  const std::size_t bytes = std::size_t(4096) * h.elementSize;
  if (std::memcmp(h.data, &h.stamp, 4) != 0) return false;
  for (std::size_t done = 4; done < bytes; done *= 2)
    if (std::memcmp(h.data + done, h.data, std::min(done, bytes - done)) != 0) return false;
  return true;
}

// Several threads take and give back arrays at random, some handed to
// another thread to give back; between rounds, thread 0 calls between(round).
template <typename Between>
void holdersRace(Between between) {
  std::size_t start[9] = {};
  for (uint32_t s : kPoolSizes) start[s] = tilePoolCounts(s).classBlocks;

  std::mutex handOffLock;
  std::vector<PoolHeld> handOff;  // taken by one thread, given back by another
  std::atomic<int> broken{0};
  runThreads(kPoolThreads, [&](int id) {
    std::mt19937 random(uint32_t(id) * 7919u + 1u);
    std::vector<PoolHeld> mine;
    for (int round = 0; round < 3000; ++round) {
      const uint32_t size = kPoolSizes[random() % std::size(kPoolSizes)];
      PoolHeld h{nullptr, size, false, uint32_t(id) << 24 | uint32_t(round)};
      h.data = allocateTileData(size, h.pooled);
      stampArray(h);
      mine.push_back(h);
      if (random() % 5 == 0) {
        std::lock_guard<std::mutex> guard(handOffLock);
        handOff.push_back(mine.back());
        mine.pop_back();
      }
      // Keep a few dozen live, freeing at random places.
      while (mine.size() > 40 || (!mine.empty() && random() % 3 == 0)) {
        const std::size_t at = random() % mine.size();
        if (!arrayIntact(mine[at])) ++broken;
        freeTileData(mine[at].data, mine[at].elementSize, mine[at].pooled);
        mine[at] = mine.back();
        mine.pop_back();
      }
      if (id == 0) between(round);
      if (random() % 4 == 0) {
        PoolHeld other{};
        {
          std::lock_guard<std::mutex> guard(handOffLock);
          if (!handOff.empty()) {
            other = handOff.back();
            handOff.pop_back();
          }
        }
        if (other.data) {
          if (!arrayIntact(other)) ++broken;
          freeTileData(other.data, other.elementSize, other.pooled);
        }
      }
    }
    for (const PoolHeld& h : mine) {
      if (!arrayIntact(h)) ++broken;
      freeTileData(h.data, h.elementSize, h.pooled);
    }
  });
  for (const PoolHeld& h : handOff) {
    if (!arrayIntact(h)) ++broken;
    freeTileData(h.data, h.elementSize, h.pooled);
  }
  EXPECT_EQ(broken.load(), 0);
  for (uint32_t s : kPoolSizes) EXPECT_EQ(tilePoolCounts(s).classBlocks, start[s]) << "element size " << s;
}

}  // namespace

TEST(TileAllocatorRace, ConcurrentHoldersNeverShareAnArray) {
  holdersRace([](int) {});
}

TEST(TileAllocatorRace, APreparationBesideTheHoldersHandsNoArrayTwice) {
  holdersRace([](int round) {
    if (round % 1000 == 0) prepareTileMemory(std::size_t(16 + round / 100) * kTileChunkBytes);
    if (round == 2500) cancelTileMemoryPreparation();
  });
  cancelTileMemoryPreparation();
}

TEST(TileAllocatorRace, ScratchBuffersBesideTheHoldersShareNoPageWithThem) {
  using Tavro::MT::ScratchBuffer;
  constexpr std::size_t kPage = 4096;
  // An element size the holders do not use: its arrays are thread 0's own.
  constexpr uint32_t kOwnSize = 16;
  struct Held {
    ScratchBuffer buffer;
    unsigned char mark;
  };
  std::deque<Held> held;
  std::vector<PoolHeld> own;
  std::mt19937 random(56);
  int broken = 0;
  // One byte per 4 KB page: a page shared with a tile array is written by
  // its holder before long.
  auto intact = [](const Held& h) {
    const auto* bytes = h.buffer.as<unsigned char>();
    for (std::size_t at = 0; at < h.buffer.size(); at += kPage)
      if (bytes[at] != h.mark) return false;
    return true;
  };
  auto freeOwn = [&] {
    for (const PoolHeld& h : own) {
      if (!arrayIntact(h)) ++broken;
      freeTileData(h.data, h.elementSize, h.pooled);
    }
    own.clear();
  };
  const std::size_t perChunk = kTileChunkBytes / (std::size_t(4096) * kOwnSize) - 1;
  holdersRace([&](int round) {
    if (round % 10 != 0) return;
    freeOwn();
    // A buffer larger than what the reserve holds takes it all (unless the
    // holders give chunks back meanwhile)...
    const std::size_t reserved = std::min<std::size_t>(tilePoolCounts(kOwnSize).chunksReserved, 16);
    Held h{ScratchBuffer((reserved + 1 + random() % 2) * kTileChunkBytes), static_cast<unsigned char>(round / 10)};
    auto* bytes = h.buffer.as<unsigned char>();
    for (std::size_t at = 0; at < h.buffer.size(); at += kPage) bytes[at] = h.mark;
    held.push_back(std::move(h));
    // ...then one given back to the cache, and arrays for a chunk the
    // emptied reserve lacks: the cache's pages serve it.
    if (held.size() > 3) {
      if (!intact(held.front())) ++broken;
      held.pop_front();
    }
    for (std::size_t k = 0; k < perChunk; ++k) {
      PoolHeld a{nullptr, kOwnSize, false, uint32_t(round) | 0x80000000u};
      a.data = allocateTileData(kOwnSize, a.pooled);
      stampArray(a);
      own.push_back(a);
    }
  });
  freeOwn();
  for (const Held& h : held)
    if (!intact(h)) ++broken;
  EXPECT_EQ(broken, 0);
  held.clear();
  const Tavro::MT::ScratchCounts counts = Tavro::MT::scratchCounts();
  // Reserve chunks went into buffers at least once, or the case showed
  // nothing. Whether the pool also took a cached page depends on when the
  // holders give chunks back, so it is not asked for here: TilePageSharing
  // takes that way on one thread.
  EXPECT_GT(counts.pagesBorrowed, 0u);
}
