/*
 * Checks how channels built from 64 x 64 tiles share, detach and compact their storage, mostly by
 * comparing tile addresses. Slots whose tile holds one value can point at a tile from a common
 * cache, and copies of a channel share tiles until a write cursor makes a private one. Releasing a
 * write cursor may leave a tile undecided, and the next read or question about it settles whether
 * it is uniform, possibly swapping the slot's tile. Looking at a tile can therefore change what a
 * test measures, so the order of looks, writes and releases matters throughout.
 */
#include "storage/DataChannel.h"
#include "storage/TileCache.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::Tile;
using Detail::TileCache;
using Detail::TilePtr;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Fetches the cache's tile for a value of the given byte size, with null standing for zero. The
// returned pointer owns nothing: it serves to compare identities, not to keep the tile alive.
const Tile* cachedTile(uint32_t size, const void* value) {
  TilePtr t;
  TileCache::uniformTile(t, size, value);
  return t.get();
}

// Tiles are numbered row by row, and so are the elements within a tile. In a channel 128 wide,
// (70, 5) lies in tile 1 at element 6 + 64 * 5 = 326. The read cursor settles an undecided tile on
// entry, so this call can change the tile's state.
template <class T>
T elementAt(const DataChannel& c, int x, int y) {
  DataChannel::TileReadOnly r(c, uint32_t(y / 64) * c.tilesAcross() + uint32_t(x / 64));
  return r.as<T>()[(x % 64) + 64 * (y % 64)];
}

// The write cursor lives only for this call. It gives the slot a private tile if the old one was
// shared, and its release at the end leaves the tile ready for the next reader.
template <class T>
void setElement(DataChannel& c, int x, int y, T v) {
  DataChannel::TileReadWrite w(c, uint32_t(y / 64) * c.tilesAcross() + uint32_t(x / 64));
  w.as<T>()[(x % 64) + 64 * (y % 64)] = v;
}

}  // namespace

TEST(DataChannel, NewChannelsShareTheZeroTile) {
  DataChannel a(100, 70, kTypeU16);
  EXPECT_EQ(a.elementSize(), 2u);
  EXPECT_EQ(a.tilesAcross(), 2u);
  EXPECT_EQ(a.tilesDown(), 2u);
  DataChannel b(300, 10, kTypeU16);
  const Tile* zero = cachedTile(2, nullptr);
  for (uint32_t i = 0; i < a.tileCount(); ++i) EXPECT_EQ(a.tileIdentity(i), zero);
  for (uint32_t i = 0; i < b.tileCount(); ++i) EXPECT_EQ(b.tileIdentity(i), zero);
  EXPECT_TRUE(a.isTileUniform(3));
  // Starts at 1 so that the 0 below must have been written by tileValue.
  uint16_t v = 1;
  a.tileValue(3, &v);
  EXPECT_EQ(v, 0);
}

TEST(DataChannel, TypesAndEmptyChannels) {
  struct Case {
    ChannelType type;
    uint32_t size;
  };
  // The negative types have sizes of 1, 2, 4 and 8 bytes, while a positive type is its own size in
  // bytes.
  for (const Case c : {Case{-1, 1}, Case{-2, 2}, Case{-3, 4}, Case{-4, 8}, Case{3, 3}, Case{12, 12}})
    EXPECT_EQ(DataChannel(10, 10, c.type).elementSize(), c.size);
  DataChannel empty(0, 0, kTypeU8);
  EXPECT_EQ(empty.tileCount(), 0u);
  try {
    DataChannel bad(10, 10, 0);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "DataChannel with element size = 0");
  }
  DataChannel src(70, 70, kTypeU8);
  const uint32_t tag = src.tag();
  // Moving leaves the source with no tiles and zero width. The new channel gets a tag of its own
  // instead of taking over the old one.
  DataChannel moved(std::move(src));
  EXPECT_EQ(src.tileCount(), 0u);
  EXPECT_EQ(src.width(), 0);
  EXPECT_EQ(moved.width(), 70);
  EXPECT_NE(moved.tag(), tag);
}

