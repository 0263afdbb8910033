#pragma once
// The eight texture formats of the GL view: one table gives each code its GL
// internal format, pixel format, pixel type and bytes per pixel.

#include <cstdint>

namespace Tavro::GPU {

constexpr uint32_t kTextureFormatCount = 8;
constexpr uint32_t kNoTextureFormat = 8;
// One 8-bit alpha sample.
constexpr uint32_t kTextureFormatAlpha8 = 0;
// One 8-bit grey sample, with an 8-bit alpha one.
constexpr uint32_t kTextureFormatGrey8 = 1;
constexpr uint32_t kTextureFormatGreyAlpha8 = 2;
// 8-bit BGR in four bytes, the fourth unused.
constexpr uint32_t kTextureFormat32BGR = 6;
// 8-bit BGRA, the format every card must accept.
constexpr uint32_t kTextureFormat32BGRA = 7;

struct sTextureFormatInfo {
  uint32_t internalFormat;
  uint32_t pixelFormat;
  uint32_t pixelType;
  int32_t bytesPerPixel;
};

// The table row of a code; a code of 8 or more is a broken contract (fatal).
const sTextureFormatInfo& TextureFormatInfo(uint32_t code);
bool TextureFormatHasAlpha(uint32_t code);
// Bytes per pixel; 0 above 7.
int TextureFormatBytes(uint32_t code);

}  // namespace Tavro::GPU
