/*
 * One template walks source and destination with separate byte steps and strides, turning each
 * sample into an inverted byte; the four exported functions supply the sample type and the
 * inversion rule.
 */
#include "gpu/InvertedCopy.h"

#include <cstring>

namespace Tavro::GPU {

namespace {
// 65535 + 127: the 127 makes the division by 257 round instead of truncate. Sample 0 gives 65662 /
// 257 = 255, 65535 gives 127 / 257 = 0, and 32768 gives 32894 / 257 = 127.
constexpr int kInverse16Bias = 65662;
constexpr int kScale16 = 257;

template <class T, class F>
void copyInverted(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                  int srcStride, F invert) {
  const auto* s = static_cast<const uint8_t*>(src);
  // Contiguous rows are one run.
  if (dstStride == width * dstStep && srcStride == width * srcStep) {
    // Both sides must be gapless; a gap in either would be treated as samples after the merge.
    width *= height;
    height = 1;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* sp = s + std::size_t(y) * srcStride;
    uint8_t* dp = dst + std::size_t(y) * dstStride;
    for (int x = 0; x < width; ++x, sp += srcStep, dp += dstStep) {
      // memcpy lets a sample start at an address not aligned for T, as byte steps allow.
      T v;
      std::memcpy(&v, sp, sizeof v);
      *dp = invert(v);
    }
  }
}
// Samples outside [0, 1] would wrap around in 8 bits: they saturate.
template <class T>
uint8_t invertedUnit(T v) {
  // 0.25 becomes 0.75 * 255 + 0.5 = 191.75 and is cut to 191; the added half turns the cut into
  // rounding.
  const T x = (T(1) - v) * T(255) + T(0.5);
  // Written as a negation so that NaN, which fails the comparison, gives 0 instead of reaching the
  // integer cast.
  if (!(x > T(0))) return 0;
  if (x >= T(255)) return 255;
  return uint8_t(int(x));
}
}  // namespace

void CopyInverted8(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                   int srcStride) {
  // ~v is computed as int, so the cast keeps its low byte: 0 gives 255.
  copyInverted<uint8_t>(dst, src, width, height, dstStep, srcStep, dstStride, srcStride,
                        [](uint8_t v) { return uint8_t(~v); });
}

void CopyInverted16(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                    int srcStride) {
  copyInverted<uint16_t>(dst, src, width, height, dstStep, srcStep, dstStride, srcStride,
                         [](uint16_t v) { return uint8_t((kInverse16Bias - int(v)) / kScale16); });
}

void CopyInvertedFloat(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                       int srcStride) {
  copyInverted<float>(dst, src, width, height, dstStep, srcStep, dstStride, srcStride,
                      [](float v) { return invertedUnit(v); });
}

void CopyInvertedDouble(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                        int srcStride) {
  copyInverted<double>(dst, src, width, height, dstStep, srcStep, dstStride, srcStride,
                       [](double v) { return invertedUnit(v); });
}

}  // namespace Tavro::GPU
