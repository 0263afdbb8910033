// The Lighten family's worked values, on both paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// With partial alphas the backdrop alone, the source alone and the lighter sample are weighted and
// divided by the union alpha: for both alphas 128, (25 + 50 + 50.4) / 0.752 gives 167, the same
// when swapped.
TEST(Lighten, WorkedValues) {
  // A row holds the type tags, backdrop colour and alpha, source colour and alpha, opacity, the
  // inverted flag and the expected sample; a second expected value stands where the paths round
  // differently. The blend half is 254.5, which is 0.5 on the complemented scale: up to 1 gives
  // 254, to even 0 gives 255.
  const Row rows[] = {
      {"lighter source wins", -1, -1, -1, -1, 100, 255, 200, 255, 1.0f, false, 200},
      {"lighter backdrop wins", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 200},
      {"inverted keeps the darker", -1, -1, -1, -1, 100, 255, 200, 255, 1.0f, true, 100},
      {"inverted, swapped", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 100},
      {"source alpha 128", -1, -1, -1, -1, 100, 255, 200, 128, 1.0f, false, 150},
      {"source alpha 128, darker source", -1, -1, -1, -1, 200, 255, 100, 128, 1.0f, false, 200},
      {"opacity 0.5", -1, -1, -1, -1, 100, 255, 200, 255, 0.5f, false, 150},
      {"transparent backdrop, source alpha 128", -1, -1, -1, -1, 100, 0, 200, 128, 1.0f, false, 200},
      {"transparent backdrop, opaque source", -1, -1, -1, -1, 100, 0, 200, 255, 1.0f, false, 200},
      {"invisible source", -1, -1, -1, -1, 100, 128, 200, 0, 1.0f, false, 100},
      {"both alphas 128", -1, -1, -1, -1, 100, 128, 200, 128, 1.0f, false, 167},
      {"both alphas 128, swapped", -1, -1, -1, -1, 200, 128, 100, 128, 1.0f, false, 167},
      // r x 255 is exactly 0.5: the loops go up, the kernel to even.
      {"half in the blend", -1, -1, -1, -1, 255, 255, 254, 255, 0.5f, true, 254, 255},
      {"half on the copy path", -1, -3, -1, -1, 0.5 / 255.0, 0, 9, 0, 1.0f, false, 1, 0},
      {"16-bit", -2, -2, -2, -2, 25700, 65535, 51400, 65535, 1.0f, false, 51400},
      {"16-bit, inverted", -2, -2, -2, -2, 25700, 65535, 51400, 65535, 1.0f, true, 25700},
      {"16-bit, alphas 32768", -2, -2, -2, -2, 25700, 32768, 51400, 32768, 1.0f, false, 42833},
      {"16-bit half", -2, -2, -2, -1, 0, 65534, 65534, 1, 0.5f, false, 129, 128},
      {"float from 8-bit", -3, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 0.784313798},
      {"float", -3, -3, -3, -3, 0.2, 1, 0.8, 0.5, 1.0f, false, 0.5},
  };
  checkRows(Mode::Lighten, rows, std::size(rows));
}

TEST(Lighten, OpaqueLayersGiveTheLargerSample) {
  // Full alphas and opacity leave no mixing, so both paths must match exactly. Steps of 3 still
  // reach both ends, as 255 is 85 * 3, and ASSERT_EQ stops at the first mismatch.
  for (bool whole : {false, true})
    for (int cb = 0; cb < 256; cb += 3)
      for (int cs = 0; cs < 256; ++cs)
        ASSERT_EQ(onePixel(Mode::Lighten, -1, -1, -1, -1, cb, 255, cs, 255, 1.0f, false, whole),
                  std::uint32_t(std::max(cb, cs)))
            << cb << ' ' << cs << (whole ? " (kernel path)" : "");
}

}  // namespace
