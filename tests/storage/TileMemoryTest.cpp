#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/TileMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::TileMemory;
using Rect = Tavro::Detail::RectT<int>;

namespace {

struct Block {
  uint8_t* data;
  uint32_t mark;
};

void stamp(const Block& b, std::size_t bytes) {
  for (std::size_t i = 0; i + 4 <= bytes; i += 4) std::memcpy(b.data + i, &b.mark, 4);
}

bool intact(const Block& b, std::size_t bytes) {
  for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
    uint32_t w;
    std::memcpy(&w, b.data + i, 4);
    if (w != b.mark) return false;
  }
  return true;
}

}  // namespace

TEST(TileMemory, PoolsTheTileSizesOfOneToFourBytesOnly) {
  const struct {
    std::size_t bytes;
    bool pooled;
  } rows[] = {{4096, true}, {8192, true}, {16384, true}, {12288, false}, {32768, false}, {4095, false}, {0, false}};
  for (const auto& r : rows) EXPECT_EQ(TileMemory::isPooled(r.bytes), r.pooled) << r.bytes;
  // The heap path still gives and takes memory.
  uint8_t* p = TileMemory::allocate(12288);
  p[12287] = 1;
  TileMemory::release(p, 12288);
}

// Blocks over several slabs never overlap, sit on their own size, and
// freeing them all gives back every slab beyond the spares kept.
TEST(TileMemory, BlocksAreDisjointAlignedAndSlabsGoBack) {
  for (const std::size_t bytes : {std::size_t(4096), std::size_t(8192), std::size_t(16384)}) {
    const std::size_t slabsUsed = TileMemory::kSpareSlabs + 6;
    const std::size_t liveBefore = TileMemory::slabCount() - TileMemory::spareSlabCount();
    const std::size_t count = slabsUsed * TileMemory::kSlabBytes / bytes;
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < count; ++i) {
      blocks.push_back({TileMemory::allocate(bytes), uint32_t(0x9E3779B9u * (i + 1))});
      ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks.back().data) % bytes, 0u) << bytes << " " << i;
      stamp(blocks.back(), bytes);
    }
    std::set<uintptr_t> slabs;
    for (const Block& b : blocks) slabs.insert(reinterpret_cast<uintptr_t>(b.data) / TileMemory::kSlabBytes);
    EXPECT_GE(slabs.size(), slabsUsed) << bytes;
    // Free every other block, take as many again: the freed ones come back
    // before any new slab.
    const std::size_t mapped = TileMemory::slabCount();
    for (std::size_t i = 0; i < count; i += 2) TileMemory::release(blocks[i].data, bytes);
    for (std::size_t i = 0; i < count; i += 2) {
      blocks[i].data = TileMemory::allocate(bytes);
      stamp(blocks[i], bytes);
    }
    EXPECT_EQ(TileMemory::slabCount(), mapped) << bytes;
    for (const Block& b : blocks) ASSERT_TRUE(intact(b, bytes)) << bytes;
    for (const Block& b : blocks) TileMemory::release(b.data, bytes);
    EXPECT_EQ(TileMemory::spareSlabCount(), TileMemory::kSpareSlabs) << bytes;
    EXPECT_EQ(TileMemory::slabCount(), liveBefore + TileMemory::kSpareSlabs) << bytes;
  }
}

// Freed slots of the lowest slab are handed out first, so a higher slab
// left with few live tiles can empty; an empty slab serves any size.
TEST(TileMemory, ReusesTheLowestSlabFirstAndSparesServeEverySize) {
  const std::size_t bytes = 8192, perSlab = TileMemory::kSlabBytes / bytes;
  std::vector<uint8_t*> blocks;
  for (std::size_t i = 0; i < 3 * perSlab; ++i) blocks.push_back(TileMemory::allocate(bytes));
  std::sort(blocks.begin(), blocks.end());
  auto slabOf = [](const uint8_t* p) { return reinterpret_cast<uintptr_t>(p) / TileMemory::kSlabBytes; };
  // Three whole slabs, every slot used once.
  std::set<uintptr_t> slabs;
  for (const uint8_t* p : blocks) slabs.insert(slabOf(p));
  ASSERT_EQ(slabs.size(), 3u);
  for (std::size_t i = 0; i < blocks.size(); i += 2) TileMemory::release(blocks[i], bytes);
  std::vector<uint8_t*> again;
  for (std::size_t i = 0; i < perSlab / 2; ++i) {
    again.push_back(TileMemory::allocate(bytes));
    EXPECT_EQ(slabOf(again.back()), slabOf(blocks.front())) << i;
  }
  for (uint8_t* p : again) TileMemory::release(p, bytes);
  for (std::size_t i = 1; i < blocks.size(); i += 2) TileMemory::release(blocks[i], bytes);
  // The emptied slabs are spares now, or gone; a spare takes 16 KiB tiles
  // without a new slab being mapped.
  const std::size_t mapped = TileMemory::slabCount();
  EXPECT_GE(TileMemory::spareSlabCount(), 1u);
  uint8_t* big = TileMemory::allocate(16384);
  EXPECT_EQ(TileMemory::slabCount(), mapped);
  TileMemory::release(big, 16384);
}

// Writes over whole tiles skip copying what a shared tile held; the tiles
// only partly written must still keep the rest, and the channel sharing the
// tiles must not change.
TEST(TileMemory, WholeTileWritesKeepCopyOnWrite) {
  const struct {
    int type;
    Rect rect;
  } rows[] = {{kTypeU8, Rect(10, 7, 150, 190)}, {kTypeU16, Rect(0, 0, 128, 192)}, {kTypeF32, Rect(64, 30, 200, 100)}};
  for (const auto& r : rows) {
    DataChannel original(200, 200, r.type);
    const int es = int(original.elementSize());
    std::vector<uint8_t> before(size_t(200) * 200 * es);
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 31 + 7);
    setData(original, original.bounds(), before.data(), 200 * es);
    DataChannel shared(original);
    std::vector<uint8_t> data(size_t(r.rect.width()) * r.rect.height() * es, 0xA5);
    setData(shared, r.rect, data.data(), r.rect.width() * es);

    std::vector<uint8_t> a(before.size()), b(before.size());
    getData(original, original.bounds(), a.data(), 200 * es);
    getData(shared, shared.bounds(), b.data(), 200 * es);
    EXPECT_EQ(a, before) << r.type;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= r.rect.left && x < r.rect.right && y >= r.rect.top && y < r.rect.bottom;
        const std::size_t at = (size_t(y) * 200 + x) * es;
        for (int k = 0; k < es; ++k)
          ASSERT_EQ(b[at + k], inside ? 0xA5 : before[at + k]) << r.type << " " << x << "," << y;
      }
  }
}