TEST(DataChannel, FillPutsCachedTilesIntoCoveredSlots) {
  DataChannel c(100, 100, kTypeU8);
  const uint8_t seven = 7;
  const Tile* cached7 = cachedTile(1, &seven);
  c.fill({0, 0, 64, 64}, &seven);
  EXPECT_EQ(c.tileIdentity(0), cached7);
  EXPECT_NE(c.tileIdentity(1), cached7);

  c.fill({0, 0, 100, 100}, &seven);  // reaches the edge: edge tiles count as covered
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(c.tileIdentity(i), cached7) << i;

  DataChannel d(100, 100, kTypeU8);
  // Rectangles exclude their right and bottom ends, so column 99 stays unfilled. Tiles 1 and 3 are
  // then only partly covered and cannot take the cached tile, while tile 2 can, because row 99 is
  // the last row of the channel.
  d.fill({0, 0, 99, 100}, &seven);
  EXPECT_EQ(d.tileIdentity(0), cached7);
  EXPECT_EQ(d.tileIdentity(2), cached7);
  EXPECT_NE(d.tileIdentity(1), cached7);
  EXPECT_NE(d.tileIdentity(3), cached7);
  EXPECT_EQ(elementAt<uint8_t>(d, 98, 99), 7);
  EXPECT_EQ(elementAt<uint8_t>(d, 99, 99), 0);
}

TEST(DataChannel, FillWithTheHeldValueKeepsTheTile) {
  DataChannel c(64, 64, kTypeU16);
  const uint16_t v = 5;
  c.fill(c.bounds(), &v);
  const Tile* before = c.tileIdentity(0);
  // The tile already holds 5 everywhere, so this partial fill has nothing to change and must not
  // detach the slot from the shared tile.
  c.fill({3, 3, 10, 10}, &v);
  EXPECT_EQ(c.tileIdentity(0), before);
}

TEST(DataChannel, FillLeavesEveryTileItCoversHoldingTheValue) {
  // Tile 0 written whole with `held` (a tile nothing has looked at yet
  // unless `known`), then filled; a tile covered whole ends as the cache's
  // tile of the value, a tile only touched keeps its identity.
  struct Case {
    const char* label;
    uint8_t held;
    bool known;
    Rect rect;
    bool sameTile;
  };
  const Case cases[] = {
      {"covered, written with the value", 7, false, {0, 0, 64, 64}, false},
      {"covered, written with another value", 3, false, {0, 0, 64, 64}, false},
      {"covered, known to hold the value", 7, true, {0, 0, 64, 64}, true},
      {"touched, written with the value", 7, false, {3, 3, 10, 10}, true},
  };
  const uint8_t seven = 7;
  // Held, so that the cache cannot prune it between the cases (it prunes the
  // tiles only it holds once it has enough of them, which other tests of the
  // process decide).
  TilePtr held7;
  TileCache::uniformTile(held7, 1, &seven);
  const Tile* cached7 = held7.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DataChannel ch(128, 64, kTypeU8);
    {
      DataChannel::TileReadWrite w(ch, 0);
      std::memset(w.as<uint8_t>(), c.held, 64 * 64);
    }
    // The question scans the tile and, as it is uniform, puts the cached tile into the slot; the
    // later fill then finds the value already known.
    if (c.known) {
      EXPECT_TRUE(ch.isTileUniform(0));
    }
    // Asking for the identity looks at the tile, so only where it must stay.
    const Tile* before = c.sameTile ? ch.tileIdentity(0) : nullptr;
    ch.fill(c.rect, &seven);
    if (c.sameTile)
      EXPECT_EQ(ch.tileIdentity(0), before);
    else
      EXPECT_EQ(ch.tileIdentity(0), cached7);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // An element reads 7 if the fill reached it or if the tile held 7 before; otherwise it
        // keeps the held value.
        const bool inside = c.rect.contains(Rect(x, y, x + 1, y + 1)) || c.held == 7;
        ASSERT_EQ(elementAt<uint8_t>(ch, x, y), inside ? 7 : c.held) << x << "," << y;
      }
    EXPECT_EQ(elementAt<uint8_t>(ch, 64, 0), 0);
  }
}

