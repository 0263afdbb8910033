#pragma once
// The walk the 8-bit converters of the interface's 32-bit pixels (blue,
// green, red, alpha in memory) share: each pixel read whole before it is
// written whole (so in place is safe), the colour converted only when it
// differs from the previous pixel's (neighbours of a field or a swatch
// repeat), alpha kept as it came.

#include <cstdint>
#include <cstring>

namespace Tavro::DataStorage {

// convert(r, g, b) gives the new colour as 0x00RRGGBB, the pixel's word
// without its alpha byte.
template <class Convert>
inline void convertBgraRun(const uint8_t* src, uint8_t* dst, int32_t count, Convert&& convert) {
  uint32_t last = 0xFFFFFFFFu, out = 0;  // alpha is not part of the key, so no colour packs to the start value
  for (int32_t i = 0; i < count; ++i, src += 4, dst += 4) {
    uint32_t px;
    std::memcpy(&px, src, sizeof px);
    const uint32_t bgr = px & 0xFFFFFFu;
    if (bgr != last) {
      out = convert(px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF);
      last = bgr;
    }
    const uint32_t word = out | (px & 0xFF000000u);
    std::memcpy(dst, &word, sizeof word);
  }
}

}  // namespace Tavro::DataStorage
