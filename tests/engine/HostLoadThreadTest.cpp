// The interactive start's tile memory: the estimate from a request's header
// (whole tiles of the image in its own channels and depth, and the float
// planes of its start-up cache), and the preparation that lasts as long as
// the request.

#include "engine/HostLoadThread.h"
#include "engine/RequestHeader.h"
#include "storage/TileAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavro;
using Tavro::DataStorage::Detail::tilePoolCounts;
using Tavro::DataStorage::Detail::trimTilePool;

namespace {

HostHeader header(uint32_t width, uint32_t height, int8_t mode, int8_t bytes, bool alpha) {
  HostHeader h{};
  h.width = width;
  h.height = height;
  h.colorMode = mode;
  h.bytesPerChannel = bytes;
  h.hasAlpha = alpha ? 1 : 0;
  return h;
}

}  // namespace

TEST(HostLoadThread, StartTileBytesAreTheImageTilesAndTheStartupPlanes) {
  const struct {
    const char* name;
    HostHeader h;
    std::size_t bytes;
  } cases[] = {
      // 94 x 63 tiles: 24,256,512 pixels, 3 bytes of image and 11 floats of cache each.
      {"24 MP RGB 8-bit", header(6000, 4000, HostRGB, 1, false), std::size_t(24256512) * (3 + 44)},
      {"one tile grey 16-bit", header(64, 64, HostGrey, 2, false), 4096 * (2 + 16)},
      // Four tiles; the working plane is float RGB besides the 11 floats.
      {"CMYK 8-bit with alpha", header(100, 100, HostCMYK, 1, true), 16384 * (5 + 56)},
      // Two tiles for 100 pixels keep no blurs and no grain: the working plane alone.
      {"CMYK 8-bit with alpha, one row", header(100, 1, HostCMYK, 1, true), 8192 * (5 + 12)},
      {"RGB 8-bit, one row", header(100, 1, HostRGB, 1, false), 8192 * 3},
      {"Lab float", header(64, 64, HostLab, 4, false), 4096 * (12 + 56)},
      {"grey float with alpha", header(65, 64, HostGrey, 4, true), 8192 * (8 + 16)},
      {"no width", header(0, 64, HostRGB, 1, false), 0},
      {"three bytes a channel", header(64, 64, HostRGB, 3, false), 0},
      {"beyond the largest image", header(uint32_t(INT32_MAX) + 1, 64, HostRGB, 1, false), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostLoadThread::startTileBytes(c.h), c.bytes);
  }
  // The largest image there can be: more than any memory, never wrapped round.
  EXPECT_EQ(HostLoadThread::startTileBytes(header(INT32_MAX, INT32_MAX, HostCMYK, 4, true)), SIZE_MAX);
}

TEST(HostLoadThread, TheStartMemoryIsKeptForTheRequestAndGivenUpWhenItEnds) {
  constexpr std::size_t kChunks = 12;
  trimTilePool();
  {
    StartMemoryPreparation memory(kChunks * Tavro::DataStorage::Detail::kTileChunkBytes);
    // Kept for the request from its arrival, whatever is populated yet.
    EXPECT_EQ(tilePoolCounts(1).chunksPrepared, kChunks);
  }
  const auto after = tilePoolCounts(1);
  EXPECT_EQ(after.chunksPrepared, 0u);
  EXPECT_EQ(after.chunksToPrepare, 0u);
  trimTilePool();
}