TEST(DataChannel, WriteCursorDetachesSharedTiles) {
  DataChannel a(128, 64, kTypeU8);
  setElement<uint8_t>(a, 5, 5, 42);
  DataChannel b(a);
  EXPECT_EQ(a.tileIdentity(0), b.tileIdentity(0));
  const Tile* shared = a.tileIdentity(0);
  // Slot 0 is shared by both channels here, so the write has to copy the tile first: b keeps the
  // 42 and gains the 43, while a keeps its tile.
  setElement<uint8_t>(b, 6, 5, 43);
  EXPECT_EQ(a.tileIdentity(0), shared);
  EXPECT_NE(b.tileIdentity(0), shared);
  EXPECT_EQ(elementAt<uint8_t>(b, 5, 5), 42);
  EXPECT_EQ(elementAt<uint8_t>(b, 6, 5), 43);
  EXPECT_EQ(elementAt<uint8_t>(a, 6, 5), 0);
  // The cached zero tile in slot 1 is never written in place.
  const Tile* zero = cachedTile(1, nullptr);
  setElement<uint8_t>(a, 70, 1, 9);
  EXPECT_NE(a.tileIdentity(1), zero);
  DataChannel::TileReadOnly z(b, 1);
  EXPECT_EQ(z.tile(), zero);
  EXPECT_EQ(z.as<uint8_t>()[6 + 64], 0);
}

TEST(DataChannel, WriteReleaseProbeAndFullTest) {
  // Flags 1: a whole tile of one value becomes the cached tile of it.
  DataChannel c(128, 128, kTypeU16);
  {
    // With this flag the release compares the whole tile instead of only its two ends, so the tile
    // is compacted as soon as the scope closes.
    DataChannel::TileReadWrite w(c, 0, DataChannel::TileReadWrite::kFullTest);
    for (int i = 0; i < 4096; ++i) w.as<uint16_t>()[i] = 31;
  }
  const uint16_t v31 = 31;
  EXPECT_EQ(c.tileIdentity(0), cachedTile(2, &v31));

  // Flags 0 with the first and last 64 bytes alike but a different middle:
  // state 2, and the next question scans and answers false.
  {
    DataChannel::TileReadWrite w(c, 1);
    std::memset(w.data(), 0, 8192);
    // Element 2000 starts at byte 4000 of 8192, well away from the first and last 64 bytes, so the
    // quick test at release cannot see it.
    w.as<uint16_t>()[2000] = 1;
  }
  {
    DataChannel::TileReadOnly r(c, 1);
    EXPECT_EQ(r.tile()->state(), Tile::NotUniform);  // the read resolved it
  }
  DataChannel d(128, 128, kTypeU16);
  {
    DataChannel::TileReadWrite w(d, 1);
    std::memset(w.data(), 0, 8192);
    w.as<uint16_t>()[2000] = 1;
    // The tile's address is taken before the release, because the state has to be read from the
    // tile directly. A read cursor would settle it, and Undecided could no longer be observed.
    Tile* t = w.tile();
    w.release();
    EXPECT_EQ(t->state(), Tile::Undecided);
  }
  EXPECT_FALSE(d.isTileUniform(1));

  // Flags 0 whose tile is uniform: undecided, then compacted on the next read.
  {
    DataChannel::TileReadWrite w(d, 2);
    for (int i = 0; i < 4096; ++i) w.as<uint16_t>()[i] = 31;
  }
  EXPECT_TRUE(d.isTileUniform(2));
  EXPECT_EQ(d.tileIdentity(2), cachedTile(2, &v31));
}

TEST(DataChannel, PartialEdgeTileCompactsOnWhatLiesInside) {
  DataChannel c(100, 64, kTypeU8);
  {
    DataChannel::TileReadWrite w(c, 1);
    // Only 100 - 64 = 36 columns of this tile lie inside the channel. The 0xEE left in the others
    // must not stop the tile from counting as uniform.
    std::memset(w.data(), 0xEE, 4096);  // beyond column 99 too
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 36; ++x) w.as<uint8_t>()[x + 64 * y] = 6;
  }
  const uint8_t six = 6;
  EXPECT_EQ(c.tileIdentity(1), cachedTile(1, &six));
}

