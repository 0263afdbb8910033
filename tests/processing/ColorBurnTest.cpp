// The Color Burn family's worked values, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// Checks Color Burn one pixel at a time against results worked out in advance, for 8-bit, 16-bit
// and float channels and mixtures of them. A row gives the destination, backdrop, source and
// source-alpha types, then backdrop colour and alpha, source colour and alpha, opacity, inversion
// and the expected sample, with each sample in the units of its own type. In the copy rows both
// alphas are 0: the backdrop is expected back, converted to the destination type, and the source
// colour 9 must not show. checkRows takes the whole table for the one mode, so a new case needs
// only a new row.
TEST(ColorBurn, WorkedValues) {
  // The blend is B = 1 - min(1, (1 - cb) / cs): the opaque row gives 1 - 55/100 = 0.45, or 114.75,
  // stored as 115. At cs 0 there is no quotient, so B is 1 for a backdrop of exactly 1 and 0 below
  // it, which is why 255 stays and 254 drops to 0. Inversion complements both colours and then the
  // result: 55 and 155 become 200 and 100, and 115 comes back as 140. With alphas of 0.5, cb 0.5
  // and cs 0.25, B is 0 and (0.125 + 0.0625) / 0.75 = 0.25.
  const Row rows[] = {
      {"opaque", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 115},
      {"opaque, opacity 0.5", -1, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 157},
      {"partial alphas", -1, -1, -1, -1, 200, 128, 100, 200, 1.0f, false, 119},
      {"inverted", -1, -1, -1, -1, 55, 255, 155, 255, 1.0f, true, 140},
      {"cs 0, white backdrop", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, false, 255},
      {"cs 0, 254", -1, -1, -1, -1, 254, 255, 0, 255, 1.0f, false, 0},
      {"cs 1 keeps the backdrop", -1, -1, -1, -1, 200, 255, 255, 255, 1.0f, false, 200},
      {"q above 1", -1, -1, -1, -1, 100, 255, 128, 255, 1.0f, false, 0},
      {"white backdrop stays", -1, -1, -1, -1, 255, 255, 1, 77, 0.3f, false, 255},
      {"copy", -1, -1, -1, -1, 200, 0, 9, 0, 1.0f, false, 200},
      {"copy 16-bit 129", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, false, 0},
      {"copy 16-bit 130", -1, -2, -1, -1, 130, 0, 9, 0, 1.0f, false, 1},
      {"copy 16-bit 32768", -1, -2, -1, -1, 32768, 0, 9, 0, 1.0f, false, 127},
      {"copy 16-bit 65406", -1, -2, -1, -1, 65406, 0, 9, 0, 1.0f, false, 254},
      {"copy 16-bit 65406, inverted", -1, -2, -1, -1, 65406, 0, 9, 0, 1.0f, true, 255},
      {"copy float 0.5", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, false, 128},
      {"copy float 1.0", -1, -3, -1, -1, 1.0, 0, 9, 0, 1.0f, false, 255},
      {"copy float 0.5, inverted", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, true, 127},
      // Out-of-range floats saturate on both paths.
      {"quotient -0.6", -1, -3, -3, -3, -0.6, 1, 0, 0, 1.0f, false, 0},
      {"quotient -0.6 into 16 bits", -2, -3, -3, -3, -0.6, 1, 0, 0, 1.0f, false, 0},
      {"16-bit cs 0, white", -2, -2, -2, -2, 65535, 65535, 0, 65535, 1.0f, false, 65535},
      {"16-bit cs 0, 65534", -2, -2, -2, -2, 65534, 65535, 0, 65535, 1.0f, false, 0},
      {"16-bit cs 0, source alpha 32768", -2, -2, -2, -2, 30000, 65535, 0, 32768, 1.0f, false, 15000},
      {"16-bit just above one half", -2, -2, -2, -2, 32768, 65535, 32768, 65535, 1.0f, false, 2},
      {"16-bit from 8-bit", -2, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 29491},
      {"16-bit from 8-bit, opacity 0.5", -2, -1, -1, -1, 200, 255, 100, 255, 0.5f, false, 40445},
      {"16-bit from 8-bit, partial alphas", -2, -1, -1, -1, 200, 128, 100, 200, 1.0f, false, 30489},
      {"16-bit from 8-bit, inverted", -2, -1, -1, -1, 55, 255, 155, 255, 1.0f, true, 36044},
      {"16-bit from float, 32767.5", -2, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, false, 32768},
      {"16-bit from float, white", -2, -3, -3, -3, 1, 1, 0.5, 1, 1.0f, false, 65535},
      {"16-bit from float, cs 1 over 0", -2, -3, -3, -3, 0, 1, 1, 1, 1.0f, false, 0},
      {"16-bit from float", -2, -3, -3, -3, 0.9, 1, 0.95, 1, 1.0f, false, 58637},
      {"16-bit from float, opacity 0.5", -2, -3, -3, -3, 0.75, 1, 0.5, 1, 0.5f, false, 40959},
      {"16-bit from float, source alone", -2, -3, -3, -3, 0.75, 0, 0.5, 1, 1.0f, false, 32768},
      {"16-bit from float, alphas 0.5", -2, -3, -3, -3, 0.75, 0.5, 0.5, 0.5, 1.0f, false, 38229},
      {"16-bit from float, inverted", -2, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, true, 65535},
      // The scaled value is exactly 54400.5.
      {"16-bit half", -2, -2, -2, -2, 57184, 65535, 49152, 65535, 1.0f, false, 54401, 54400},
      {"16-bit, opacity 0.5", -2, -2, -2, -2, 32768, 65535, 32768, 65535, 0.5f, false, 16385},
      {"float", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, false, 0.5},
      {"float, q = 1", -3, -3, -3, -3, 0.5, 1, 0.5, 1, 1.0f, false, 0.0},
      {"float, cs 0, white", -3, -3, -3, -3, 1, 1, 0, 1, 1.0f, false, 1.0},
      {"float, cs 0", -3, -3, -3, -3, 0.5, 1, 0, 1, 1.0f, false, 0.0},
      {"float, cs 0, source alpha 0.5", -3, -3, -3, -3, 0.5, 1, 0, 0.5, 1.0f, false, 0.25},
      {"float, cs 0, white, ab 0.5", -3, -3, -3, -3, 1, 0.5, 0, 1, 1.0f, false, 0.5},
      {"float, cs 0, 0.999, ab 0.5", -3, -3, -3, -3, 0.999, 0.5, 0, 1, 1.0f, false, 0.0},
      {"float, alphas 0.5", -3, -3, -3, -3, 0.5, 0.5, 0.25, 0.5, 1.0f, false, 0.25},
      // The sum is formed before the subtraction.
      {"float, opacity 0.5", -3, -3, -3, -3, 0.2, 1, 0.5, 1, 0.5f, false, 0.100000024},
      {"float 0.6 under 0.5", -3, -3, -3, -3, 0.6, 1, 0.5, 1, 1.0f, false, 0.20000005},
      {"float from 8-bit", -3, -1, -1, -1, 200, 255, 255, 255, 1.0f, false, 0.7843138},
      {"float from 8-bit, q above 1", -3, -1, -1, -1, 100, 255, 128, 255, 1.0f, false, 0.0},
      {"float from 16-bit, opacity 0.5", -3, -2, -2, -2, 32768, 65535, 32768, 65535, 0.5f, false, 0.25001907},
      {"float, B = 1", -3, -2, -1, -3, 65535, 65535, 0, 0.5, 1.0f, false, 1.0},
      {"float, B = 0", -3, -2, -1, -3, 65534, 65535, 0, 0.5, 1.0f, false, 0.49999237},
      {"float, 8-bit over 16-bit", -3, -1, -2, -1, 192, 255, 32768, 255, 1.0f, false, 0.50589001},
      {"float, 1 - (1 - cb)", -3, -2, -2, -3, 13107, 65535, 65535, 1.0, 1.0f, false, 0.19999999},
      {"float, cs 2", -3, -2, -3, -3, 32768, 65535, 2.0, 1.0, 1.0f, false, 0.75000381},
      {"float, cs -0.5 over nothing", -3, -3, -3, -3, 0.3, 0, -0.5, 1, 1.0f, false, -0.5},
      {"float, cb 2", -3, -3, -3, -3, 2, 1, 0.5, 1, 1.0f, false, 1.0},
      {"float, cb -1 alone", -3, -3, -3, -3, -1, 1, 0.5, 0, 1.0f, false, -1.0},
  };
  // The 16-bit half row has two expected values because 54400.5 is a tie: rounding up gives 54401,
  // rounding to even gives 54400. The other rows give one value, so a new row needs a second one
  // when its tie lies just above an even number.
  checkRows(Mode::ColorBurn, rows, std::size(rows));
}

}  // namespace
