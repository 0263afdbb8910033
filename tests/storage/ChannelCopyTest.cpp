/*
 * Checks copies between tiled channels and transfers to and from plain memory, by value and, where
 * tiles should be shared, by tile identity. Tiles are 64 by 64 elements, and the sizes and
 * rectangles are chosen so that edges fall on tile borders in some cases and inside tiles in
 * others. Most tests fill a source with a position-dependent pattern, run one operation, read
 * whole channels back and compare each element with a value worked out from its coordinates.
 */
#include "storage/ChannelCopy.h"
#include "storage/TileCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavro::DataStorage;
using Detail::Tile;
using Detail::TilePtr;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

namespace {

// Element x + 1000 * y truncated to the type, a pattern with no uniform tile.
template <class T>
void fillPattern(DataChannel& c) {
  // The value is x * 7 + y * 13 + 1 cast to T, so for uint8_t it wraps: element (40, 0) is 281 and
  // is stored as 25. Neighbours in a row differ by 7, which makes a copy that is off by one column
  // show up.
  std::vector<T> buf(size_t(c.width()) * c.height());
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) buf[size_t(y) * c.width() + x] = T(x * 7 + y * 13 + 1);
  setData(c, c.bounds(), buf.data(), int32_t(c.width() * sizeof(T)));
}

// T must have the channel's element size, since the buffer and its stride in bytes are both
// computed from it.
template <class T>
std::vector<T> readAll(const DataChannel& c) {
  std::vector<T> buf(size_t(c.width()) * c.height());
  getData(c, c.bounds(), buf.data(), int32_t(c.width() * sizeof(T)));
  return buf;
}

template <class T>
T at(const std::vector<T>& buf, const DataChannel& c, int x, int y) {
  return buf[size_t(y) * c.width() + x];
}

}  // namespace

// Equal identities prove that the destination slots refer to the source's own tiles; comparing
// values could not tell sharing from a copy.
TEST(ChannelCopy, AlignedWholeTilesAreShared) {
  DataChannel src(128, 128, kTypeU8), dst(128, 128, kTypeU8);
  fillPattern<uint8_t>(src);
  copy(dst, src, Rect(0, 0, 128, 128), Point(0, 0));
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(dst.tileIdentity(i), src.tileIdentity(i)) << i;
}

TEST(ChannelCopy, ShiftedCopyGoesElementByElement) {
  DataChannel src(128, 128, kTypeU8), dst(128, 128, kTypeU8);
  fillPattern<uint8_t>(src);
  copy(dst, src, Rect(0, 0, 128, 128), Point(1, 0));
  const auto s = readAll<uint8_t>(src), d = readAll<uint8_t>(dst);
  for (int y = 0; y < 128; ++y) {
    // Nothing is copied into column 0, so it keeps the zero of a new channel, while source column
    // 127 falls off the right edge.
    EXPECT_EQ(at(d, dst, 0, y), 0);
    for (int x = 1; x < 128; ++x) ASSERT_EQ(at(d, dst, x, y), at(s, src, x - 1, y)) << x << "," << y;
  }
  for (uint32_t i = 0; i < 4; ++i) EXPECT_NE(dst.tileIdentity(i), src.tileIdentity(i));
}

TEST(ChannelCopy, ConvertsTypesAndUniformTiles) {
  DataChannel src(100, 100, kTypeU8), dst(100, 100, kTypeF32);
  const uint8_t full = 255;
  src.fill(src.bounds(), &full);
  {
    // Tile 3 starts at (64, 64), so offset 5 + 64 * 5 within it is element (69, 69). The block
    // ends the write access before the copy reads the tile.
    DataChannel::TileReadWrite w(src, 3);
    w.as<uint8_t>()[5 + 64 * 5] = 51;
  }
  copy(dst, src, Rect(0, 0, 100, 100), Point(0, 0));
  const auto d = readAll<float>(dst);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(at(d, dst, x, y), (x == 69 && y == 69) ? 51.0f * kScaleU8ToF32 : 1.0f) << x << "," << y;
  const float one = 1.0f;
  // The cache is asked for the tile of 4-byte elements holding 1.0, so the identity check below
  // fails for a private tile that merely contains the same values.
  TilePtr cachedOne;
  Detail::TileCache::uniformTile(cachedOne, 4, &one);
  EXPECT_EQ(dst.tileIdentity(0), cachedOne.get());  // written by a fill, then compacted
}

TEST(ChannelCopy, NegativeSourceOriginIsClipped) {
  DataChannel src(50, 50, kTypeU16), dst(100, 100, kTypeU16);
  fillPattern<uint16_t>(src);
  // The rectangle's corner (-10, -10) maps to (30, 40), so source (0, 0) lands on (40, 50).
  // Clipping must move the destination by the same 10 elements; otherwise the image would start at
  // (30, 40).
  copy(dst, src, Rect(-10, -10, 20, 20), Point(30, 40));
  const auto s = readAll<uint16_t>(src), d = readAll<uint16_t>(dst);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 40 && x < 60 && y >= 50 && y < 70;
      ASSERT_EQ(at(d, dst, x, y), inside ? at(s, src, x - 40, y - 50) : 0) << x << "," << y;
    }
}

TEST(ChannelCopy, RegionCopyMovesByTheOffset) {
  DataChannel src(64, 64, kTypeU8), dst(64, 64, kTypeU8);
  fillPattern<uint8_t>(src);
  // The region is in destination coordinates and the point is the offset from source to
  // destination: element (10, 10) comes from (5, 5). In the second rectangle columns 0 to 4 would
  // need source columns -5 to -1, so they stay zero.
  Tavro::Detail::Region region;
  region.add({10, 10, 20, 20});
  region.add({0, 50, 64, 64});
  copy(dst, region, src, Point(5, 5));
  const auto s = readAll<uint8_t>(src), d = readAll<uint8_t>(dst);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = (x >= 10 && x < 20 && y >= 10 && y < 20) || (y >= 50 && x >= 5);
      ASSERT_EQ(at(d, dst, x, y), inside ? at(s, src, x - 5, y - 5) : 0) << x << "," << y;
    }
}