TEST(DataChannel, IsUniformOverRectangles) {
  DataChannel c(128, 64, kTypeU8);
  const uint8_t five = 5;
  c.fill({0, 0, 64, 64}, &five);
  c.fill({64, 0, 80, 64}, &five);
  setElement<uint8_t>(c, 100, 10, 1);
  uint8_t out = 0;
  // The rectangle spans part of tile 0 and columns 64 to 79 of tile 1. The odd element at column
  // 100 is outside it; the next rectangle ends at 101 and takes it in.
  EXPECT_TRUE(c.isUniform({10, 10, 80, 60}, &out));
  EXPECT_EQ(out, 5);
  EXPECT_FALSE(c.isUniform({10, 10, 101, 60}, &out));
  EXPECT_FALSE(c.isUniform(&out));
  // A rectangle that misses the channel counts as uniform, as does an empty one, and the output
  // pointer may be null.
  EXPECT_TRUE(c.isUniform({500, 500, 600, 600}, &out));
  EXPECT_TRUE(c.isUniform(Rect(), nullptr));

  DataChannel f(100, 100, kTypeF32);
  {
    DataChannel::TileReadWrite w(f, 1);
    // The tile as a whole holds many values and only its 10 x 10 corner is constant, so the answer
    // has to come from the elements and not from the tile's state.
    for (int i = 0; i < 4096; ++i) w.as<float>()[i] = float(i);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) w.as<float>()[x + 64 * y] = 1.0f;
  }
  float fv = 0;
  EXPECT_TRUE(f.isUniform({64, 0, 74, 10}, &fv));
  EXPECT_EQ(fv, 1.0f);
}

TEST(DataChannel, ChangedTilesByIdentity) {
  DataChannel a(100, 100, kTypeU8);
  DataChannel b(a);
  Tavro::Detail::Region r;
  changedTiles(a, b, r);
  EXPECT_TRUE(r.isEmpty());
  setElement<uint8_t>(b, 70, 80, 1);
  changedTiles(a, b, r);
  // The element (70, 80) lies in tile 3. The whole tile is reported, cut to the channel's bounds:
  // 64 to 100 instead of 64 to 128.
  EXPECT_EQ(r.rects(), std::vector<Rect>{Rect(64, 64, 100, 100)});
  // Both filled with one value share the cached tile: unchanged.
  const uint8_t v = 3;
  a.fill(a.bounds(), &v);
  b.fill(b.bounds(), &v);
  Tavro::Detail::Region none;
  changedTiles(a, b, none);
  EXPECT_TRUE(none.isEmpty());
  DataChannel other(50, 50, kTypeU8);
  Tavro::Detail::Region sized;
  // Channels of different sizes are not compared tile by tile; the whole area of the first one is
  // reported.
  changedTiles(a, other, sized);
  EXPECT_EQ(sized.rects(), std::vector<Rect>{Rect(0, 0, 100, 100)});
}

// A shared slot holds the very tile of its source, whichever slot of which
// channel it comes from, its own included.
TEST(DataChannel, ShareTilePutsTheSourceTileInTheSlot) {
  DataChannel a(128, 64, kTypeU8), b(128, 64, kTypeU8);
  setElement<uint8_t>(a, 3, 4, 21);
  setElement<uint8_t>(b, 70, 5, 33);
  // Both identities are noted before any sharing, since the cases below replace the tiles in these
  // slots.
  const Tile* a0 = a.tileIdentity(0);
  const Tile* b1 = b.tileIdentity(1);
  struct Case {
    DataChannel* into;
    uint32_t slot;
    const DataChannel* from;
    uint32_t source;
    const Tile* want;
  };
  // The cases run in order and build on each other: the last takes slot 1 of a, which holds b1
  // only because the second case put it there.
  for (const Case& c : {Case{&a, 0, &a, 0, a0}, Case{&a, 1, &b, 1, b1}, Case{&b, 0, &a, 0, a0}, Case{&b, 1, &b, 1, b1},
                        Case{&a, 0, &a, 1, b1}}) {
    c.into->shareTile(c.slot, *c.from, c.source);
    EXPECT_EQ(c.into->tileIdentity(c.slot), c.want) << "slot " << c.slot << " from " << c.source;
  }
  EXPECT_EQ(elementAt<uint8_t>(a, 70, 5), 33);
  // Slot 0 of a now holds b's tile 1, so the 33 written at (70, 5) appears at the same place
  // within the tile, (6, 5).
  EXPECT_EQ(elementAt<uint8_t>(a, 6, 5), 33);
  EXPECT_EQ(elementAt<uint8_t>(b, 3, 4), 21);
  // Writing through one sharer leaves the others as they were.
  setElement<uint8_t>(a, 70, 5, 1);
  EXPECT_EQ(elementAt<uint8_t>(b, 70, 5), 33);
}

