// The Screen family's worked values, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// Colours are weighted by their alphas, screened, then divided by the union alpha, with opacity
// scaling the source alpha. In the float row with opacity 0.5, both weighted colours are 0.25, so
// co = 0.25 + 0.25 - 0.0625 = 0.4375, ar = 0.5 + 0.5 - 0.25 = 0.75, and the quotient is 0.58333.
TEST(Screen, WorkedValues) {
  // Each row gives the types of result, backdrop, source and source alpha, then backdrop colour
  // and alpha, source colour and alpha, opacity, the inversion flag and the result. A second
  // result appears where the two paths round a tie differently: the first half row comes to 64.5,
  // hence 65 and 64. In the inverted row, 200 and 100 become 55 and 155, screen to about 176.6,
  // and invert back to 78.
  const Row rows[] = {
      {"halves", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, false, 192},
      {"alphas 128", -1, -1, -1, -1, 100, 128, 200, 128, 1.0f, false, 174},
      {"16-bit, 8-bit alpha", -2, -2, -2, -1, 32768, 65535, 32768, 255, 1.0f, false, 49152},
      {"16-bit, opacity 0.5", -2, -2, -2, -1, 32768, 65535, 32768, 255, 0.5f, false, 40960},
      {"16-bit, co >= ar", -2, -2, -2, -1, 10000, 65535, 65535, 255, 1.0f, false, 65535},
      {"float, opacity 0.5", -3, -3, -3, -3, 0.5, 0.5, 0.5, 1.0, 0.5f, false, 0.58333331},
      {"8-bit", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 222},
      {"8-bit, opacity 0.5", -1, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 211},
      {"16-bit from 8-bit", -2, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 56943},
      {"16-bit from 8-bit, opacity 0.5", -2, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 54172},
      {"16-bit", -2, -2, -2, -2, 51400, 65535, 25700, 65535, 1.0f, false, 56943},
      {"float from 8-bit", -3, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 0.868896723},
      {"float from 8-bit, opacity 0.5", -3, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 0.826605201},
      // The rounded co falls just below ar.
      {"full source, co below ar", -3, -3, -3, -3, 0.63199717, 0.1979827, 1, 1, 1.0f, false, 0.99999994},
      {"white backdrop, co below ar", -3, -3, -3, -3, 1, 1, 0.033521809, 1, 1.0f, false, 0.99999994},
      {"white backdrop, 8-bit", -1, -3, -3, -3, 1, 1, 0.033521809, 1, 1.0f, false, 255},
      {"invisible source: (ab cb) / ab", -3, -3, -3, -3, 0.46908769, 0.62205040, 0.5, 0, 1.0f, false, 0.46908766},
      {"invisible source, 8-bit", -3, -1, -1, -1, 7, 3, 9, 0, 1.0f, false, 0.0274509843},
      {"half, float backdrop", -1, -3, -1, -3, 0.0078125, 1.0, 63, 1.0, 1.0f, false, 65, 64},
      {"half, 16-bit from 8-bit", -2, -1, -1, -1, 6, 255, 202, 255, 1.0f, false, 52235, 52234},
      {"half, 16-bit", -2, -2, -2, -2, 97, 65535, 46280, 65535, 1.0f, false, 46309, 46308},
      {"half, odd: both up", -2, -2, -2, -2, 194, 65535, 23140, 65535, 1.0f, false, 23266},
      {"copy 8 into 16 bits", -2, -1, -1, -1, 200, 0, 9, 0, 1.0f, false, 51400},
      {"copy float 0.25 into 16 bits", -2, -3, -3, -3, 0.25, 0, 9, 0, 1.0f, false, 16384},
      {"copy float 1e-9", -3, -3, -3, -3, 1e-9, 0, 9, 0, 1.0f, false, double(1e-9f)},
      {"inverted", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 78},
  };
  checkRows(Mode::Screen, rows, std::size(rows));
}

// Out-of-range floats saturate on both paths when copied into 8 bits.
TEST(Screen, FloatBackdropCopiedIntoIntegersSaturates) {
  // Both alphas are 0 in every row, so the backdrop is just converted to the result type and the
  // source value 9 must not show. The 16-bit rows sit on either side of a narrowing step: (129 +
  // 127) / 257 gives 0 and (130 + 127) / 257 gives 1.
  const Row rows[] = {
      {"1.5", -1, -3, -1, -1, 1.5, 0, 9, 0, 1.0f, false, 255},
      {"-0.25", -1, -3, -1, -1, -0.25, 0, 9, 0, 1.0f, false, 0},
      {"2.0", -1, -3, -1, -1, 2.0, 0, 9, 0, 1.0f, false, 255},
      {"200.0", -1, -3, -1, -1, 200.0, 0, 9, 0, 1.0f, false, 255},
      {"-200.0", -1, -3, -1, -1, -200.0, 0, 9, 0, 1.0f, false, 0},
      {"1.5 into 16 bits", -2, -3, -1, -1, 1.5, 0, 9, 0, 1.0f, false, 65535},
      {"-0.25 into 16 bits", -2, -3, -1, -1, -0.25, 0, 9, 0, 1.0f, false, 0},
      {"16-bit 129", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, false, 0},
      {"16-bit 130", -1, -2, -1, -1, 130, 0, 9, 0, 1.0f, false, 1},
      {"16-bit 65407", -1, -2, -1, -1, 65407, 0, 9, 0, 1.0f, false, 254},
      {"16-bit 65408", -1, -2, -1, -1, 65408, 0, 9, 0, 1.0f, false, 255},
  };
  checkRows(Mode::Screen, rows, std::size(rows));
}

}  // namespace
