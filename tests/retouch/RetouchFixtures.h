#pragma once
// Small helpers for the retouch tests: channels and planes from plain
// vectors and back.
#include "retouch/kernels/RetouchTypes.h"
#include "storage/ChannelCopy.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Tavro::Test {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

template <class T>
inline std::vector<T> readAll(const DataChannel& c) {
  std::vector<T> v(size_t(c.width()) * size_t(c.height()));
  DataStorage::getData(c, c.bounds(), v.data(), int(sizeof(T)) * c.width());
  return v;
}

template <class T>
inline void writeAll(DataChannel& c, const std::vector<T>& v) {
  DataStorage::setData(c, c.bounds(), v.data(), int(sizeof(T)) * c.width());
}

template <class T>
inline std::vector<T> randomValues(size_t n, uint32_t seed, double lo, double hi) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<T> v(n);
  for (auto& x : v) x = T(d(gen));
  return v;
}

// Fractions in [0, 1] as the channel's samples of the type: rounded to 8 or
// 16 bits in T's precision, floats as they are.
template <class T>
inline void writeFractions(DataChannel& ch, int type, const std::vector<T>& f) {
  if (type == kTypeU8) {
    std::vector<uint8_t> v(f.size());
    for (size_t i = 0; i < f.size(); ++i) v[i] = uint8_t(std::lround(f[i] * T(255)));
    writeAll(ch, v);
  } else if (type == kTypeU16) {
    std::vector<uint16_t> v(f.size());
    for (size_t i = 0; i < f.size(); ++i) v[i] = uint16_t(std::lround(f[i] * T(65535)));
    writeAll(ch, v);
  } else {
    writeAll(ch, std::vector<float>(f.begin(), f.end()));
  }
}

// An 8-bit RGB plane whose pixel (x, y) is f(x, y) as 0xRRGGBB.
template <class F>
inline PixelPlane rgbPlane(int w, int h, F f) {
  PixelPlane p(0x1Cu, kTypeU8, w, h);
  std::vector<uint8_t> r(size_t(w) * h), g(r.size()), b(r.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = f(x, y);
      const size_t i = size_t(y) * w + x;
      r[i] = uint8_t(c >> 16), g[i] = uint8_t(c >> 8), b[i] = uint8_t(c);
    }
  writeAll(*p.writableChannel(2), r);
  writeAll(*p.writableChannel(3), g);
  writeAll(*p.writableChannel(4), b);
  return p;
}

}  // namespace Tavro::Test
