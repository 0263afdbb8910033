#pragma once
// An 8-bit RGB plane as an opaque picture, for the PNGs the tool and stroke
// suites write for review.

#include "storage/PixelPlane.h"
#include "tests/retouch/RetouchFixtures.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace Tavro::Test {

inline QImage rgbPlaneImage(const DataStorage::PixelPlane& p) {
  QImage image(p.width(), p.height(), QImage::Format_RGB32);
  const auto r = readAll<uint8_t>(*p.channel(2)), g = readAll<uint8_t>(*p.channel(3)),
             b = readAll<uint8_t>(*p.channel(4));
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const size_t i = size_t(y) * size_t(p.width()) + size_t(x);
      image.setPixel(x, y, qRgb(r[i], g[i], b[i]));
    }
  return image;
}

}  // namespace Tavro::Test
