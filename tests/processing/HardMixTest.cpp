// The Hard Mix family's worked values.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// On the 16-bit line x1 + x2 = 65535 only the single-precision test tells
// which pairs give 1: 13,749 of the 65,535 with x2 >= 1 give 0.
TEST(HardMix, SixteenBitLineOfComplements) {
  // Operands are 16-bit and the destination 8-bit. With full alphas and no reduced opacity the
  // blend result stands alone, so each output is either 0 or 255 and can be counted.
  auto op = family(Mode::HardMix).create(-1, -2, -2, -2, -2);
  int zeros = 0, pairs = 0;
  for (int start = 1; start <= 65535; start += 4096) {
    // Blocks start at 1, 4097 and so on up to 61441, where only 4095 values remain. Fifteen full
    // blocks and that one make the 65535 pairs.
    const int n = std::min(4096, 65536 - start);
    Inputs in(-2, -2, -2);
    for (int i = 0; i < 4096; ++i) {
      // A run covers 4096 elements, so the spare one in the last block is padded with the valid
      // pair 0 and 65535; the counting loop stops at n and leaves it out.
      const int x2 = i < n ? start + i : 65535;
      in.x1.set(i, std::uint32_t(65535 - x2));
      in.x2.set(i, std::uint32_t(x2));
      in.a1.set(i, 65535);
      in.a2.set(i, 65535);
    }
    Samples dst(-1);
    runWhole(*op, dst, in, 4096);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t v = dst.get(i);
      ASSERT_TRUE(v == 0 || v == 255) << v;
      zeros += v == 0;
      ++pairs;
    }
  }
  EXPECT_EQ(pairs, 65535);
  // This count pins the precision of the test as well as its threshold: arithmetic that rounds
  // differently moves pairs across the line and changes the total.
  EXPECT_EQ(zeros, 13749);
  // Single pairs from the same line, so a wrong total can be traced to values. The neighbours 128
  // and 129 fall on different sides, and swapping 128 with 65407 still gives 0.
  for (auto [x1, x2, want] : {std::tuple{128, 65407, 0u}, std::tuple{640, 64895, 0u}, std::tuple{65407, 128, 0u},
                              std::tuple{0, 65535, 255u}, std::tuple{129, 65406, 255u}, std::tuple{32767, 32768, 255u}})
    EXPECT_EQ(onePixel(Mode::HardMix, -1, -2, -2, -2, x1, 65535, x2, 65535, 1.0f, false, false), want) << x1;
}

TEST(HardMix, WorkedValues) {
  // Let B be the blend result, 0 or 1. At opacity 0.5 over full alphas, 100 and 200 have B = 1 and
  // give (100 + 255) / 2 = 177.5, stored as 178, while 100 and 100 have B = 0 and give 50. With
  // both alphas 0.5, the float pair 0.6 and 0.5 gives (0.25 * 1.1 + 0.25) / 0.75 = 0.7. The pairs
  // 0.9, 0.1 and 0.35, 0.65 both add up to 1 on paper but land on different sides, so their float
  // literals matter.
  const Row rows[] = {
      {"255, 0", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, false, 0},
      {"0, 255", -1, -1, -1, -1, 0, 255, 255, 255, 1.0f, false, 255},
      {"128, 127", -1, -1, -1, -1, 128, 255, 127, 255, 1.0f, false, 255},
      {"127, 127", -1, -1, -1, -1, 127, 255, 127, 255, 1.0f, false, 0},
      {"255, 1", -1, -1, -1, -1, 255, 255, 1, 255, 1.0f, false, 255},
      {"alphas 128: 100, 200", -1, -1, -1, -1, 100, 128, 200, 128, 1.0f, false, 185},
      {"alphas 128: 100, 100", -1, -1, -1, -1, 100, 128, 100, 128, 1.0f, false, 66},
      {"alphas 128: 0, 255", -1, -1, -1, -1, 0, 128, 255, 128, 1.0f, false, 170},
      {"alphas 128: 255, 255", -1, -1, -1, -1, 255, 128, 255, 128, 1.0f, false, 255},
      {"opacity 0.5: 100, 200", -1, -1, -1, -1, 100, 255, 200, 255, 0.5f, false, 178},
      {"opacity 0.5: 100, 100", -1, -1, -1, -1, 100, 255, 100, 255, 0.5f, false, 50},
      {"opacity 0.5: 0, 255", -1, -1, -1, -1, 0, 255, 255, 255, 0.5f, false, 128},
      {"clear backdrop", -1, -1, -1, -1, 100, 0, 200, 255, 1.0f, false, 200},
      {"both clear", -1, -1, -1, -1, 100, 0, 200, 0, 1.0f, false, 100},
      {"float 0.9, 0.1", -1, -3, -3, -3, 0.9f, 1, 0.1f, 1, 1.0f, false, 0},
      {"float 0.35, 0.65", -1, -3, -3, -3, 0.35f, 1, 0.65f, 1, 1.0f, false, 255},
      {"float 2, -0.5", -1, -3, -3, -3, 2.0, 1, -0.5, 1, 1.0f, false, 255},
      {"float 1, -0", -1, -3, -3, -3, 1.0, 1, -0.0, 1, 1.0f, false, 0},
      {"float half alphas 0.9, 0.1", -1, -3, -3, -3, 0.9f, 0.5, 0.1f, 0.5, 1.0f, false, 85},
      {"float half alphas 0.9, 0.2", -1, -3, -3, -3, 0.9f, 0.5, 0.2f, 0.5, 1.0f, false, 179},
      {"16-bit opacity 0.5, B 1", -2, -2, -2, -2, 40000, 65535, 40000, 65535, 0.5f, false, 52768},
      {"16-bit opacity 0.5, B 0", -2, -2, -2, -2, 20000, 65535, 20000, 65535, 0.5f, false, 10000},
      {"float destination", -3, -3, -3, -3, 0.6f, 0.5, 0.5, 0.5, 1.0f, false, 0.7f},
      {"float destination, 8-bit, B 0", -3, -1, -1, -1, 255, 255, 0, 255, 0.5f, false, 0.5},
      {"float destination, 8-bit, B 1", -3, -1, -1, -1, 0, 255, 255, 255, 0.5f, false, 0.5},
  };
  checkRows(Mode::HardMix, rows, std::size(rows));
}

}  // namespace
