/*
 * Answers questions about a format code from one constant table, with the alpha property kept
 * apart as a bit mask.
 */
#include "gpu/TextureFormat.h"

#include "gpu/GPULog.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace Tavro::GPU {

namespace {
// The row position is the code, so the order is fixed. Rows 6 and 7 are the same to GL; only
// kAlphaCodes tells them apart.
const sTextureFormatInfo kFormats[kTextureFormatCount] = {
    {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
    {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
    {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
    {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4},
};
// Codes 0, 2, 4, 5 and 7 carry alpha.
constexpr uint32_t kAlphaCodes = 0xB5;
}  // namespace

const sTextureFormatInfo& TextureFormatInfo(uint32_t code) {
  if (code >= kTextureFormatCount) qFatal("unknown the texture format: %d\n", int(code));
  return kFormats[code];
}

bool TextureFormatHasAlpha(uint32_t code) {
  // The range test comes first because a shift by 32 or more is undefined. Code 6 gives 0xB5 >> 6
  // = 2, whose low bit is 0.
  return code < kTextureFormatCount && ((kAlphaCodes >> code) & 1u) != 0;
}

int TextureFormatBytes(uint32_t code) {
  return code < kTextureFormatCount ? kFormats[code].bytesPerPixel : 0;
}

}  // namespace Tavro::GPU
