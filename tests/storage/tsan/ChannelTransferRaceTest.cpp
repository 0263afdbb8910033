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

}  // namespace
