#pragma once
// Host images as the launcher tests build them: an allocated image of one
// description, samples set by a rule, and the batch orders the tests run.

#include "master/HostImage.h"
#include "master/HostSession.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Tavro::Test {

// Zero-filled planes for every channel of the description.
inline Master::HostImage blankHostImage(int8_t mode, int bytes, bool alpha, int width, int height) {
  Master::HostImage img;
  img.width = width;
  img.height = height;
  img.colorMode = mode;
  img.bytesPerChannel = bytes;
  img.hasAlpha = alpha;
  img.allocate();
  return img;
}

// Every sample byte b of channel code at (x, y) set to byteAt(code, x, y, b).
template <class F>
inline void fillHostSamples(Master::HostImage& img, F&& byteAt) {
  const int bytes = img.bytesPerChannel;
  for (uint8_t code : img.channels())
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        for (int b = 0; b < bytes; ++b) img.row(code, y)[x * bytes + b] = byteAt(code, x, y, b);
}

// The largest 16-bit Lab a or b a host sample can carry through the engine:
// a* = +127 (0xFF00 centred on 0x8000), the top of the engine's own
// encoding. Images that must come back byte for byte keep within it.
constexpr uint16_t kLargestLabAB16 = 65280;

inline void keepLabABWithinTheEngine(Master::HostImage& img) {
  if (img.colorMode != Tavro::HostLab || img.bytesPerChannel != 2) return;
  for (uint8_t code : {uint8_t(Master::HostLabA), uint8_t(Master::HostLabB)})
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        uint8_t* p = img.row(code, y) + 2 * x;
        uint16_t v;
        std::memcpy(&v, p, 2);
        v = std::min(v, kLargestLabAB16);
        std::memcpy(p, &v, 2);
      }
}

inline Master::RunOrder batchOrder() {
  Master::RunOrder order;
  order.batch = true;
  return order;
}

// All-neutral parameters: the retouch itself changes nothing.
inline Master::RunOrder neutralBatchOrder() {
  Master::RunOrder order = batchOrder();
  order.params = "z { n kSSm v 0 }";
  return order;
}

}  // namespace Tavro::Test
