#pragma once
// Planes of random or chosen samples for the resampling tests, and whole
// channels read back into vectors.

#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>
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
  for (int id = 1; id <= Tavro::DataStorage::kLastPlaneId; ++id)
    if (mask & (1u << id)) randomize<T>(p, id, seed + unsigned(id));
  return p;
}

// The cubic kernel of the resampling (a = -0.75) in double precision.
inline double keys(double t) {
  t = std::fabs(t);
  if (t < 1) return 1.25 * t * t * t - 2.25 * t * t + 1;
  if (t < 2) return -0.75 * t * t * t + 3.75 * t * t - 6 * t + 3;
  return 0;
}

// Separable cubic resampling of a W x H 8-bit channel to w x h in double
// precision with clamped taps, the vertical pass first.
inline std::vector<double> cubicModel(const std::vector<uint8_t>& s, int W, int H, int w, int h) {
  auto pos = [](int i, int n, int m) { return std::max(0.0, (i + 0.5) * n / m - 0.5); };
  std::vector<double> mid(size_t(W) * h), out(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const double p = pos(y, H, h);
    const int i = int(p);
    for (int x = 0; x < W; ++x) {
      double v = 0;
      for (int t = -2; t <= 2; ++t) v += keys(p - (i + t)) * s[size_t(std::clamp(i + t, 0, H - 1)) * W + x];
      mid[size_t(y) * W + x] = v;
    }
  }
  for (int x = 0; x < w; ++x) {
    const double p = pos(x, W, w);
    const int i = int(p);
    for (int y = 0; y < h; ++y) {
      double v = 0;
      for (int t = -2; t <= 2; ++t) v += keys(p - (i + t)) * mid[size_t(y) * W + std::clamp(i + t, 0, W - 1)];
      out[size_t(y) * w + x] = std::clamp(v, 0.0, 255.0);
    }
  }
  return out;
}

}  // namespace ResampleTest
