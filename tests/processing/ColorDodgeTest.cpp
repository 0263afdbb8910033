// The Color Dodge family's worked values, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// Holds Color Dodge to fixed results for single pixels, with the columns laid out as in the Color
// Burn table: four types, backdrop colour and alpha, source colour and alpha, opacity, inversion,
// expected sample. Many cases come as a plain and an inverted row over the same inputs, since
// inversion can move a pixel to another branch of the formula and does not just complement the
// result. The last rows set both alphas to 0 and test the copy of the backdrop into float, where
// inversion costs some low bits.
TEST(ColorDodge, WorkedValues) {
  // B is 0 for cb 0, otherwise d = cb / (1 - cs) limited to 1, with cs 1 giving 1. The zero
  // backdrop is decided first, so cb 0 under cs 1 stays 0. For 100 and 128, d is 100/127, or 200.8
  // of 255, stored as 201; inverted, the colours become 155 and 127, d is 155/128 and limited to
  // 1, and 255 comes back as 0. A transparent backdrop drops B altogether and leaves the source
  // colour, 128 in the source alone rows.
  const Row rows[] = {
      {"d below 1", -1, -1, -1, -1, 100, 255, 128, 255, 1.0f, false, 201},
      {"d below 1, inverted", -1, -1, -1, -1, 100, 255, 128, 255, 1.0f, true, 0},
      {"d below 1, opacity 0.5", -1, -1, -1, -1, 100, 255, 128, 255, 0.5f, false, 150},
      {"d below 1, opacity 0.5, inverted", -1, -1, -1, -1, 100, 255, 128, 255, 0.5f, true, 50},
      {"cs 1: B = 1", -1, -1, -1, -1, 100, 255, 255, 255, 1.0f, false, 255},
      {"cs 1, inverted", -1, -1, -1, -1, 100, 255, 255, 255, 1.0f, true, 100},
      {"cs 1, opacity 0.5", -1, -1, -1, -1, 100, 255, 255, 255, 0.5f, false, 178},
      {"cb 0: d = 0", -1, -1, -1, -1, 0, 255, 200, 255, 1.0f, false, 0},
      {"cb 0, inverted", -1, -1, -1, -1, 0, 255, 200, 255, 1.0f, true, 0},
      {"cb 0 under cs 1", -1, -1, -1, -1, 0, 255, 255, 255, 1.0f, false, 0},
      {"cs 0: d = cb", -1, -1, -1, -1, 100, 255, 0, 255, 1.0f, false, 100},
      {"cs 0, inverted", -1, -1, -1, -1, 100, 255, 0, 255, 1.0f, true, 0},
      {"d just above 1", -1, -1, -1, -1, 1, 255, 254, 255, 1.0f, false, 255},
      {"d just above 1, opacity 0.5", -1, -1, -1, -1, 1, 255, 254, 255, 0.5f, false, 128},
      {"alphas 128", -1, -1, -1, -1, 100, 128, 128, 128, 1.0f, false, 143},
      {"alphas 128, inverted", -1, -1, -1, -1, 100, 128, 128, 128, 1.0f, true, 76},
      {"alphas 128, opacity 0.5", -1, -1, -1, -1, 100, 128, 128, 128, 0.5f, false, 126},
      {"d above 1", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 255},
      {"d above 1, inverted", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 115},
      {"source alone", -1, -1, -1, -1, 100, 0, 128, 255, 1.0f, false, 128},
      {"source alone, inverted", -1, -1, -1, -1, 100, 0, 128, 255, 1.0f, true, 128},
      {"backdrop alone", -1, -1, -1, -1, 100, 255, 128, 0, 1.0f, false, 100},
      {"backdrop alone, inverted", -1, -1, -1, -1, 100, 255, 128, 0, 1.0f, true, 100},
      {"float source 0.5", -1, -1, -3, -1, 100, 255, 0.5, 255, 1.0f, false, 200},
      // The scaled quotient is exactly 76.5.
      {"half", -1, -1, -1, -1, 43, 170, 222, 30, 1.0f, false, 77, 76},
      {"16-bit", -2, -2, -2, -2, 25700, 65535, 32896, 65535, 1.0f, false, 51602},
      {"16-bit, inverted", -2, -2, -2, -2, 25700, 65535, 32896, 65535, 1.0f, true, 0},
      {"16-bit, opacity 0.5", -2, -2, -2, -2, 25700, 65535, 32896, 65535, 0.5f, false, 38651},
      {"16-bit cs 1", -2, -2, -2, -2, 25700, 65535, 65535, 65535, 1.0f, false, 65535},
      {"16-bit cs 1, inverted", -2, -2, -2, -2, 25700, 65535, 65535, 65535, 1.0f, true, 25700},
      {"16-bit zero backdrop", -2, -2, -2, -2, 0, 30000, 65535, 40000, 1.0f, false, 27499},
      {"16-bit zero backdrop, inverted", -2, -2, -2, -2, 0, 30000, 65535, 40000, 1.0f, true, 27499},
      {"16-bit, transparent backdrop", -2, -2, -2, -2, 0, 0, 65535, 40000, 1.0f, false, 65535},
      {"16-bit, transparent backdrop, inverted", -2, -2, -2, -2, 0, 0, 65535, 40000, 1.0f, true, 65535},
      // v = 10922.5 exactly.
      {"16-bit half", -2, -3, -3, -3, 0.25, 0.5, 0, 0.5, 1.0f, false, 10923, 10922},
      {"16-bit, v = 32767.5", -2, -1, -3, -3, 0, 0, 0.5, 1, 1.0f, false, 32768},
      {"float", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, false, 0.5},
      {"float, B limited", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, false, 1.0},
      {"float, opacity 0.5", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 0.5f, false, 0.375},
      {"float, ab 0.5", -3, -3, -3, -3, 0.25, 0.5, 0.5, 1, 1.0f, false, 0.5},
      {"float, cs 1", -3, -3, -3, -3, 0.5, 1, 1, 1, 1.0f, false, 1.0},
      {"float, cs 1, cb 0", -3, -3, -3, -3, 0, 1, 1, 1, 1.0f, false, 0.0},
      {"float, cs 1, cb 0, ab 0.5", -3, -3, -3, -3, 0, 0.5, 1, 1, 1.0f, false, 0.5},
      {"float, transparent backdrop", -3, -3, -3, -3, 0.9, 0, 0.5, 0.5, 1.0f, false, 0.5},
      {"float, invisible source", -3, -3, -3, -3, 0.1, 0.3, 0.5, 0, 1.0f, false, 0.1},
      {"float copy of 8-bit 128", -3, -1, -1, -1, 128, 0, 9, 0, 1.0f, false, 0.501960814},
      {"float copy of 8-bit 128, inverted", -3, -1, -1, -1, 128, 0, 9, 0, 1.0f, true, 0.501960754},
      {"float copy of 16-bit 32768, inverted", -3, -2, -1, -1, 32768, 0, 9, 0, 1.0f, true, 0.500007629},
      {"float copy of 16-bit 1", -3, -2, -1, -1, 1, 0, 9, 0, 1.0f, false, 1.52590219e-5},
      {"float copy of 16-bit 1, inverted", -3, -2, -1, -1, 1, 0, 9, 0, 1.0f, true, 1.52587891e-5},
      {"float copy of 0.1", -3, -3, -1, -1, 0.1, 0, 9, 0, 1.0f, false, 0.1},
      {"float copy of 0.1, inverted", -3, -3, -1, -1, 0.1, 0, 9, 0, 1.0f, true, 0.100000024},
      {"float copy of 1e-9, inverted", -3, -3, -1, -1, 1e-9, 0, 9, 0, 1.0f, true, 0.0},
  };
  // The two half rows list both roundings of a tie: 76.5 gives 77 or 76, and 10922.5 gives 10923
  // or 10922. The 32767.5 row lists one value because rounding up and rounding to even both reach
  // 32768.
  checkRows(Mode::ColorDodge, rows, std::size(rows));
}

}  // namespace
