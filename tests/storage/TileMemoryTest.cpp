// The count of tile bytes held: a written tile of a fresh channel counts its
// 64 x 64 elements once, a copy sharing it counts nothing until written, and
// releasing the last holder gives the bytes back; the peak keeps the most.
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/TileMemory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Writes one element into each of the channel's tiles with two values, so
// none of them can stay a shared one-value tile.
void writeEveryTile(DataChannel& c) {
  std::vector<uint8_t> two(size_t(2) * c.elementSize());
  two[0] = 1;
  for (int y = 0; y < c.height(); y += 64)
    for (int x = 0; x < c.width(); x += 64) setData(c, Rect(x, y, x + 2, y + 1), two.data(), int32_t(two.size()));
}

}  // namespace

TEST(TileMemory, WrittenTilesCountTheirBytesUntilTheLastHolderGoes) {
  const struct {
    ChannelType type;
    size_t element;
  } cases[] = {{kTypeU8, 1}, {kTypeU16, 2}, {kTypeF32, 4}, {kTypeF64, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const size_t tile = 64 * 64 * c.element;
    // The shared zero tile of the type is made on first use; held here, it
    // is there before and after.
    const DataChannel zero(1, 1, c.type);
    const size_t start = tileBytesInUse();
    {
      DataChannel channel(130, 70, c.type);  // 3 x 2 tiles
      EXPECT_EQ(tileBytesInUse(), start);    // fresh tiles are the shared zero tile
      writeEveryTile(channel);
      EXPECT_EQ(tileBytesInUse(), start + 6 * tile);
      resetTileBytesPeak();
      DataChannel copy(channel);
      EXPECT_EQ(tileBytesInUse(), start + 6 * tile);  // shared, not copied
      std::vector<uint8_t> one(c.element, 7);
      setData(copy, Rect(65, 1, 66, 2), one.data(), int32_t(one.size()));
      EXPECT_EQ(tileBytesInUse(), start + 7 * tile);  // the written tile alone was copied
      channel = DataChannel();
      EXPECT_EQ(tileBytesInUse(), start + 6 * tile);  // one of the two versions of that tile went
      EXPECT_EQ(tileBytesPeak(), start + 7 * tile);
    }
    EXPECT_EQ(tileBytesInUse(), start);
    resetTileBytesPeak();
    EXPECT_EQ(tileBytesPeak(), start);
  }
}
