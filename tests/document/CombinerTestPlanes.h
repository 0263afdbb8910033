#pragma once
// Small planes for the combiner tests: made from a ChannelId mask and one
// type, filled per channel or per pixel, read back as doubles (normalised)
// or as raw bytes.

#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace CombinerTest {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

inline int sizeOf(int type) {
  return type == kTypeU8 ? 1 : type == kTypeU16 ? 2 : 4;
}

// A normalised value v stored in the channel's type (integers rounded).
inline void storeValue(int type, double v, void* out) {
  if (type == kTypeU8) {
    const uint8_t b = uint8_t(v * 255.0 + 0.5);
    std::memcpy(out, &b, 1);
  } else if (type == kTypeU16) {
    const uint16_t w = uint16_t(v * 65535.0 + 0.5);
    std::memcpy(out, &w, 2);
  } else {
    const float f = float(v);
    std::memcpy(out, &f, 4);
  }
}

inline double loadValue(int type, const void* in) {
  if (type == kTypeU8) return *static_cast<const uint8_t*>(in) / 255.0;
  if (type == kTypeU16) {
    uint16_t w;
    std::memcpy(&w, in, 2);
    return w / 65535.0;
  }
  float f;
  std::memcpy(&f, in, 4);
  return f;
}

inline void fillChannel(DataChannel& c, double v) {
  unsigned char value[8];
  storeValue(c.type(), v, value);
  c.fill(c.bounds(), value);
}

inline void setPixel(DataChannel& c, int x, int y, double v) {
  unsigned char value[8];
  storeValue(c.type(), v, value);
  Tavro::DataStorage::setData(c, Rect(x, y, x + 1, y + 1), value, 8);
}

inline double pixel(const DataChannel& c, int x, int y) {
  unsigned char value[8] = {};
  Tavro::DataStorage::getData(c, Rect(x, y, x + 1, y + 1), value, 8);
  return loadValue(c.type(), value);
}

// Raw stored value (integers as their code, floats as such).
inline double raw(const DataChannel& c, int x, int y) {
  const double v = pixel(c, x, y);
  return c.type() == kTypeU8 ? v * 255.0 : c.type() == kTypeU16 ? v * 65535.0 : v;
}

inline std::vector<uint8_t> bytes(const DataChannel& c) {
  const int stride = c.width() * sizeOf(c.type());
  std::vector<uint8_t> out(size_t(stride) * c.height());
  Tavro::DataStorage::getData(c, c.bounds(), out.data(), stride);
  return out;
}

// Every channel of mask filled with the value of its id in values (or 0.5).
inline PixelPlane makePlane(uint32_t mask, int type, int w, int h) {
  return PixelPlane(mask, type, w, h);
}

inline void fillPlane(PixelPlane& p, const std::vector<std::pair<int, double>>& values) {
  for (const auto& [id, v] : values) fillChannel(*p.writableChannel(id), v);
}

}  // namespace CombinerTest