TEST(DataChannel, ResizeKeepsTilesAndClearsTheExposedPart) {
  DataChannel c(70, 70, kTypeU8);
  const uint8_t nine = 9;
  // Write stale content beyond the edge of the kept edge tile.
  {
    DataChannel::TileReadWrite w(c, 0);
    std::memset(w.data(), 9, 4096);
  }
  {
    DataChannel::TileReadWrite w(c, 1);
    // The width of 70 takes in only the first 6 columns of this tile, so the 4s in the other
    // columns are stale. They must not surface when the channel grows.
    std::memset(w.data(), 4, 4096);
  }
  c.resize(QSize(100, 100), true);
  EXPECT_EQ(c.width(), 100);
  EXPECT_EQ(elementAt<uint8_t>(c, 10, 10), 9);
  EXPECT_EQ(elementAt<uint8_t>(c, 63, 63), 9);
  EXPECT_EQ(elementAt<uint8_t>(c, 69, 10), 4);
  // Newly exposed columns 70 to 99 of the kept tile read as new area.
  EXPECT_EQ(elementAt<uint8_t>(c, 70, 10), 0);
  // Row 69 existed before and column 99 did not, so this corner is new area too; (10, 75) checks
  // the reverse, an old column in a new row.
  EXPECT_EQ(elementAt<uint8_t>(c, 99, 69), 0);
  EXPECT_EQ(elementAt<uint8_t>(c, 10, 75), 0);
  EXPECT_EQ(elementAt<uint8_t>(c, 99, 99), 0);
  (void)nine;
  DataChannel d(70, 70, kTypeU8);
  d.resize(QSize(40, 40), false);
  EXPECT_EQ(d.tileCount(), 1u);
}

TEST(DataChannel, ConvertingCopy) {
  DataChannel a(100, 64, kTypeU8);
  const uint8_t full = 255;
  a.fill({0, 0, 64, 64}, &full);
  setElement<uint8_t>(a, 70, 3, 51);
  DataChannel f(a, kTypeF32);
  EXPECT_EQ(f.type(), kTypeF32);
  const float one = 1.0f;
  // A uniform tile stays compact through the conversion: 255 becomes 1.0 and the slot gets the
  // cache's float tile of that value.
  EXPECT_EQ(f.tileIdentity(0), cachedTile(4, &one));
  EXPECT_EQ(elementAt<float>(f, 70, 3), 51.0f * kScaleU8ToF32);
  EXPECT_EQ(elementAt<float>(f, 71, 3), 0.0f);
  DataChannel same(a, kTypeU8);
  // Without a change of type nothing is converted, and the copy shares even the tile that is not
  // uniform.
  EXPECT_EQ(same.tileIdentity(1), a.tileIdentity(1));
}

TEST(DataChannel, AssignmentAndSwap) {
  DataChannel a(64, 64, kTypeU8), b(128, 128, kTypeU16);
  setElement<uint8_t>(a, 1, 1, 8);
  const uint32_t ta = a.tag(), tb = b.tag();
  swap(a, b);
  EXPECT_EQ(a.type(), kTypeU16);
  EXPECT_EQ(b.width(), 64);
  // The swap exchanges type, size and tiles, but each tag stays with its own object.
  EXPECT_EQ(a.tag(), ta);
  EXPECT_EQ(b.tag(), tb);
  a = b;
  EXPECT_EQ(a.tileIdentity(0), b.tileIdentity(0));
  EXPECT_EQ(elementAt<uint8_t>(a, 1, 1), 8);
}

namespace {
// The lines are kept outside any object because the Qt message handler is a plain function. A test
// has to clear them before it installs the handler.
std::vector<std::string> g_lines;
void captureHandler(QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
  g_lines.push_back(std::string(ctx.category) + ": " + msg.toStdString());
}
}  // namespace

TEST(TileCursors, SwitchToOutOfRangeLogsAndStandsOnNothing) {
  DataChannel c(128, 128, kTypeU8);
  DataChannel::TileReadOnly r(c, 2);
  ASSERT_NE(r.data(), nullptr);
  // Without this rule the debug messages of the category might be filtered out before they reach
  // the handler.
  QLoggingCategory::setFilterRules("lib.ds.debug=true");
  g_lines.clear();
  auto old = qInstallMessageHandler(captureHandler);
  r.switchTo(7);
  // This cursor starts on no tile, which is why its message shows -1, while the read cursor
  // reports the tile 2 it stood on.
  DataChannel::TileReadWrite w(c);
  w.switchTo(9);
  // The old handler goes back before the checks, so a failing ASSERT cannot leave the capturing
  // one installed.
  qInstallMessageHandler(old);
  EXPECT_EQ(r.data(), nullptr);
  EXPECT_EQ(w.data(), nullptr);
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "lib.ds: DataChannel::TileReadOnly::switchTo() -- tNum_ = 2, tileNum = 7, size = 4\n");
  EXPECT_EQ(g_lines[1], "lib.ds: DataChannel::TileReadWrite::switchTo() -- tNum_ = -1, tileNum = 9, size = 4\n");
}

