/*
 * Converts pixel by pixel, with a fixed-point reciprocal in place of a division per channel.
 */
#include "document/layers/Unpremultiply.h"

namespace Tavro::Document {

namespace {
// 255 · 65536 + 255: the 16.16 reciprocal numerator of an alpha.
constexpr uint32_t kReciprocalNumerator = 16711935u;
constexpr uint32_t kRoundHalf = 32768u;
}  // namespace

void UnpremultiplyPixels(const uint32_t* in, uint32_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = in[i];
    const uint32_t a = p >> 24;
    if (a == 255u) {
      out[i] = p;
      continue;
    }
    if (a == 0u) {
      out[i] = 0;
      continue;
    }
    // For alpha 128 this is 130561, which takes a channel of 64 to 128.
    const uint32_t inv = kReciprocalNumerator / a;
    auto channel = [&](int shift) {
      const uint32_t c = (p >> shift) & 0xFFu;
      const uint32_t v = (c * inv + kRoundHalf) >> 16;
      // A channel larger than its alpha would exceed 255 and spill into the neighbouring channel's
      // bits.
      return (v > 255u ? 255u : v) << shift;
    };
    out[i] = (a << 24) | channel(16) | channel(8) | channel(0);
  }
}

}  // namespace Tavro::Document
