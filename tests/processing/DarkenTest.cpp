// The Darken family's worked values, on both paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// The blend takes the smaller colour where both layers cover, each layer's own colour where it
// covers alone, and divides by the combined alpha. With both alphas at 128, 200 over 100 gives
// about 100.2 / 0.752 = 133.
TEST(Darken, WorkedValues) {
  // A row holds the types of destination, backdrop, source colour and source alpha, then backdrop
  // colour and alpha, source colour and alpha, opacity, the inverted flag and the result. A second
  // result is for the kernel path where it differs: 22.5 becomes 23 in the loops and 22 in the
  // kernels.
  const Row rows[] = {
      {"darker source", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 100},
      {"darker backdrop", -1, -1, -1, -1, 10, 255, 250, 255, 1.0f, false, 10},
      {"source alpha 128", -1, -1, -1, -1, 200, 255, 100, 128, 1.0f, false, 150},
      {"both alphas 128", -1, -1, -1, -1, 200, 128, 100, 128, 1.0f, false, 133},
      {"opacity 0.5", -1, -1, -1, -1, 100, 255, 200, 255, 0.5f, false, 100},
      {"transparent backdrop", -1, -1, -1, -1, 200, 0, 100, 255, 1.0f, false, 100},
      {"co = P = ar saturates", -1, -1, -1, -1, 255, 128, 77, 0, 1.0f, false, 255},
      {"ar 0: copy", -1, -1, -1, -1, 37, 0, 99, 0, 0.3f, false, 37},
      {"opacity 0", -1, -1, -1, -1, 200, 255, 100, 255, 0.0f, false, 200},
      {"inverted keeps the lighter", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 200},
      // (Q x 255) is exactly 22.5.
      {"half", -1, -1, -1, -1, 235, 60, 10, 204, 1.0f, false, 23, 22},
      {"16-bit", -2, -2, -2, -2, 51400, 65535, 25700, 65535, 1.0f, false, 25700},
      {"16-bit darker backdrop", -2, -2, -2, -2, 1000, 65535, 60000, 65535, 1.0f, false, 1000},
      {"16-bit, source alpha 32896", -2, -2, -2, -2, 51400, 65535, 25700, 32896, 1.0f, false, 38500},
      {"16-bit, alphas 32768", -2, -2, -2, -2, 51400, 32768, 25700, 32768, 1.0f, false, 34267},
      {"16-bit, opacity 0.5", -2, -2, -2, -2, 25700, 65535, 51400, 65535, 0.5f, false, 25700},
      {"16-bit, opacity 0.5, darker source", -2, -2, -2, -2, 51400, 65535, 25700, 65535, 0.5f, false, 38550},
      {"16-bit transparent backdrop", -2, -2, -2, -2, 51400, 0, 25700, 65535, 1.0f, false, 25700},
      {"16-bit saturated", -2, -2, -2, -2, 65535, 32768, 100, 0, 1.0f, false, 65535},
      {"float from 8-bit", -3, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 0.392156899},
      {"float from 8-bit, swapped", -3, -1, -1, -1, 100, 255, 200, 255, 1.0f, false, 0.392156899},
      {"float from 8-bit, opacity 0.5", -3, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 0.588235378},
      {"float, source alone", -3, -1, -1, -1, 100, 0, 200, 128, 1.0f, false, 0.7843138},
      {"float copy", -3, -1, -1, -1, 128, 0, 9, 0, 1.0f, false, 0.501960814},
      {"float 2.0 saturates", -3, -3, -3, -3, 2.0, 1, 0.3, 0, 1.0f, false, 1.0},
      {"float -0.5 stays", -3, -3, -3, -3, -0.5, 1, 0.3, 0, 1.0f, false, -0.5},
  };
  checkRows(Mode::Darken, rows, std::size(rows));
}

// With both alphas full and opacity 1 the formula must collapse to a plain minimum, with no
// rounding error left over from the division.
TEST(Darken, OpaqueLayersGiveTheSmallerSample) {
  // Steps of 3 thin the backdrop to 86 values but still meet both 0 and 255; the source takes all
  // 256 values, so each backdrop is tried below, at and above the crossing wherever these exist.
  for (bool whole : {false, true})
    for (int cb = 0; cb < 256; cb += 3)
      for (int cs = 0; cs < 256; ++cs)
        ASSERT_EQ(onePixel(Mode::Darken, -1, -1, -1, -1, cb, 255, cs, 255, 1.0f, false, whole),
                  std::uint32_t(std::min(cb, cs)))
            << cb << ' ' << cs << (whole ? " (kernel path)" : "");
}

}  // namespace
