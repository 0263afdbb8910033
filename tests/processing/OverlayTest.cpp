// The Overlay family's worked values, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// The backdrop picks the half: up to 1/2 it is 2 * cb * cs, above it 1 - 2 * (1 - cb) * (1 - cs).
// For 64 under 200 that is 2 * 64 * 200 / 255 = 100.4, stored as 100; for 128 under 64 it is 255 -
// 2 * 127 * 191 / 255 = 64.7, stored as 65.
TEST(Overlay, WorkedValues) {
  // Columns: label; element types of destination, backdrop, source colour and source alpha (-1 is
  // 8-bit, -2 16-bit, -3 float); backdrop colour and alpha; source colour and alpha; opacity;
  // inverted; expected value. A second expected value is the kernels' where they differ from the
  // loops. The inverted rows round the complement and flip it back: at opacity 0.5 the plain
  // result is 191.5, giving 192, while the complement 63.5 rounds to 64 and gives 191.
  const Row rows[] = {
      {"cb just above 1/2: screen half", -1, -1, -1, -1, 128, 255, 64, 255, 1.0f, false, 65},
      {"multiply half", -1, -1, -1, -1, 64, 255, 200, 255, 1.0f, false, 100},
      {"127 over 200", -1, -1, -1, -1, 127, 255, 200, 255, 1.0f, false, 199},
      {"128 over 200", -1, -1, -1, -1, 128, 255, 200, 255, 1.0f, false, 200},
      {"half alphas", -1, -1, -1, -1, 100, 128, 200, 128, 1.0f, false, 152},
      {"cb just above 1/2, inverted", -1, -1, -1, -1, 128, 255, 64, 255, 1.0f, true, 65},
      {"multiply half, inverted", -1, -1, -1, -1, 64, 255, 200, 255, 1.0f, true, 100},
      {"127 over 200, inverted", -1, -1, -1, -1, 127, 255, 200, 255, 1.0f, true, 199},
      {"128 over 200, inverted", -1, -1, -1, -1, 128, 255, 200, 255, 1.0f, true, 200},
      {"half alphas, inverted", -1, -1, -1, -1, 100, 128, 200, 128, 1.0f, true, 152},
      {"opacity 0.5", -1, -1, -1, -1, 128, 255, 255, 255, 0.5f, false, 192},
      {"opacity 0.5, inverted", -1, -1, -1, -1, 128, 255, 255, 255, 0.5f, true, 191},
      {"opacity 0.5, multiply half", -1, -1, -1, -1, 64, 255, 200, 255, 0.5f, false, 82},
      {"passthrough", -1, -1, -1, -1, 77, 0, 9, 0, 1.0f, false, 77},
      {"passthrough, inverted", -1, -1, -1, -1, 77, 0, 9, 0, 1.0f, true, 77},
      {"white saturates", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, false, 255},
      {"white, inverted: quotient 0", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, true, 255},
      {"black", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, false, 0},
      {"black, inverted: saturates", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, true, 0},
      {"64 with 128", -1, -1, -1, -1, 64, 255, 128, 255, 1.0f, false, 64},
      {"200 with 100", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 188},
      {"16-bit", -2, -2, -2, -2, 16384, 65535, 49152, 65535, 1.0f, false, 24576},
      {"16-bit, inverted", -2, -2, -2, -2, 16384, 65535, 49152, 65535, 1.0f, true, 24576},
      {"8-bit 64 with 192", -1, -1, -1, -1, 64, 255, 192, 255, 1.0f, true, 96},
      // 2P == ab: the loops take the multiply half, the kernels the screen half.
      {"float 0.5 at equality", -1, -3, -3, -3, 0.5f, 0.05f, 0.04f, 0.25f, 1.0f, false, 25, 26},
      {"float 0.5 at equality, other", -1, -3, -3, -3, 0.5f, 0.06f, 0.02f, 0.75f, 1.0f, false, 8, 7},
      {"float 0.5 at equality, inverted", -1, -3, -3, -3, 0.5f, 0.05f, 0.04f, 0.25f, 1.0f, true, 26},
      {"float 0.5 at equality, other, inverted", -1, -3, -3, -3, 0.5f, 0.06f, 0.02f, 0.75f, 1.0f, true, 7},
      {"float x1 2.0 saturates", -1, -3, -3, -3, 2.0, 1.0, 0.3, 0.0, 1.0f, false, 255},
      {"float", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, false, 0.25},
      {"float, inverted", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, true, 0.25},
      {"float white", -3, -3, -3, -3, 1, 1, 1, 1, 1.0f, false, 1.0},
      {"float white, inverted", -3, -3, -3, -3, 1, 1, 1, 1, 1.0f, true, 1.0},
      {"float at opacity 0.5", -3, -3, -3, -3, 0.5, 1, 0.75, 1, 0.5f, false, 0.625},
      {"float at opacity 0.5, inverted", -3, -3, -3, -3, 0.5, 1, 0.75, 1, 0.5f, true, 0.625},
      {"float -1 through a1 1, a2 0", -3, -3, -3, -3, -1.0, 1, 0.3, 0, 1.0f, false, -1.0},
      {"float -1, inverted", -3, -3, -3, -3, -1.0, 1, 0.3, 0, 1.0f, true, 0.0},
      {"float 2 through a1 1, a2 0", -3, -3, -3, -3, 2.0, 1, 0.3, 0, 1.0f, false, 1.0},
      {"float 2, inverted", -3, -3, -3, -3, 2.0, 1, 0.3, 0, 1.0f, true, 2.0},
  };
  // In the first equality row both halves yield cs, and the quotient is 0.02875 / 0.2875 = 0.1, or
  // 25.5 in 8 bits. The last bits of the arithmetic then decide between 25 and 26, so reordering
  // the operations can move these rows.
  checkRows(Mode::Overlay, rows, std::size(rows));
}

// With backdrop alpha 0 the result alpha equals the source weight, so the weight cancels and cs
// must come back exactly, even for a source alpha of 1 at half opacity. Source alpha starts at 1
// because at 0 the backdrop colour would be the result.
TEST(Overlay, SourceAloneOverTransparentBackdropAndBackdropUnderInvisibleSource) {
  for (float opacity : {1.0f, 0.5f})
    for (bool whole : {false, true})
      for (int as = 1; as < 256; as += 7)
        for (int cs = 0; cs < 256; ++cs)
          ASSERT_EQ(onePixel(Mode::Overlay, -1, -1, -1, -1, 90, 0, cs, as, opacity, false, whole), std::uint32_t(cs))
              << as << ' ' << cs;
  for (bool inverted : {false, true})
    for (int cb = 0; cb < 256; ++cb) {
      // A source of alpha 0 has to leave all 256 backdrop values intact, also after being
      // complemented twice.
      EXPECT_EQ(onePixel(Mode::Overlay, -1, -1, -1, -1, cb, 255, 9, 0, 1.0f, inverted, false), std::uint32_t(cb));
      EXPECT_EQ(onePixel(Mode::Overlay, -1, -1, -1, -1, 9, 0, cb, 255, 1.0f, inverted, true), std::uint32_t(cb));
    }
}

}  // namespace
