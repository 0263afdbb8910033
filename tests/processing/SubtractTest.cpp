// The subtract family: its worked values on both paths, the half-way list
// of its kernels, then the sweeps against the independent model and the
// double reference.
#include <gtest/gtest.h>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

// Checks the subtract blend with hand-worked rows and half-way values, then its creation, then
// broad sweeps handed to the shared support code. The rows run through checkRows, and the half-way
// test calls onePixel once per path because the two round differently. The sweeps take only the
// mode, so their inputs and tolerances live in the support code.
TEST(Subtract, WorkedValues) {
  // Opacity 0.5: 200 - 50 = 150, and half-way from 200 to 150 is 175. An inverted row complements
  // both colours, subtracts and complements the result: 50 and 200 become 205 and 55, 150 remains,
  // and 105 comes out. With both alphas 0 the backdrop passes through, converted to the
  // destination type: float 0.5 gives 128, but inverted it ends at 255 - 128 = 127.
  const Row rows[] = {
      {"200 - 50", -1, -1, -1, -1, 200, 255, 50, 255, 1.0f, false, 150},
      {"50 - 200", -1, -1, -1, -1, 50, 255, 200, 255, 1.0f, false, 0},
      {"100 - 100", -1, -1, -1, -1, 100, 255, 100, 255, 1.0f, false, 0},
      {"opacity 0.5", -1, -1, -1, -1, 200, 255, 50, 255, 0.5f, false, 175},
      {"200 - 50, inverted", -1, -1, -1, -1, 200, 255, 50, 255, 1.0f, true, 255},
      {"50 - 200, inverted", -1, -1, -1, -1, 50, 255, 200, 255, 1.0f, true, 105},
      {"half alphas", -1, -1, -1, -1, 200, 128, 50, 128, 1.0f, false, 133},
      {"invisible source", -1, -1, -1, -1, 200, 255, 50, 0, 1.0f, false, 200},
      {"both alphas 0", -1, -1, -1, -1, 200, 0, 50, 0, 0.3f, false, 200},
      {"16-bit backdrop 32768 copied", -1, -2, -1, -1, 32768, 0, 9, 0, 1.0f, false, 127},
      {"16-bit backdrop 128 copied", -1, -2, -1, -1, 128, 0, 9, 0, 1.0f, false, 0},
      {"16-bit backdrop 128 copied, inverted", -1, -2, -1, -1, 128, 0, 9, 0, 1.0f, true, 1},
      {"float backdrop 0.5 copied", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, false, 128},
      {"float backdrop 0.5 copied, inverted", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, true, 127},
      // Out-of-range floats saturate on both paths.
      {"float backdrop 1.5 copied", -1, -3, -1, -1, 1.5, 0, 9, 0, 1.0f, false, 255},
      {"float backdrop 200 copied", -1, -3, -1, -1, 200.0, 0, 9, 0, 1.0f, false, 255},
      {"float backdrop -0.5 copied", -1, -3, -1, -1, -0.5, 0, 9, 0, 1.0f, false, 0},
      {"8-bit source into 16 bits", -2, -1, -1, -1, 9, 0, 100, 255, 1.0f, false, 25700},
      {"8-bit backdrop 100 copied into float", -3, -1, -1, -1, 100, 0, 9, 0, 1.0f, false, 0.3921569},
      {"8-bit backdrop 100 copied into float, inverted", -3, -1, -1, -1, 100, 0, 9, 0, 1.0f, true, 0.39215684},
      {"float", -3, -3, -3, -3, 0.75, 1, 0.25, 1, 1.0f, false, 0.5},
  };
  checkRows(Mode::Subtract, rows, std::size(rows));
}

// Full alphas, opacity 0.5, source 255: the result is half the backdrop.
// The kernels round the halves to even; the loops round them up.
TEST(Subtract, HalvesOfSmallBackdrops) {
  // Odd backdrops are the halves: cb 5 gives 2.5, so 2 here and 3 in the loops' list. The entry
  // for 13 is 7 although an exact 6.5 would go to the even 6, so this list cannot be rebuilt from
  // the rounding rule alone.
  const int kernel[16] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 7, 7, 8};
  const int loops[16] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
  for (int cb = 0; cb < 16; ++cb) {
    // The last argument picks the path: true for the kernels, false for the loops.
    EXPECT_EQ(onePixel(Mode::Subtract, -1, -1, -1, -1, cb, 255, 255, 255, 0.5f, false, true), std::uint32_t(kernel[cb]))
        << cb;
    EXPECT_EQ(onePixel(Mode::Subtract, -1, -1, -1, -1, cb, 255, 255, 255, 0.5f, false, false), std::uint32_t(loops[cb]))
        << cb;
  }
}

TEST(Subtract, Factory) {
  factoryChecks(Mode::Subtract);
}

TEST(SubtractDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  // EXPECT_DEATH runs the call in a child process and matches its error output, so the test itself
  // carries on.
  EXPECT_DEATH(Tavro::DataStorage::createSubtract(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createSubtract(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(Subtract, GoldenModel) {
  goldenSweeps(Mode::Subtract);
}

TEST(Subtract, PathsDifferOnlyWherePredicted) {
  // The count must pass 100, so a sweep that finds next to nothing to count cannot succeed.
  EXPECT_GT(pathsDifferOnlyWherePredicted(Mode::Subtract), 100);
}

TEST(Subtract, Reference) {
  referenceSweep(Mode::Subtract);
}

}  // namespace
