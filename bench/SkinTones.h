// The skin-like test channel of the guided-filter benchmarks: two tones in
// large blocks (a few edges), with noise and a fine ramp on top (texture).
// Header-only: include it from the program's one source.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Bench {

// Channel k (0 to 2) of a width x height 8-bit RGB image, row by row.
inline std::vector<uint8_t> skinChannel(int k, int width, int height) {
  std::vector<uint8_t> v(size_t(width) * height);
  uint32_t s = 12345u + uint32_t(k);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      s = s * 1664525u + 1013904223u;
      const int base = (x / 700 + y / 500) % 2 ? 200 - 30 * k : 90 + 20 * k;
      const int noise = int((s >> 24) & 31) - 16;
      v[size_t(y) * width + x] = uint8_t(std::min(255, std::max(0, base + noise + (x + y) % 23)));
    }
  return v;
}

}  // namespace Tavro::Bench
