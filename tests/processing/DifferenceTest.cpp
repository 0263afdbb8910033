// The difference family: its worked values on both paths, |cb - cs| for
// every 8-bit pair, then the sweeps against the independent model and the
// double reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "tests/processing/ArithmeticTestSupport.h"

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace ArithmeticTest;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Partial alphas mix the distance with the layers' own colours. For 200 at alpha 128 under an
// opaque 50, the distance 150 counts for 0.502 and the source's 50 for 0.498, which gives 100.
TEST(Difference, WorkedValues) {
  // Inverted rows act as if the colours were complemented on the way in and the result on the way
  // out: 200 and 50 become 55 and 205, their distance is 150, and 105 is stored. Copied backdrops
  // follow the same route, so 0.1 gives 26 plainly but 25 inverted: 0.9 * 255 = 229.5 rounds to
  // 230, and 255 - 230 = 25. Where two results are given, the loops' comes first and the kernels'
  // second.
  const Row rows[] = {
      {"200, 50", -1, -1, -1, -1, 200, 255, 50, 255, 1.0f, false, 150},
      {"50, 200", -1, -1, -1, -1, 50, 255, 200, 255, 1.0f, false, 150},
      {"200, 50, inverted", -1, -1, -1, -1, 200, 255, 50, 255, 1.0f, true, 105},
      {"255, 0", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, false, 255},
      {"255, 0, inverted", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, true, 0},
      {"equal", -1, -1, -1, -1, 100, 255, 100, 255, 1.0f, false, 0},
      {"equal, inverted", -1, -1, -1, -1, 100, 255, 100, 255, 1.0f, true, 255},
      {"source alone", -1, -1, -1, -1, 200, 0, 50, 255, 1.0f, false, 50},
      {"opacity 0.5, 0 and 255", -1, -1, -1, -1, 0, 255, 255, 255, 0.5f, false, 128},
      {"opacity 0.5, 200 and 50", -1, -1, -1, -1, 200, 255, 50, 255, 0.5f, false, 175},
      {"half backdrop alpha", -1, -1, -1, -1, 200, 128, 50, 255, 1.0f, false, 100},
      {"half source alpha", -1, -1, -1, -1, 200, 255, 50, 128, 1.0f, false, 175},
      {"half alphas", -1, -1, -1, -1, 0, 128, 255, 128, 1.0f, false, 170},
      // v * 255 is exactly 64.5.
      {"tie", -1, -1, -1, -1, 97, 128, 96, 128, 1.0f, false, 65, 64},
      {"tie, inverted", -1, -1, -1, -1, 97, 128, 96, 128, 1.0f, true, 149},
      {"16-bit backdrop 386 copied", -1, -2, -1, -1, 386, 0, 9, 0, 1.0f, false, 1},
      {"16-bit backdrop 65407 copied, inverted", -1, -2, -1, -1, 65407, 0, 9, 0, 1.0f, true, 255},
      {"float backdrop 0.1 copied", -1, -3, -1, -1, 0.1, 0, 9, 0, 1.0f, false, 26},
      {"float backdrop 0.1 copied, inverted", -1, -3, -1, -1, 0.1, 0, 9, 0, 1.0f, true, 25},
      {"16-bit 65535, 32768", -2, -2, -2, -2, 65535, 65535, 32768, 65535, 1.0f, false, 32767},
      {"16-bit opacity 0.5", -2, -2, -2, -2, 0, 65535, 65535, 65535, 0.5f, false, 32768},
      {"16-bit half alphas", -2, -2, -2, -2, 0, 32768, 65535, 32768, 1.0f, false, 43690},
      {"float into 16 bits", -2, -3, -3, -3, 0.3, 1, 0.1, 1, 1.0f, false, 13107},
      {"8-bit into 16 bits", -2, -1, -1, -1, 200, 255, 50, 255, 1.0f, false, 38550},
      {"8-bit into 16 bits, inverted", -2, -1, -1, -1, 200, 255, 50, 255, 1.0f, true, 26985},
      {"8-bit into 16 bits, tie", -2, -1, -1, -1, 0, 255, 1, 255, 0.5f, false, 129, 128},
      {"float", -3, -3, -3, -3, 0.2, 1, 0.9, 1, 1.0f, false, 0.70000005},
      {"float, inverted", -3, -3, -3, -3, 0.2, 1, 0.9, 1, 1.0f, true, 0.3},
      {"float at opacity 0.5", -3, -3, -3, -3, 0.25, 1, 0.75, 1, 0.5f, false, 0.375},
      {"float source alpha 2", -3, -3, -3, -3, 0.2, 0.5, 0.9, 2.0, 1.0f, false, 1.0},
      {"float source alpha 2, inverted", -3, -3, -3, -3, 0.2, 0.5, 0.9, 2.0, 1.0f, true, 0.73333335},
      {"float backdrop alpha -0.5", -3, -3, -3, -3, 0.2, -0.5, 0.9, 0.5, 1.0f, true, 0.79999995},
      {"float below 0", -3, -3, -3, -3, -1.0, 1, 0.0, 0.25, 1.0f, false, -0.5},
      // as' P is NaN: the loops' minimum is that NaN, the kernels' is ab S.
      {"minus infinity", -3, -3, -3, -3, -kInf, 0.5, 0.5, 0.0, 1.0f, false, NAN, -kInf},
      {"NaN source colour", -3, -3, -3, -3, 0.5, 1, NAN, 1, 1.0f, false, NAN, 1.0},
  };
  checkRows(Mode::Difference, rows, std::size(rows));
}