TEST(TileCursors, CrossPicksNeighbours) {
  DataChannel c(192, 128, kTypeU8);  // 3 x 2 tiles
  DataChannel::TileCross cross(&c);
  // The position is given in tiles, column first. From the corner (0, 0) there is nothing above or
  // to the left, and the tile below is number 0 + 3.
  cross.switchTo({0, 0});
  EXPECT_EQ(cross.centre.data() != nullptr, true);
  EXPECT_EQ(cross.centre.tileNumber(), 0u);
  EXPECT_EQ(cross.upper.data(), nullptr);
  EXPECT_EQ(cross.left.data(), nullptr);
  EXPECT_EQ(cross.right.tileNumber(), 1u);
  EXPECT_EQ(cross.lower.tileNumber(), 3u);
  // Column 2 of row 1 is tile 1 * 3 + 2 = 5, the opposite corner, so now the right and lower
  // cursors have no data.
  cross.switchTo({2, 1});
  EXPECT_EQ(cross.centre.tileNumber(), 5u);
  EXPECT_EQ(cross.upper.tileNumber(), 2u);
  EXPECT_EQ(cross.left.tileNumber(), 4u);
  EXPECT_EQ(cross.right.data(), nullptr);
  EXPECT_EQ(cross.lower.data(), nullptr);
  cross.clear();
  EXPECT_EQ(cross.centre.data(), nullptr);
}

TEST(TileCursors, TwoWritersShareOnePrivateCopy) {
  DataChannel a(64, 64, kTypeU8);
  DataChannel b(a);
  DataChannel::TileReadWrite w1(b, 0);
  // The first writer already gave b a private tile. The second must join it instead of copying
  // again, or one of the two writes below would be lost.
  DataChannel::TileReadWrite w2(b, 0);
  EXPECT_EQ(w1.tile(), w2.tile());
  EXPECT_EQ(w1.tile()->writerCount(), 2);
  w1.as<uint8_t>()[0] = 1;
  w2.as<uint8_t>()[1] = 2;
  w1.release();
  w2.release();
  EXPECT_EQ(elementAt<uint8_t>(b, 0, 0), 1);
  EXPECT_EQ(elementAt<uint8_t>(b, 1, 0), 2);
  EXPECT_EQ(elementAt<uint8_t>(a, 0, 0), 0);
}

// What a read cursor stands on after a writer left a tile undecided (same
// first and last bytes): a uniform one is swapped for the cached tile of its
// value, any other is decided in place; once decided, it is taken as it is.
TEST(TileCursors, ReadCursorsDecideUndecidedTilesOnEntry) {
  const uint16_t v9 = 9;
  DataChannel d(192, 64, kTypeU16);
  for (uint32_t t = 0; t < 2; ++t) {
    DataChannel::TileReadWrite w(d, t);
    for (int i = 0; i < 4096; ++i) w.as<uint16_t>()[i] = 9;
    // Only tile 1 gets a differing element in the middle. The ends of both tiles look alike, so
    // both are left undecided at release.
    if (t == 1) w.as<uint16_t>()[2000] = 10;
    Tile* written = w.tile();
    w.release();
    ASSERT_EQ(written->state(), Tile::Undecided);
  }
  const Tile* plain = nullptr;
  {
    DataChannel::TileReadOnly r1(d, 1);
    plain = r1.tile();
    EXPECT_EQ(plain->state(), Tile::NotUniform);
    DataChannel::TileReadOnly r0(d, 0);
    EXPECT_EQ(r0.tile(), cachedTile(2, &v9));
    EXPECT_EQ(r0.as<uint16_t>()[4095], 9);
  }
  DataChannel::TileReadOnly again(d, 1);
  // The first read settled this tile as not uniform, so another cursor neither replaces nor copies
  // it.
  EXPECT_EQ(again.tile(), plain);
}
