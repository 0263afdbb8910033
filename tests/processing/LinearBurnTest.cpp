// The linear burn family: its worked values, then the sweeps against the
// independent model and the double reference.
#include <gtest/gtest.h>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

// Plain mode is backdrop + source - 1 held at 0, inverted mode is backdrop + source held at 1: two
// 16-bit samples of 40000 give 14465 or 65535. Partial alphas weight the three parts and divide by
// the union alpha, so the half alphas row is (48 + 48 + 32.5) / 0.752, which gives 171.
TEST(LinearBurn, WorkedValues) {
  // The float rows pin the edges. A lone 1.5 is cut to 1.0 in plain mode but kept when inverted,
  // and a lone -0.25 the other way round. Alphas 2 and 3 make a union of 2 + 3 - 6 = -1, which
  // still divides: inverted, 2 / -1 = -2. A NaN source colour at alpha 0 spreads through its
  // product, unless both alphas are 0 and the backdrop is copied.
  const Row rows[] = {
      {"200 + 100", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 45},
      {"128 + 128", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, false, 1},
      {"half alphas", -1, -1, -1, -1, 192, 128, 192, 128, 1.0f, false, 171},
      {"opacity 0.5", -1, -1, -1, -1, 200, 128, 180, 200, 0.5f, false, 173},
      {"opacity 0.5, inverted", -1, -1, -1, -1, 200, 128, 180, 200, 0.5f, true, 210},
      {"16-bit backdrop", -1, -2, -1, -1, 32768, 65535, 200, 255, 1.0f, false, 73},
      {"16-bit backdrop, inverted", -1, -2, -1, -1, 32768, 65535, 200, 255, 1.0f, true, 255},
      {"float operands", -1, -3, -3, -3, 0.75, 1.0, 0.5, 0.5, 1.0f, false, 128},
      {"float operands, inverted", -1, -3, -3, -3, 0.75, 1.0, 0.5, 0.5, 1.0f, true, 223},
      {"backdrop copied", -1, -1, -1, -1, 77, 0, 9, 0, 1.0f, true, 77},
      {"inverted black", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, true, 0},
      {"16-bit", -2, -2, -2, -2, 40000, 65535, 40000, 65535, 1.0f, false, 14465},
      {"16-bit, inverted", -2, -2, -2, -2, 40000, 65535, 40000, 65535, 1.0f, true, 65535},
      {"16-bit 50000", -2, -2, -2, -2, 50000, 65535, 50000, 65535, 1.0f, false, 34465},
      {"16-bit 50000 at opacity 0.5", -2, -2, -2, -2, 50000, 65535, 50000, 65535, 0.5f, false, 42232},
      {"16-bit 50000 at opacity 0.5, inverted", -2, -2, -2, -2, 50000, 65535, 50000, 65535, 0.5f, true, 57767},
      {"16-bit backdrop, 8-bit source", -2, -2, -1, -1, 30000, 65535, 128, 128, 1.0f, false, 14941},
      {"16-bit backdrop, 8-bit source, inverted", -2, -2, -1, -1, 30000, 65535, 128, 128, 1.0f, true, 46512},
      {"float into 16 bits", -2, -3, -3, -3, 0.75, 1, 0.75, 1, 1.0f, false, 32768},
      {"float into 16 bits, inverted", -2, -3, -3, -3, 0.75, 1, 0.75, 1, 1.0f, true, 65535},
      {"float backdrop 0.3 copied into 16 bits", -2, -3, -1, -1, 0.3, 0, 9, 0, 1.0f, false, 19661},
      {"float backdrop 0.3 copied into 16 bits, inverted", -2, -3, -1, -1, 0.3, 0, 9, 0, 1.0f, true, 19660},
      {"float", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, false, 0.25},
      {"float, inverted", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, true, 1.0},
      {"float 1.5 alone saturates", -3, -3, -3, -3, 1.5, 1, 0.7, 0, 1.0f, false, 1.0},
      {"float -0.25 alone", -3, -3, -3, -3, -0.25, 1, 0.7, 0, 1.0f, false, -0.25},
      {"float 1.5 alone, inverted", -3, -3, -3, -3, 1.5, 1, 0.7, 0, 1.0f, true, 1.5},
      {"float -0.25 alone, inverted", -3, -3, -3, -3, -0.25, 1, 0.7, 0, 1.0f, true, 0.0},
      {"negative union alpha", -3, -3, -3, -3, 1, 2, 0, 3, 1.0f, false, 4.0},
      {"negative union alpha, inverted", -3, -3, -3, -3, 1, 2, 0, 3, 1.0f, true, -2.0},
      {"NaN source colour", -3, -3, -3, -3, 0.5, 1, NAN, 0, 1.0f, false, NAN},
      {"NaN backdrop copied", -3, -3, -3, -3, NAN, 0, 0.5, 0, 1.0f, false, NAN},
      {"NaN source colour not read", -3, -3, -3, -3, 0.5, 0, NAN, 0, 1.0f, false, 0.5},
  };
  // The two copies of 0.3 differ by one, as rounding the complement in plain mode gives: 45874.5
  // goes to the even 45874, and 65535 - 45874 = 19661. Inverted, 19660.5 goes straight to 19660.
  checkRows(Mode::LinearBurn, rows, std::size(rows));
}

TEST(LinearBurn, Factory) {
  factoryChecks(Mode::LinearBurn);
}

// The second and third types, U8 against U16, break the rule. EXPECT_DEATH matches the child
// process's error output, so the call with 7 as its first type also fixes the order of the checks:
// the mismatch must be reported first.
TEST(LinearBurnDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  EXPECT_DEATH(Tavro::DataStorage::createLinearBurn(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createLinearBurn(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(LinearBurn, GoldenModel) {
  goldenSweeps(Mode::LinearBurn);
}

TEST(LinearBurn, Reference) {
  referenceSweep(Mode::LinearBurn);
}

}  // namespace
