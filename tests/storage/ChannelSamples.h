#pragma once
// One sample of a tiled channel by pixel position, read or written straight
// through a tile lock: builds test inputs and checks outputs without the
// cursors and copies under test.

#include "storage/DataChannel.h"

#include <cstdint>

namespace Tavro::Test {

template <class T>
T at(const DataStorage::DataChannel& c, int x, int y) {
  DataStorage::DataChannel::TileReadOnly r(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  return r.as<T>()[(x & 63) + 64 * (y & 63)];
}

template <class T>
void put(DataStorage::DataChannel& c, int x, int y, T v) {
  DataStorage::DataChannel::TileReadWrite w(c, uint32_t((y >> 6) * int(c.tilesAcross()) + (x >> 6)));
  w.as<T>()[(x & 63) + 64 * (y & 63)] = v;
}

inline std::uint8_t at8(const DataStorage::DataChannel& c, int x, int y) {
  return at<std::uint8_t>(c, x, y);
}

inline void put8(DataStorage::DataChannel& c, int x, int y, std::uint8_t v) {
  put<std::uint8_t>(c, x, y, v);
}

}  // namespace Tavro::Test
