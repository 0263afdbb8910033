// The divide family: its worked values on both paths, then the sweeps
// against the independent model and the double reference.
#include <gtest/gtest.h>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

// The quotient replaces the colour only where both layers cover. For 100 over 200 with source
// alpha 128, 127.5 counts for 0.502 and the backdrop's 100 for 0.498, which gives 114. A quotient
// above 1 is held at 1, and a source of 0 gives 1 even over a backdrop of 0.
TEST(Divide, WorkedValues8Bit) {
  // Inversion complements both colours before dividing and the result after: 155 and 55 become 100
  // and 200, the quotient is stored as 128, and the row expects 255 - 128 = 127.
  const Row rows[] = {
      {"100 / 200", -1, -1, -1, -1, 100, 255, 200, 255, 1.0f, false, 128},
      {"1 / 3", -1, -1, -1, -1, 1, 255, 3, 255, 1.0f, false, 85},
      {"50 / 200", -1, -1, -1, -1, 50, 255, 200, 255, 1.0f, false, 64},
      {"3 / 10: 76.5", -1, -1, -1, -1, 3, 255, 10, 255, 1.0f, false, 77, 76},
      {"200 / 100 saturates", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 255},
      {"0 / 0", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, false, 255},
      {"half source alpha", -1, -1, -1, -1, 100, 255, 200, 128, 1.0f, false, 114},
      {"opacity 0.5", -1, -1, -1, -1, 100, 255, 200, 255, 0.5f, false, 114},
      {"partial alphas", -1, -1, -1, -1, 10, 200, 20, 100, 1.0f, false, 53},
      {"both alphas 0", -1, -1, -1, -1, 100, 0, 200, 0, 1.0f, false, 100},
      {"invisible source", -1, -1, -1, -1, 100, 128, 200, 0, 1.0f, false, 100},
      {"transparent backdrop", -1, -1, -1, -1, 100, 0, 200, 128, 1.0f, false, 200},
      {"155 / 55, inverted", -1, -1, -1, -1, 155, 255, 55, 255, 1.0f, true, 127},
  };
  checkRows(Mode::Divide, rows, std::size(rows));
}

TEST(Divide, WorkedValuesOtherTypes) {
  // These rows pin down where rounding happens. The quotient is formed from unrounded samples:
  // 25700 / 65535 over 200 / 255 is just under a half, so 127 is stored and not 128. A copied
  // 16-bit 25829 gives 100, but inverted it is 39706, which narrows to 154 and comes back as 101.
  // In the inverted half, 3 / 10 gives 77 or 76 before the final complement, hence 178 and 179.
  const Row rows[] = {
      {"16-bit 1000 / 3000", -2, -2, -2, -2, 1000, 65535, 3000, 65535, 1.0f, false, 21845},
      {"16-bit 10000 / 20000", -2, -2, -2, -2, 10000, 65535, 20000, 65535, 1.0f, false, 32768},
      {"16-bit half source alpha", -2, -2, -2, -2, 10000, 65535, 20000, 32768, 1.0f, false, 21384},
      {"16-bit 6 / 36: a half", -2, -2, -2, -2, 6, 65535, 36, 65535, 1.0f, false, 10923, 10922},
      {"252 / 245, inverted: a half", -1, -1, -1, -1, 252, 255, 245, 255, 1.0f, true, 178, 179},
      {"55 / 155, inverted", -1, -1, -1, -1, 55, 255, 155, 255, 1.0f, true, 0},
      {"cs 0 gives 1", -2, -2, -1, -1, 0, 40000, 0, 100, 1.0f, false, 20554},
      {"B = 0.49999997", -1, -2, -1, -3, 25700, 65535, 200, 1.0, 1.0f, false, 127},
      {"float", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, false, 0.5},
      {"float, inverted", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, true, 0.0},
      {"16-bit backdrop 25829 copied", -1, -2, -1, -1, 25829, 0, 9, 0, 1.0f, false, 100},
      {"16-bit backdrop 25829 copied, inverted", -1, -2, -1, -1, 25829, 0, 9, 0, 1.0f, true, 101},
      {"float backdrop 0.1 copied, inverted", -3, -3, -1, -1, 0.1, 0, 9, 0, 1.0f, true, 0.100000024},
      {"8-bit 0xAB copied into 16 bits", -2, -1, -1, -1, 0xAB, 0, 9, 0, 1.0f, true, 0xABAB},
      // Out-of-range floats saturate on both paths.
      {"float backdrop 2.0 copied", -1, -3, -1, -1, 2.0, 0, 9, 0, 1.0f, false, 255},
      {"float backdrop -1.0 copied", -1, -3, -1, -1, -1.0, 0, 9, 0, 1.0f, false, 0},
      {"float backdrop 300 copied", -1, -3, -1, -1, 300.0, 0, 9, 0, 1.0f, false, 255},
      // A NaN colour: the loops divide, the kernels take B = 1.
      {"NaN source colour", -1, -1, -3, -1, 100, 255, NAN, 255, 1.0f, false, 0, 255},
      {"NaN source colour, inverted", -1, -1, -3, -1, 100, 255, NAN, 255, 1.0f, true, 255, 0},
      {"NaN source alpha into float", -3, -3, -3, -3, 0.5, 1, 0.5, NAN, 1.0f, false, NAN, 1.0},
  };
  checkRows(Mode::Divide, rows, std::size(rows));
}

TEST(Divide, Factory) {
  factoryChecks(Mode::Divide);
}

// The 16-bit third type is the odd one out among 8-bit ones. The factory stops the process on it,
// so a caller cannot handle this case by testing the returned pointer.
TEST(DivideDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  EXPECT_DEATH(Tavro::DataStorage::createDivide(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createDivide(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(Divide, GoldenModel) {
  goldenSweeps(Mode::Divide);
}

TEST(Divide, PathsDifferOnlyWherePredicted) {
  // Differences between the paths are expected for halves, as in 3 / 10 with 77 against 76, and
  // for NaN colours, where only the kernels fall back to a quotient of 1. A low returned number
  // fails the test too.
  EXPECT_GT(pathsDifferOnlyWherePredicted(Mode::Divide), 100);
}

TEST(Divide, Reference) {
  referenceSweep(Mode::Divide);
}

}  // namespace