TEST(Difference, EveryOpaque8BitPairIsTheDistance) {
  // The 65536 pairs go through in 16 parts of 4096. That width is a multiple of 16, so the whole
  // run qualifies for the kernels.
  Inputs5 in(-1, -1, -1, 65536 / 16);
  for (int part = 0; part < 16; ++part) {
    for (int i = 0; i < 4096; ++i) {
      // The high byte of the pair number is the backdrop and the low byte the source. Part 3, i =
      // 100 is pair 12388, which is 48 and 100, at distance 52.
      const int pair = part * 4096 + i;
      in.x1.set(i, std::uint32_t(pair / 256));
      in.x2.set(i, std::uint32_t(pair % 256));
      in.a1.set(i, 255);
      in.a2.set(i, 255);
    }
    // Both paths get the same inputs but a fresh operation and destination, so the second run
    // cannot pass on what the first one left behind.
    for (bool whole : {false, true}) {
      auto op = create(Mode::Difference, -1, -1, -1, -1);
      Samples dst(-1, 4096);
      if (whole)
        runWhole(Mode::Difference, *op, dst, in, 4096);
      else
        runScalar(Mode::Difference, *op, dst, in, 4096);
      // The expected value is worked out from the inputs as they stand after the run, so the
      // operation must leave them unchanged.
      for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(dst.get(i), std::uint32_t(std::abs(int(in.x1.get(i)) - int(in.x2.get(i)))))
            << in.x1.get(i) << ' ' << in.x2.get(i) << (whole ? " (kernel path)" : " (loops)");
    }
  }
}

TEST(Difference, Factory) {
  factoryChecks(Mode::Difference);
}

// A backdrop's colour and alpha must share one type, which is why a row of the worked values gives
// a single type for both. Breaking this ends the process with a message instead of returning an
// empty result, so the calls run as death tests.
TEST(DifferenceDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  EXPECT_DEATH(Tavro::DataStorage::createDifference(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createDifference(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(Difference, GoldenModel) {
  goldenSweeps(Mode::Difference);
}

TEST(Difference, PathsDifferOnlyWherePredicted) {
  // The paths may part on exact halves, such as 64.5 stored as 65 or 64, and on NaN. The returned
  // number must exceed 100, so a sweep that reports only a few cases fails as well.
  EXPECT_GT(pathsDifferOnlyWherePredicted(Mode::Difference), 100);
}

TEST(Difference, Reference) {
  referenceSweep(Mode::Difference);
}

}  // namespace
