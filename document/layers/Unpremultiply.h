#pragma once
// Premultiplied 32-bit ARGB pixels to straight alpha, the way text tiles
// are copied out of the painter's image: 255 stays, 0 clears the pixel,
// otherwise c' = (c · floor(16711935 / a) + 32768) >> 16.

#include <cstdint>

namespace Tavro::Document {

void UnpremultiplyPixels(const uint32_t* in, uint32_t* out, int count);

}  // namespace Tavro::Document
