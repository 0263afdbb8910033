// The Linear Light family's worked values.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// Each of the 16 batches holds 16 backdrop values against 256 source values: i / 256 picks the
// backdrop within the batch and i % 256 the source, so 16 x 4096 elements cover the 65536 pairs
// once. The element path and the whole-run path get the same inputs and must both hit the exact
// sum, with no tolerance.
TEST(LinearLight, EveryOpaque8BitPairIsTheClampedSum) {
  auto op = family(Mode::LinearLight).create(-1, -1, -1, -1, -1);
  for (int cb0 = 0; cb0 < 256; cb0 += 16) {
    Inputs in(-1, -1, -1);
    for (int i = 0; i < 4096; ++i) {
      in.x1.set(i, std::uint32_t(cb0 + i / 256));
      in.x2.set(i, std::uint32_t(i % 256));
      in.a1.set(i, 255);
      in.a2.set(i, 255);
    }
    Samples scalar(-1), whole(-1);
    runScalar(*op, scalar, in, 4096);
    runWhole(*op, whole, in, 4096);
    for (int i = 0; i < 4096; ++i) {
      const int cb = cb0 + i / 256, cs = i % 256;
      // The raw sum runs from -255 (0, 0) to 510 (255, 255), so it is formed and clamped as a
      // signed int before the cast. Cast first, a negative sum would wrap to a huge value and
      // clamp to 255 instead of 0.
      const std::uint32_t want = std::uint32_t(std::clamp(cb + 2 * cs - 255, 0, 255));
      ASSERT_EQ(scalar.get(i), want) << cb << ' ' << cs;
      ASSERT_EQ(whole.get(i), want) << cb << ' ' << cs;
    }
  }
}

TEST(LinearLight, WorkedValues) {
  // After the four sample types come backdrop colour and alpha, source colour and alpha, opacity,
  // the inverted flag and the expected result. With source alpha 128, the pair (128, 64) blends to
  // 1 and 128 + (1 - 128) x 128 / 255 = 64.25 gives 64.
  const Row rows[] = {
      {"128, 64", -1, -1, -1, -1, 128, 255, 64, 255, 1.0f, false, 1},
      {"128, 128", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, false, 129},
      {"200, 30", -1, -1, -1, -1, 200, 255, 30, 255, 1.0f, false, 5},
      {"191, 96", -1, -1, -1, -1, 191, 255, 96, 255, 1.0f, false, 128},
      {"0, 255", -1, -1, -1, -1, 0, 255, 255, 255, 1.0f, false, 255},
      {"255, 0", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, false, 0},
      {"16-bit t = K16", -2, -2, -2, -2, 32768, 65535, 16384, 65535, 1.0f, false, 1},
      {"16-bit at opacity 0.5", -2, -2, -2, -2, 40000, 65535, 50000, 65535, 0.5f, false, 52768},
      {"float half alphas", -3, -3, -3, -3, 0.3f, 0.5, 0.6f, 0.5, 1.0f, false, 0.4666667f},
      {"8-bit backdrop 0, float 0.5", -3, -1, -3, -1, 0, 255, 0.5, 255, 1.0f, false, 0.0},
      {"8-bit backdrop 255, float 0.25", -3, -1, -3, -1, 255, 255, 0.25, 255, 1.0f, false, 0.5},
      {"8-bit backdrop copy", -3, -1, -3, -1, 100, 0, 0.25, 0, 1.0f, false, 100 * 0.003921569f},
      {"source alpha 128", -1, -1, -1, -1, 128, 255, 64, 128, 1.0f, false, 64},
      {"opacity 0.5", -1, -1, -1, -1, 100, 255, 200, 255, 0.5f, false, 173},
      {"clear backdrop", -1, -1, -1, -1, 100, 0, 200, 255, 1.0f, false, 200},
      {"both clear", -1, -1, -1, -1, 100, 0, 200, 0, 1.0f, false, 100},
      {"inverted full scale", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, true, 0},
  };
  checkRows(Mode::LinearLight, rows, std::size(rows));
}

}  // namespace
