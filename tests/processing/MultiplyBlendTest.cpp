// The Multiply blend family's worked values, on both paths (the alpha
// multiply of processing/ops owns the Multiply suite).
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

TEST(MultiplyBlend, WorkedValues) {
  // Opaque 200 x 100 / 255 is 78.4. Inverted, the complements are multiplied, 55 x 155 / 255 =
  // 33.4, and the result is complemented back to 221.6. A second number after the expected result
  // is for the kernel path: a quotient of 188.5 goes up to 189 in the element loop and to the even
  // 188 in the kernel. The 16-bit copies narrow as (v + 127) / 257, so 129 gives 0 and 130 gives
  // 1; inverted, 128 becomes 65407, narrows to 254 and is complemented to 1.
  const Row rows[] = {
      {"opaque", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 78},
      {"opaque, inverted", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 222},
      {"opacity 0.5", -1, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 139},
      {"opacity 0.5, inverted", -1, -1, -1, -1, 200, 255, 100, 255, 0.5f, true, 211},
      {"alphas 128", -1, -1, -1, -1, 200, 128, 100, 128, 1.0f, false, 126},
      {"alphas 128, inverted", -1, -1, -1, -1, 200, 128, 100, 128, 1.0f, true, 174},
      {"white: co = ar saturates", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, false, 255},
      {"white, inverted: quotient 0", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, true, 255},
      {"ar 0: copy", -1, -1, -1, -1, 77, 0, 9, 0, 1.0f, false, 77},
      {"ar 0: copy, inverted", -1, -1, -1, -1, 77, 0, 9, 0, 1.0f, true, 77},
      {"source alone", -1, -1, -1, -1, 77, 0, 100, 255, 1.0f, false, 100},
      {"backdrop alone", -1, -1, -1, -1, 200, 255, 100, 0, 1.0f, false, 200},
      // q x 255 is exactly 188.5.
      {"half", -1, -1, -1, -1, 192, 3, 189, 116, 1.0f, false, 189, 188},
      {"copy 16-bit 128", -1, -2, -1, -1, 128, 0, 9, 0, 1.0f, false, 0},
      {"copy 16-bit 128, inverted", -1, -2, -1, -1, 128, 0, 9, 0, 1.0f, true, 1},
      {"copy 16-bit 129", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, false, 0},
      {"copy 16-bit 130", -1, -2, -1, -1, 130, 0, 9, 0, 1.0f, false, 1},
      {"copy 16-bit 65535", -1, -2, -1, -1, 65535, 0, 9, 0, 1.0f, false, 255},
      {"copy 8-bit 1 into 16 bits", -2, -1, -1, -1, 1, 0, 9, 0, 1.0f, false, 257},
      {"copy 8-bit 1 into 16 bits, inverted", -2, -1, -1, -1, 1, 0, 9, 0, 1.0f, true, 257},
      {"copy float 0.5", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, false, 128},
      {"copy float 0.5, inverted", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, true, 127},
      {"copy float 0.5 into 16 bits", -2, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, false, 32768},
      {"copy float 0.5 into 16 bits, inverted", -2, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, true, 32767},
      // Out-of-range floats saturate on both paths.
      {"copy float 1.5", -1, -3, -1, -1, 1.5, 0, 9, 0, 1.0f, false, 255},
      {"copy float -0.01", -1, -3, -1, -1, -0.01, 0, 9, 0, 1.0f, false, 0},
      {"copy float 200.0", -1, -3, -1, -1, 200.0, 0, 9, 0, 1.0f, false, 255},
      {"quotient -0.25", -1, -3, -3, -3, -0.25, 1, 1, 0, 1.0f, false, 0},
      {"v = -3", -1, -3, -3, -3, -3.0 / 255.0, 1, 0, 0, 1.0f, false, 0},
      // ar = -1 and co = -cb: co < ar, and v = 300.
      {"v = 300", -1, -3, -3, -3, 300.0 / 255.0, -1, 0, 0, 1.0f, false, 255},
      {"opaque float", -3, -3, -3, -3, 0.5, 1, 0.25, 1, 1.0f, false, 0.125},
  };
  checkRows(Mode::Multiply, rows, std::size(rows));
}

// Opaque layers: cb x cs as single precision gives it, narrowed.
TEST(MultiplyBlend, OpaqueLayersGiveTheProduct) {
  // A step of 5 still reaches both ends, since 255 = 5 x 51, and each pair runs as a single pixel
  // on either path.
  for (bool whole : {false, true})
    for (int cb = 0; cb < 256; cb += 5)
      for (int cs = 0; cs < 256; ++cs) {
        const double exact = cb * cs / 255.0;
        const double got = onePixel(Mode::Multiply, -1, -1, -1, -1, cb, 255, cs, 255, 1.0f, false, whole);
        // The tolerance lets through only the nearest integer. cb x cs / 255 cannot fall exactly
        // halfway because 255 is odd; the closest it gets is 1/510 from a half, which is more than
        // the 0.001 of slack. Rounding the wrong way would therefore fail.
        ASSERT_NEAR(got, exact, 0.5 + 1e-3) << cb << ' ' << cs << (whole ? " (kernel path)" : "");
      }
}

}  // namespace
