// The plus (Linear Dodge) family: its worked values on both paths, then the
// sweeps against the independent model and the double reference.
#include <gtest/gtest.h>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

// The blended colour is cb + cs limited to 1, then weighted by the alphas. At opacity 0.5, 100 +
// 100 gives half of 100 plus half of 200, which is 150.
TEST(Plus, WorkedValues) {
  // The inverted rows add the complements and limit that sum, so they are a different blend and
  // not a rounding variant. For 100 + 100 the complements 155 + 155 saturate and the result is 0;
  // for 200 + 100 they make 55 + 155 = 210, and 255 - 210 = 45.
  const Row rows[] = {
      {"100 + 100", -1, -1, -1, -1, 100, 255, 100, 255, 1.0f, false, 200},
      {"200 + 100 saturates", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 255},
      {"100 + 100, inverted", -1, -1, -1, -1, 100, 255, 100, 255, 1.0f, true, 0},
      {"200 + 100, inverted", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, true, 45},
      {"opacity 0.5", -1, -1, -1, -1, 100, 255, 100, 255, 0.5f, false, 150},
      {"half alphas", -1, -1, -1, -1, 50, 128, 60, 128, 1.0f, false, 73},
      {"half alphas 10 + 20", -1, -1, -1, -1, 10, 128, 20, 128, 1.0f, false, 20},
      {"half alphas 10 + 20, inverted", -1, -1, -1, -1, 10, 128, 20, 128, 1.0f, true, 10},
      {"3 + 4", -1, -1, -1, -1, 3, 255, 4, 255, 1.0f, false, 7},
      {"3 + 4 at opacity 0.5", -1, -1, -1, -1, 3, 255, 4, 255, 0.5f, false, 5},
      {"opacity 0", -1, -1, -1, -1, 100, 128, 200, 255, 0.0f, false, 100},
      {"source over a transparent backdrop", -1, -1, -1, -1, 9, 0, 77, 255, 1.0f, false, 77},
      {"16-bit backdrop 129 copied", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, false, 0},
      {"16-bit backdrop 129 copied, inverted", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, true, 1},
      // 0.3 * 255 is 76.5 in single precision (0.7 * 255 178.5).
      {"float backdrop 0.3 copied", -1, -3, -1, -1, 0.3, 0, 9, 0, 1.0f, false, 77, 76},
      {"float backdrop 0.3 copied, inverted", -1, -3, -1, -1, 0.3, 0, 9, 0, 1.0f, true, 76, 77},
      // Out-of-range floats saturate on both paths.
      {"float backdrop -0.1 copied", -1, -3, -1, -1, -0.1, 0, 9, 0, 1.0f, false, 0},
      {"float backdrop 1.5 copied", -1, -3, -1, -1, 1.5, 0, 9, 0, 1.0f, false, 255},
      {"-0.5 + 0.25 into 8 bits", -1, -3, -3, -3, -0.5, 1, 0.25, 1, 1.0f, false, 0},
      {"16-bit", -2, -2, -2, -2, 10000, 65535, 10000, 65535, 1.0f, false, 20000},
      {"16-bit, inverted", -2, -2, -2, -2, 10000, 65535, 10000, 65535, 1.0f, true, 0},
      {"16-bit saturates", -2, -2, -2, -2, 40000, 65535, 30000, 65535, 1.0f, false, 65535},
      {"16-bit saturates, inverted", -2, -2, -2, -2, 40000, 65535, 30000, 65535, 1.0f, true, 4465},
      {"16-bit, half source alpha", -2, -2, -2, -2, 10000, 65535, 20000, 32768, 1.0f, false, 20000},
      {"8-bit backdrop 200 copied into 16 bits", -2, -1, -1, -1, 200, 0, 9, 0, 1.0f, false, 51400},
      {"8-bit backdrop 200 copied into 16 bits, inverted", -2, -1, -1, -1, 200, 0, 9, 0, 1.0f, true, 51400},
      {"float operands into 16 bits", -2, -3, -3, -3, 0.2, 1, 0.3, 0.5, 1.0f, false, 22937},
      {"float operands into 16 bits, inverted", -2, -3, -3, -3, 0.2, 1, 0.3, 0.5, 1.0f, true, 6553},
      {"float", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, false, 0.75},
      {"float, inverted", -3, -3, -3, -3, 0.25, 1, 0.5, 1, 1.0f, true, 0.0},
      {"float saturates", -3, -3, -3, -3, 0.6, 1, 0.7, 1, 1.0f, false, 1.0},
      {"float at opacity 0.5", -3, -3, -3, -3, 0.2, 1, 0.3, 1, 0.5f, false, 0.35},
      {"float half alphas", -3, -3, -3, -3, 0.25, 0.5, 0.25, 0.5, 1.0f, false, 0.33333334},
      {"8-bit backdrop 128 copied into float", -3, -1, -1, -1, 128, 0, 9, 0, 1.0f, false, 0.50196081},
      {"8-bit backdrop 128 copied into float, inverted", -3, -1, -1, -1, 128, 0, 9, 0, 1.0f, true, 0.50196075},
      // The loops limit a negative sum at 0, the kernels do not.
      {"negative float sum", -3, -3, -3, -3, -1.0, 1, 0.0, 0.5, 1.0f, false, -0.5, -1.0},
      {"negative float sum, full alphas", -3, -3, -3, -3, -0.8, 1, -0.5, 1, 1.0f, false, 0.0, -1.3},
  };
  // The copied 16-bit 129 shows the integer narrowing: (129 + 127) / 257 is 0, while the inverted
  // path narrows 65406 to 254 and returns 1. In the negative rows the first expected value is the
  // loops': -1 under a source of 0 with alpha 0.5 gives 0.5 * -1 + 0.5 * 0 = -0.5, against -1 from
  // the kernels, whose blended colour stays at -1.
  checkRows(Mode::Plus, rows, std::size(rows));
}

TEST(Plus, Factory) {
  factoryChecks(Mode::Plus);
}

// Backdrop colour and alpha must share one element type, and a mismatch ends the process instead
// of returning an empty operation. Source colour and alpha are not the pair tested here.
TEST(PlusDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  // The expected text is searched for as a pattern within the error output, so it need not be the
  // whole message.
  EXPECT_DEATH(Tavro::DataStorage::createPlus(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createPlus(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(Plus, GoldenModel) {
  goldenSweeps(Mode::Plus);
}

TEST(Plus, PathsDifferOnlyWherePredicted) {
  // The lower bound matters as much as the comparison: a sweep that returned zero, having met no
  // differing samples, would otherwise pass without showing anything.
  EXPECT_GT(pathsDifferOnlyWherePredicted(Mode::Plus), 100);
}

TEST(Plus, Reference) {
  referenceSweep(Mode::Plus);
}

}  // namespace
