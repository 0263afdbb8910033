#pragma once
// The sample portrait the launcher benchmarks grow their large images from.
#include <algorithm>
#include <cstdint>
#include <string>

#include "master/HostImage.h"
#include "master/ImageFile.h"

namespace Tavro::Bench {

// Index i of a row or column of n samples, mirrored back and forth, so that
// an image of any size continues the portrait without seams.
inline int mirrored(int i, int n) {
  const int period = 2 * n;
  const int k = i % period;
  return k < n ? k : period - 1 - k;
}

inline Master::HostImage samplePortrait() {
  const std::string here = __FILE__;
  return Master::readImageFile(here.substr(0, here.rfind('/')) + "/../samples/portrait-512.png");
}

// The portrait mirrored to width x height at 8 or 16 bits (a 16-bit sample
// is the 8-bit one times 257); with lowNoise a little noise goes into the
// 16-bit samples' low byte, as real 16-bit samples are not a multiple of 257.
inline Master::HostImage grownPortrait(int width, int height, int bits, bool lowNoise) {
  const Master::HostImage source = samplePortrait();
  Master::HostImage target;
  target.width = width;
  target.height = height;
  target.colorMode = source.colorMode;
  target.hasAlpha = source.hasAlpha;
  target.iccProfile = source.iccProfile;
  target.bytesPerChannel = bits / 8;
  target.allocate();
  for (uint8_t code : target.channels())
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = source.row(code, mirrored(y, source.height));
      uint8_t* out = target.row(code, y);
      for (int x = 0; x < width; ++x) {
        const uint32_t v = in[mirrored(x, source.width)] * (bits == 16 ? 257u : 1u);
        if (bits == 8) {
          out[x] = uint8_t(v);
        } else {
          const uint32_t n = lowNoise ? std::min(65535u, v + ((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 28))
                                      : v;
          out[2 * x] = uint8_t(n);
          out[2 * x + 1] = uint8_t(n >> 8);
        }
      }
    }
  return target;
}

}  // namespace Tavro::Bench