TEST(ChannelTransfer, SetDataWithStrideAndCompaction) {
  DataChannel c(100, 70, kTypeU16);
  std::vector<uint8_t> mem(200 * 70, 0);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint16_t v = uint16_t(x + 100 * y);
      std::memcpy(&mem[size_t(y) * 200 + 2 * x], &v, 2);
    }
  setData(c, c.bounds(), mem.data(), 200);
  std::vector<uint16_t> back(100 * 70);
  getData(c, c.bounds(), back.data(), 200);
  for (int i = 0; i < 7000; ++i) ASSERT_EQ(back[i], uint16_t(i));

  // All zero data: every slot ends on the cached zero tile.
  std::fill(mem.begin(), mem.end(), 0);
  setData(c, c.bounds(), mem.data(), 200);
  // The slots held patterned tiles until now, so finding the cached tile in all four shows that a
  // write drops old tiles, including those cut by the channel's right and bottom edges.
  TilePtr zero;
  Detail::TileCache::uniformTile(zero, 2, nullptr);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(c.tileIdentity(i), zero.get()) << i;
}

TEST(ChannelTransfer, SubRectanglesUseTheCallersLayout) {
  DataChannel c(300, 200, kTypeF32);
  fillPattern<float>(c);
  const Rect r(37, 61, 250, 190);
  // Rows are 300 floats apart but only 213 are filled. The pattern is never negative, so a -1
  // still standing just after each row shows that the read stopped at the rectangle's edge.
  const int stride = 4 * 300;
  std::vector<float> part(size_t(300) * r.height(), -1.0f);
  getData(c, r, part.data(), stride);
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) ASSERT_EQ(part[size_t(y) * 300 + x], float((x + 37) * 7 + (y + 61) * 13 + 1));
    ASSERT_EQ(part[size_t(y) * 300 + r.width()], -1.0f);
  }
  // Write it back one to the left: the copy must land where the rectangle says.
  setData(c, r.translated(-1, 0), part.data(), stride);
  // The write covers columns 36 to 248. Column 36 now holds what column 37 had, 1053 in row 61,
  // and column 250 lies outside and keeps its own 2544.
  const auto all = readAll<float>(c);
  EXPECT_EQ(at(all, c, 36, 61), float(37 * 7 + 61 * 13 + 1));
  EXPECT_EQ(at(all, c, 250, 61), float(250 * 7 + 61 * 13 + 1));
}

// A band written over a channel of one shared non-zero value: tiles it
// covers whole take only the band, tiles it covers in part keep the old
// value outside it; reading back any rectangle gives exactly what was
// written, for every sample size and for rectangles that start and end
// inside tiles.
TEST(ChannelTransfer, BandsOverASharedTileKeepWhatLiesOutside) {
  struct Case {
    ChannelType type;
    Rect rect;
  };
  const Case cases[] = {
      {kTypeU8, Rect(0, 0, 200, 150)},   {kTypeU8, Rect(3, 61, 197, 149)}, {kTypeU8, Rect(64, 64, 128, 128)},
      {kTypeU16, Rect(10, 5, 190, 140)}, {kTypeU16, Rect(0, 64, 200, 65)}, {kTypeF32, Rect(63, 0, 129, 150)},
      {kTypeF32, Rect(1, 1, 199, 149)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(k.type) << " rect " << k.rect.left << "," << k.rect.top << ","
                                    << k.rect.right << "," << k.rect.bottom);
    DataChannel c(200, 150, k.type);
    const uint32_t es = c.elementSize();
    // Four equal bytes serve every element size, as the checks compare raw bytes rather than typed
    // values.
    const uint8_t old[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    c.fill(c.bounds(), old);
    const Rect& r = k.rect;
    // Byte b of element (x, y): a hash that never repeats along a tile row.
    auto byteAt = [es](int x, int y, uint32_t b) { return uint8_t((x * 31 + y * 17 + int(b) * 101 + 7) % 251); };
    // Five spare bytes per row keep the stride from being a multiple of 2 or 4 for the wider
    // types, so rows must be found by byte offset and may start unaligned.
    const int stride = r.width() * int(es) + 5;
    std::vector<uint8_t> band(size_t(stride) * r.height(), 0);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        for (uint32_t b = 0; b < es; ++b)
          band[size_t(y - r.top) * stride + size_t(x - r.left) * es + b] = byteAt(x, y, b);
    setData(c, r, band.data(), stride);

    const int all = c.width() * int(es);
    std::vector<uint8_t> back(size_t(all) * c.height());
    getData(c, c.bounds(), back.data(), all);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        for (uint32_t b = 0; b < es; ++b) {
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          ASSERT_EQ(back[size_t(y) * all + size_t(x) * es + b], inside ? byteAt(x, y, b) : old[b])
              << x << "," << y << " byte " << b;
        }

    // Reading only the rectangle takes a different path through the tiles than reading the whole
    // channel. The comparison covers the elements of each row and leaves out the spare bytes.
    std::vector<uint8_t> again(band.size(), 0);
    getData(c, r, again.data(), stride);
    for (int y = 0; y < r.height(); ++y)
      ASSERT_EQ(std::memcmp(&again[size_t(y) * stride], &band[size_t(y) * stride], size_t(r.width()) * es), 0)
          << "row " << y;
  }
}
