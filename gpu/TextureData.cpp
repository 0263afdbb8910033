/*
 * Converts, shrinks and classifies pixel buffers in plain memory, without any GL call. The three
 * public functions share no state; each picks its pixel layout by format code, and conversion and
 * mip building take the pixel size from TextureFormatBytes. Four-byte pixels are handled as one
 * 32-bit word with blue in the low byte and alpha in the top one, so an alpha test is a shift by
 * 24.
 */
#include "gpu/TextureData.h"

#include "gpu/TextureFormat.h"

#include <QtGlobal>

#include <cstring>

namespace Tavro::GPU {

namespace {
constexpr uint32_t kTransparentWhiteKey = 0x00FFFFFFu;

uint32_t bgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
}
// memcpy lets p have any alignment, which reading through a cast pointer would not.
uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void store32(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}
}  // namespace

void ConvertTextureData(void* dstBuffer, uint32_t dstFormat, int dstStride, const void* srcBuffer, int width,
                        int height, uint32_t srcFormat) {
  const int srcBpp = TextureFormatBytes(srcFormat);
  auto* dstRow = static_cast<uint8_t*>(dstBuffer);
  auto* srcRow = static_cast<const uint8_t*>(srcBuffer);
  const int srcStride = srcBpp * width;
  for (int y = 0; y < height; ++y, dstRow += dstStride, srcRow += srcStride) {
    const uint8_t* s = srcRow;
    uint8_t* d = dstRow;
    if (dstFormat == 7) {
      // Each continue below goes on to the next row; a pair without a case drops out to the qFatal
      // at the end of the loop body.
      switch (srcFormat) {
      case 0:
        for (int x = 0; x < width; ++x) store32(d + 4 * x, bgra(255, 255, 255, s[x]));
        continue;
      case 1:
        for (int x = 0; x < width; ++x) store32(d + 4 * x, bgra(s[x], s[x], s[x], 255));
        continue;
      case 2:
        for (int x = 0; x < width; ++x) store32(d + 4 * x, bgra(s[2 * x], s[2 * x], s[2 * x], s[2 * x + 1]));
        continue;
      case 6:
        for (int x = 0; x < width; ++x) store32(d + 4 * x, load32(s + 4 * x) | 0xFF000000u);
        continue;
      default: break;
      }
    } else if (dstFormat == 2) {
      if (srcFormat == 1) {
        // Right to left, so that a row can widen in its own memory: the write at x fills bytes 2x
        // and 2x + 1, and the samples still to be read lie below x.
        for (int x = width - 1; x >= 0; --x) {
          d[2 * x] = s[x];
          d[2 * x + 1] = 255;
        }
        continue;
      }
      if (srcFormat == 0) {
        for (int x = width - 1; x >= 0; --x) {
          // Alpha goes first: in a shared buffer d[0] is s[0] at x = 0, and writing the 255 before
          // this would lose the sample.
          d[2 * x + 1] = s[x];
          d[2 * x] = 255;
        }
        continue;
      }
    }
    qFatal("Unsupported convertion texture format (source: %d, destination: %d)\n", int(srcFormat), int(dstFormat));
  }
}

void BuildMipLevel(void* dstBuffer, int dstStride, const void* srcBuffer, int w, int h, uint32_t format) {
  if (format >= kTextureFormatCount) return;
  const int bpp = TextureFormatBytes(format);
  const int srcStride = w * bpp;
  auto* dst = static_cast<uint8_t*>(dstBuffer);
  auto* src = static_cast<const uint8_t*>(srcBuffer);
  // An odd last column or row is dropped: w = 5 gives dw = 2 and reads columns 0 to 3. A side of 1
  // stays 1.
  const int dw = w >= 2 ? w / 2 : 1;
  const int dh = h >= 2 ? h / 2 : 1;
  for (int y = 0; y < dh; ++y) {
    uint8_t* d = dst + y * dstStride;
    for (int x = 0; x < dw; ++x) {
      for (int c = 0; c < bpp; ++c) {
        int v;
        if (w >= 2 && h >= 2) {
          const uint8_t* p = src + 2 * y * srcStride + 2 * x * bpp + c;
          // The 2 rounds halves up: 10, 10, 11 and 11 sum to 42, and 44 >> 2 is 11.
          v = (p[0] + p[bpp] + p[srcStride] + p[srcStride + bpp] + 2) >> 2;
        } else if (w == 1) {
          const uint8_t* p = src + 2 * y * srcStride + c;
          v = (p[0] + (h >= 2 ? p[srcStride] : p[0]) + 1) >> 1;
        } else {
          const uint8_t* p = src + 2 * x * bpp + c;
          v = (p[0] + p[bpp] + 1) >> 1;
        }
        d[x * bpp + c] = uint8_t(v);
      }
    }
  }
}

// key is written only when the result is not 0. Formats 3, 4 and 5 reach the default case and are
// never reported as one colour.
int TestUniform(uint32_t& key, const void* buffer, int width, int height, uint32_t format) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  const long n = long(width) * height;
  if (n <= 0) return 0;
  switch (format) {
  case 0:
  case 1: {
    for (long i = 1; i < n; ++i)
      if (p[i] != p[0]) return 0;
    if (format == 0) {
      key = uint32_t(p[0]) << 24;
      return p[0] ? 1 : -1;
    }
    key = bgra(p[0], p[0], p[0], 255);
    return 1;
  }
  case 2: {
    const uint8_t l = p[0], a = p[1];
    if (a != 0) {
      for (long i = 1; i < n; ++i)
        if (p[2 * i] != l || p[2 * i + 1] != a) return 0;
      key = bgra(l, l, l, a);
      return 1;
    }
    bool equal = true;
    for (long i = 1; i < n; ++i) {
      if (p[2 * i + 1] != 0) return 0;
      if (p[2 * i] != l) equal = false;
    }
    key = bgra(l, l, l, 0);
    return equal ? -1 : -2;
  }
  case 6:
  case 7: {
    const uint32_t first = load32(p);
    if (first >> 24) {
      for (long i = 1; i < n; ++i)
        if (load32(p + 4 * i) != first) return 0;
      key = first;
      return 1;
    }
    bool equal = true;
    for (long i = 1; i < n; ++i) {
      const uint32_t v = load32(p + 4 * i);
      if (v >> 24) return 0;
      if (v != first) equal = false;
    }
    // Mixed colours under zero alpha all get the same key: 0x00102030 beside 0x00000000 gives -2
    // and 0x00FFFFFF.
    key = equal ? first : kTransparentWhiteKey;
    return equal ? -1 : -2;
  }
  default: return 0;
  }
}

}  // namespace Tavro::GPU
