// Tile memory taken, written, given back and taken again from several
// threads, for the ThreadSanitizer build: no two live blocks may share
// memory, a block handed to another thread and freed there must return to
// its slab, and whole-tile writes into shared tiles must keep the sharers'
// data.

#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/TileMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::TileMemory;
using Rect = Tavro::Detail::RectT<int>;

namespace {

constexpr int kThreads = 6;
constexpr std::size_t kSizes[] = {4096, 8192, 16384};

void runThreads(int n, const std::function<void(int)>& body) {
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) threads.emplace_back(body, i);
  for (auto& t : threads) t.join();
}

struct Block {
  uint8_t* data;
  std::size_t bytes;
  uint32_t mark;
};

// Every word of the block, not just its first bytes, where a free list
// would keep its link.
void stamp(const Block& b) {
  for (std::size_t i = 0; i + 4 <= b.bytes; i += 4) std::memcpy(b.data + i, &b.mark, 4);
}

bool intact(const Block& b) {
  for (std::size_t i = 0; i + 4 <= b.bytes; i += 4) {
    uint32_t w;
    std::memcpy(&w, b.data + i, 4);
    if (w != b.mark) return false;
  }
  return true;
}

// A queue of blocks one thread hands to another.
class Handoff {
public:
  void put(const Block& b) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_blocks.push_back(b);
    }
    m_ready.notify_one();
  }
  bool take(Block* b) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_blocks.empty()) return false;
    *b = m_blocks.front();
    m_blocks.pop_front();
    return true;
  }

private:
  std::mutex m_lock;
  std::condition_variable m_ready;
  std::deque<Block> m_blocks;
};

}  // namespace

// Each thread keeps a changing set of blocks of all three sizes, and passes
// some of them to its neighbour, which checks and frees them: slabs fill,
// empty and are reused while blocks of one slab are freed on several
// threads.
TEST(TileMemoryRace, TakeWriteFreeAndReuseAcrossThreads) {
  constexpr int kRounds = 2500;
  const std::size_t liveBefore = TileMemory::slabCount() - TileMemory::spareSlabCount();
  std::vector<Handoff> handoffs(kThreads);
  std::atomic<int> damaged{0};
  std::atomic<int> done{0};
  runThreads(kThreads, [&](int t) {
    std::mt19937 rng(uint32_t(t) * 7919u + 1u);
    std::vector<Block> held;
    auto drainIncoming = [&]() {
      Block b;
      while (handoffs[std::size_t(t)].take(&b)) {
        if (!intact(b)) ++damaged;
        TileMemory::release(b.data, b.bytes);
      }
    };
    for (int i = 0; i < kRounds; ++i) {
      const unsigned roll = rng() % 8;
      if (held.size() < 300 && (held.empty() || roll < 5)) {
        const std::size_t bytes = kSizes[rng() % 3];
        held.push_back({TileMemory::allocate(bytes), bytes, uint32_t(t) << 24 | uint32_t(i)});
        stamp(held.back());
      } else {
        const std::size_t k = rng() % held.size();
        const Block b = held[k];
        held[k] = held.back();
        held.pop_back();
        if (!intact(b)) ++damaged;
        if (roll == 7) {
          handoffs[std::size_t((t + 1) % kThreads)].put(b);
        } else {
          TileMemory::release(b.data, b.bytes);
        }
      }
      if (i % 64 == 0) drainIncoming();
    }
    for (const Block& b : held) {
      if (!intact(b)) ++damaged;
      TileMemory::release(b.data, b.bytes);
    }
    // Blocks may still come from a neighbour that has not finished.
    ++done;
    while (done.load() < kThreads) {
      drainIncoming();
      std::this_thread::yield();
    }
    drainIncoming();
  });
  EXPECT_EQ(damaged.load(), 0);
  // Everything was freed: only the spare slabs stay mapped.
  EXPECT_LE(TileMemory::slabCount(), liveBefore + TileMemory::kSpareSlabs);
}

// Several threads replace whole tiles of copies that share their tiles with
// one source, while others read the source: the source never changes and
// every copy ends with exactly what its thread wrote.
TEST(TileMemoryRace, WholeTileWritesIntoSharedTilesKeepTheSource) {
  const int w = 320, h = 256;  // 5 x 4 tiles
  for (const int type : {kTypeU8, kTypeU16, kTypeF32}) {
    DataChannel source(w, h, type);
    const int es = int(source.elementSize());
    std::vector<uint8_t> pattern(std::size_t(w) * h * es);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 13 + 5);
    setData(source, source.bounds(), pattern.data(), w * es);
    std::atomic<int> wrong{0};
    runThreads(kThreads, [&](int t) {
      for (int round = 0; round < 6; ++round) {
        DataChannel copy(source);
        // Odd threads write whole tiles, even ones a rectangle that cuts
        // tiles, so partly written tiles must keep the source's rest.
        const Rect r = t % 2 ? Rect(64, 0, 256, 192) : Rect(10 + t, 7, 300 - t, 250);
        std::vector<uint8_t> fill(std::size_t(r.width()) * r.height() * es, uint8_t(0x40 + t));
        setData(copy, r, fill.data(), r.width() * es);
        std::vector<uint8_t> back(pattern.size()), seen(pattern.size());
        getData(copy, copy.bounds(), back.data(), w * es);
        getData(source, source.bounds(), seen.data(), w * es);
        if (seen != pattern) ++wrong;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const std::size_t at = (std::size_t(y) * w + x) * es;
            for (int k = 0; k < es; ++k)
              if (back[at + k] != (in ? uint8_t(0x40 + t) : pattern[at + k])) {
                ++wrong;
                y = h;
                x = w;
                break;
              }
          }
      }
    });
    EXPECT_EQ(wrong.load(), 0) << type;
  }
}
