#pragma once
// Planes of random or chosen samples for the resampling tests, and whole
// channels read back into vectors.

#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

namespace ResampleTest {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

template <class T>
constexpr int typeOf() {
  return std::is_same_v<T, uint8_t> ? -1 : std::is_same_v<T, uint16_t> ? -2 : -3;
}

template <class T>
T randomSample(std::mt19937& rng) {
  if constexpr (std::is_floating_point_v<T>)
    return float(rng() % 4096) / 4095.0f;
  else
    return T(rng());
}

template <class T>
std::vector<T> channelData(const DataChannel& c) {
  std::vector<T> v(size_t(c.width()) * c.height());
  if (!v.empty()) Tavro::DataStorage::getData(c, c.bounds(), v.data(), int32_t(c.width() * sizeof(T)));
  return v;
}

template <class T>
std::vector<T> channelData(const PixelPlane& p, int id) {
  return channelData<T>(*p.channel(id));
}

template <class T>
void setChannelData(PixelPlane& p, int id, const std::vector<T>& v) {
  DataChannel* c = p.writableChannel(id);
  Tavro::DataStorage::setData(*c, c->bounds(), v.data(), int32_t(c->width() * sizeof(T)));
}

template <class T>
void randomize(PixelPlane& p, int id, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<T> v(size_t(p.width()) * p.height());
  for (auto& x : v) x = randomSample<T>(rng);
  setChannelData(p, id, v);
}

// A plane of the given ChannelIds, every channel random.
template <class T>
PixelPlane randomPlane(uint32_t mask, int w, int h, unsigned seed) {
  PixelPlane p(mask, typeOf<T>(), w, h);
  for (int id = 1; id <= 30; ++id)
    if (mask & (1u << id)) randomize<T>(p, id, seed + unsigned(id));
  return p;
}

}  // namespace ResampleTest
