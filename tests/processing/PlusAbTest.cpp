// The a/b plus family: linear burn's rule with the offset -1/2.
#include <gtest/gtest.h>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

TEST(PlusAb, WorkedValues) {
  const Row rows[] = {
      {"200 + 100", -1, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, 173},
      {"128 + 128", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, false, 129},
      {"half alphas", -1, -1, -1, -1, 192, 128, 192, 128, 1.0f, false, 213},
      {"16-bit backdrop", -1, -2, -1, -1, 32768, 65535, 200, 255, 1.0f, false, 200},
      {"float operands", -1, -3, -3, -3, 0.75, 1.0, 0.5, 0.5, 1.0f, false, 191},
      {"inverted black", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, true, 0},
      {"16-bit", -2, -2, -2, -2, 32768, 65535, 32768, 65535, 1.0f, false, 32769},
      {"16-bit, inverted", -2, -2, -2, -2, 32768, 65535, 32768, 65535, 1.0f, true, 32768},
      {"16-bit black, inverted", -2, -2, -2, -2, 0, 65535, 0, 65535, 1.0f, true, 0},
      {"16-bit backdrop, 8-bit source", -2, -2, -1, -1, 30000, 65535, 128, 128, 1.0f, false, 30065},
      {"16-bit backdrop, 8-bit source, inverted", -2, -2, -1, -1, 30000, 65535, 128, 128, 1.0f, true, 30064},
      {"float into 16 bits", -2, -3, -3, -3, 0.75, 1, 0.75, 1, 1.0f, false, 65535},
      {"float into 16 bits, inverted", -2, -3, -3, -3, 0.75, 1, 0.75, 1, 1.0f, true, 65535},
      {"float", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, false, 0.75},
      {"float, inverted", -3, -3, -3, -3, 0.75, 1, 0.5, 1, 1.0f, true, 0.75},
  };
  checkRows(Mode::PlusAb, rows, std::size(rows));
}

TEST(PlusAb, Factory) {
  factoryChecks(Mode::PlusAb);
}

// EXPECT_DEATH runs the call in a child process and matches the text against its error output, so
// rewording the assertion breaks this test. The DeathTest suffix makes googletest run the suite
// ahead of the others.
TEST(PlusAbDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  // The first argument is the destination type; the second and third, backdrop colour and alpha,
  // are the mismatched pair.
  EXPECT_DEATH(Tavro::DataStorage::createPlusAb(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createPlusAb(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(PlusAb, GoldenModel) {
  goldenSweeps(Mode::PlusAb);
}

TEST(PlusAb, Reference) {
  referenceSweep(Mode::PlusAb);
}

}  // namespace
