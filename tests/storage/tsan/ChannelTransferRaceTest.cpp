#include "core/JobsPool.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// Rows of tiles go to several workers: a channel that shares its tiles with
// a copy (and a new channel's shared zero tile) is written band by band,
// whole tiles and edge tiles alike, then read back on the workers again.
TEST(ChannelTransferRace, BandsOnSeveralWorkersOverSharedTiles) {
  ASSERT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
  const int w = 1000, h = 700;  // edge tiles on both sides
  for (ChannelType type : {kTypeU8, kTypeU16, kTypeF32}) {
    DataChannel a(w, h, type);
    const uint32_t es = a.elementSize();
    std::mt19937 rng(uint32_t(type + 10));
    std::vector<uint8_t> first(size_t(w) * h * es), second(first.size());
    for (auto& v : first) v = uint8_t(rng());
    for (auto& v : second) v = uint8_t(rng());
    const int stride = w * int(es);
    setData(a, a.bounds(), first.data(), stride);
    DataChannel b(a);
    // A band that starts and ends inside tile rows, over tiles b shares.
    const Rect band(0, 100, w, 650);
    setData(b, band, second.data() + size_t(band.top) * stride, stride);

    std::vector<uint8_t> fromA(first.size()), fromB(first.size());
    getData(a, a.bounds(), fromA.data(), stride);
    getData(b, b.bounds(), fromB.data(), stride);
    EXPECT_EQ(fromA, first) << type;
    for (int y = 0; y < h; ++y) {
      const auto& want = y >= band.top && y < band.bottom ? second : first;
      ASSERT_EQ(std::memcmp(&fromB[size_t(y) * stride], &want[size_t(y) * stride], size_t(stride)), 0)
          << type << " row " << y;
    }
  }
}

// A band's tiles are readied on the pool (as a fetch does while the link
// brings the band) while this thread reads the channel they were shared
// with; the write that follows lands in the readied tiles only.
TEST(ChannelTransferRace, BandReadiedOnWorkersWhileItsSharerIsRead) {
  Tavro::MT::JobsPool& pool = Tavro::MT::JobsPool::instance();
  ASSERT_GT(pool.threadCount(), 1);
  const int w = 1000, h = 700;
  for (ChannelType type : {kTypeU8, kTypeU16, kTypeF32}) {
    DataChannel a(w, h, type);
    const uint32_t es = a.elementSize();
    const int stride = w * int(es);
    std::mt19937 rng(uint32_t(type + 20));
    std::vector<uint8_t> first(size_t(w) * h * es), second(first.size());
    for (auto& v : first) v = uint8_t(rng());
    for (auto& v : second) v = uint8_t(rng());
    setData(a, a.bounds(), first.data(), stride);
    DataChannel b(a);               // every tile shared with a
    DataChannel fresh(w, h, type);  // every tile the shared zero tile
    const Rect band(0, 64, w, 700);
    const DataChannel::TileRange range = DataChannel::tileRange(band);
    const int32_t groupB =
        pool.enqueueRange([&](uint32_t r0, uint32_t r1) { prepareWrite(b, band, r0, r1); }, range.row0, range.row1, 1);
    const int32_t groupFresh = pool.enqueueRange([&](uint32_t r0, uint32_t r1) { prepareWrite(fresh, band, r0, r1); },
                                                 range.row0, range.row1, 1);
    ASSERT_GE(groupB, 0);
    ASSERT_GE(groupFresh, 0);
    std::vector<uint8_t> readA(first.size());
    getData(a, a.bounds(), readA.data(), stride);
    pool.wait(groupB);
    pool.wait(groupFresh);
    EXPECT_EQ(readA, first) << type;

    // Readied but not yet written: a new channel still reads as zeros.
    std::vector<uint8_t> readB(first.size()), readFresh(first.size());
    getData(fresh, fresh.bounds(), readFresh.data(), stride);
    EXPECT_EQ(readFresh, std::vector<uint8_t>(first.size(), 0)) << type;

    setData(b, band, second.data() + size_t(band.top) * stride, stride);
    setData(fresh, band, second.data() + size_t(band.top) * stride, stride);
    getData(a, a.bounds(), readA.data(), stride);
    getData(b, b.bounds(), readB.data(), stride);
    getData(fresh, fresh.bounds(), readFresh.data(), stride);
    EXPECT_EQ(readA, first) << type;
    for (int y = 0; y < h; ++y) {
      const bool inBand = y >= band.top && y < band.bottom;
      const size_t at = size_t(y) * size_t(stride);
      ASSERT_EQ(std::memcmp(&readB[at], inBand ? &second[at] : &first[at], size_t(stride)), 0) << type << " row " << y;
      if (inBand) {
        ASSERT_EQ(std::memcmp(&readFresh[at], &second[at], size_t(stride)), 0) << type << " row " << y;
      }
    }
  }
}

}  // namespace
