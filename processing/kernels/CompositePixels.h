#pragma once
// The Normal compositing of 8-bit pixels with all their colour channels and
// the alpha in one walk: for each pixel the weight, the result alpha and the
// transparency test are worked out once and serve every colour channel and
// the alpha union, instead of once per channel pass. Each sample gets the
// bits that blendMasked / blendMaskedOpacity (colours) and alphaUnion /
// alphaUnionOpacity (alpha) give it, whichever form runs.

#include <cstdint>

namespace Tavro::DataStorage::Simd {

struct PixelRun8 {
  static constexpr int kMaxColours = 12;
  int colours = 0;
  // Per colour channel the destination (it may be x1 itself), the backdrop
  // colour x1 and the source colour x2.
  std::uint8_t* dst[kMaxColours] = {};
  const std::uint8_t* x1[kMaxColours] = {};
  const std::uint8_t* x2[kMaxColours] = {};
  const std::uint8_t* a1 = nullptr;  // backdrop alpha
  const std::uint8_t* a2 = nullptr;  // source alpha
  // The united alpha; it may be a1 itself. Null leaves the alpha alone.
  std::uint8_t* alpha = nullptr;
};

// count contiguous samples of every operand, a multiple of 16. Without
// opacity the source weight is a2 (the colours' mode 2, the alpha's full
// union); with it a2 times opacity in both (mode 0 and the union with
// opacity), which the callers use only for an opacity strictly inside 0..1.
void compositePixels8(const PixelRun8& run, int count, bool withOpacity, float opacity);

}  // namespace Tavro::DataStorage::Simd
