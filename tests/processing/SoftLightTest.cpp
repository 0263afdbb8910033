// The Soft Light family's worked values, on both paths.
#include <gtest/gtest.h>

#include "tests/processing/CombinerTestSupport.h"

using namespace CombinerTest;

namespace {

// Pins the Soft Light blend to worked numbers, first as table rows run through checkRows, then as
// single elements at the edges of its branches. A row gives the storage types of the destination,
// the backdrop pair, the source colour and the source alpha (-1 for 8 bits, -2 for 16, -3 for
// float), then the values, opacity, the inverted flag and the expected result. Where the two paths
// part, a further number holds the kernels' result. The threshold test rebuilds the branch
// formulas in single precision and compares exactly.
TEST(SoftLight, WorkedValues) {
  // Row "branch c": 0.5 + (2 * 0.75 - 1) * (sqrt(0.5) - 0.5) = 0.6036. Opacity scales the source
  // alpha, so 0.5 over an opaque backdrop goes half-way, to 0.5518. With backdrop alpha and
  // effective source alpha both 0.5, backdrop, source and blended colour weigh a third each: (0.5
  // + 0.75 + 0.6036) / 3 = 0.6179. Inverted rows complement both colours, blend, and complement
  // the result: 0.5 and 0.75 become 0.5 and 0.25, branch a gives 0.375, and 0.625 comes out.
  const Row rows[] = {
      {"branch c", -3, -3, -3, -3, 0.5, 1, 0.75, 1, 1.0f, false, 0.603553414},
      {"branch c into 8 bits", -1, -3, -3, -3, 0.5, 1, 0.75, 1, 1.0f, false, 154},
      {"branch c into 16 bits", -2, -3, -3, -3, 0.5, 1, 0.75, 1, 1.0f, false, 39554},
      {"branch c, half alphas", -3, -3, -3, -3, 0.5, 0.5, 0.75, 1, 0.5f, false, 0.617851138},
      {"branch c, half alphas, 8 bits", -1, -3, -3, -3, 0.5, 0.5, 0.75, 1, 0.5f, false, 158},
      {"branch c, half alphas, 16 bits", -2, -3, -3, -3, 0.5, 0.5, 0.75, 1, 0.5f, false, 40491},
      {"branch c, opacity 0.5", -3, -3, -3, -3, 0.5, 1, 0.75, 1, 0.5f, false, 0.551776707},
      {"branch b", -3, -3, -3, -3, 0.125, 1, 0.75, 1, 1.0f, false, 0.234375},
      {"branch b into 8 bits", -1, -3, -3, -3, 0.125, 1, 0.75, 1, 1.0f, false, 60},
      {"branch b into 16 bits", -2, -3, -3, -3, 0.125, 1, 0.75, 1, 1.0f, false, 15360},
      {"branch b, 0.1", -3, -3, -3, -3, 0.1f, 1, 0.75, 1, 1.0f, false, 0.198000014},
      {"branch b, 0.2", -3, -3, -3, -3, 0.2f, 1, 0.75, 1, 1.0f, false, 0.324000031},
      {"branch a", -3, -3, -3, -3, 0.5, 1, 0.25, 1, 1.0f, false, 0.375},
      {"branch a into 8 bits", -1, -3, -3, -3, 0.5, 1, 0.25, 1, 1.0f, false, 96},
      {"cs 1", -3, -3, -3, -3, 0.5, 1, 1.0, 1, 1.0f, false, 0.707106769},
      {"cb 0.25 on the b threshold", -3, -3, -3, -3, 0.25, 1, 0.75, 1, 1.0f, false, 0.375},
      {"white saturates", -3, -3, -3, -3, 1, 1, 1, 1, 1.0f, false, 1.0},
      {"source over clear backdrop", -3, -3, -3, -3, 0.3, 0, 0.75, 0.5, 1.0f, false, 0.75},
      {"cs 1.5", -3, -3, -3, -3, 0.5, 1, 1.5, 1, 1.0f, false, 0.914213538},
      {"cs -1", -3, -3, -3, -3, 0.5, 1, -1.0, 1, 1.0f, false, -0.25},
      {"cb -0.5", -3, -3, -3, -3, -0.5, 1, 0.75, 1, 1.0f, false, -3.75},
      {"ab 2", -3, -3, -3, -3, 0.3f, 2.0, 0.6f, 1, 1.0f, false, 0.0990890265},
      {"as 2", -3, -3, -3, -3, 0.3f, 1, 0.6f, 2.0, 1.0f, false, 0.399089038},
      // ab = 0 with a negative backdrop: the kernels take branch c (NaN).
      {"cb -0.5 under ab 0", -3, -3, -3, -3, -0.5, 0, 0.75, 1, 1.0f, false, 0.75, 1.0},
      {"cb -0.25 under ab 0", -3, -3, -3, -3, -0.25, 0, 0.5, 1, 1.0f, false, 0.5, 1.0},
      {"cb -0.25 under ab 0, cs 0.4", -3, -3, -3, -3, -0.25, 0, 0.4f, 1, 1.0f, false, 0.4f},
      {"8-bit branch a", -1, -1, -1, -1, 128, 255, 64, 255, 1.0f, false, 96},
      {"8-bit branch a, inverted", -1, -1, -1, -1, 128, 255, 64, 255, 1.0f, true, 102},
      {"8-bit branch a, opacity 0.5", -1, -1, -1, -1, 128, 255, 64, 255, 0.5f, false, 112},
      {"8-bit branch c", -1, -1, -1, -1, 128, 255, 192, 255, 1.0f, false, 155},
      {"8-bit branch b", -1, -1, -1, -1, 30, 255, 230, 255, 1.0f, false, 74},
      {"8-bit partial alphas", -1, -1, -1, -1, 40, 128, 200, 100, 1.0f, false, 95},
      {"8-bit white", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, false, 255},
      {"8-bit white, inverted", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, true, 255},
      {"8-bit passthrough", -1, -1, -1, -1, 77, 0, 9, 0, 0.3f, false, 77},
      {"8-bit source over clear", -1, -1, -1, -1, 3, 0, 200, 128, 0.5f, false, 200},
      {"16-bit", -2, -2, -2, -2, 32768, 65535, 16384, 65535, 1.0f, false, 24576},
      {"float, inverted", -3, -3, -3, -3, 0.5, 1, 0.75, 1, 1.0f, true, 0.625},
      // Exact halves: the loops round up, the kernels to even.
      {"8-bit 182.5", -1, -1, -1, -1, 204, 210, 109, 253, 1.0f, false, 183, 182},
      {"16-bit half from 8-bit", -2, -1, -1, -1, 105, 137, 161, 225, 1.0f, false, 35185, 35184},
      {"float 0.3 under 0.6, transparent source", -1, -3, -1, -1, 0.3f, 0.6f, 9, 0, 1.0f, false, 77, 76},
      {"16 into 8 through the arithmetic", -1, -2, -1, -1, 129, 65535, 9, 0, 1.0f, false, 1},
      // A NaN source: the kernels saturate.
      {"NaN source", -1, -1, -3, -1, 100, 255, NAN, 255, 1.0f, false, 0, 255},
      {"NaN source, inverted", -1, -1, -3, -1, 100, 255, NAN, 255, 1.0f, true, 255, 0},
  };
  checkRows(Mode::SoftLight, rows, std::size(rows));
}

TEST(SoftLight, BranchesSplitAtTheirIntegerThresholds) {
  // 8-bit: cs 127 is branch a, 128 not; cb 63 passes test b, 64 fails it.
  // Each branch gives its own value: compare with the neighbours' formula.
  auto term = [](int cb, int cs) {
    // A float destination keeps the unrounded result, which comes back as bits, hence bitsToFloat
    // below. Opaque alphas and full opacity leave the bare branch value.
    return onePixel(Mode::SoftLight, -3, -1, -1, -1, cb, 255, cs, 255, 1.0f, false, false);
  };
  const float k8 = CombinerGolden::k8();
  const float b63 = 63 * k8, b64 = 64 * k8;
  // At cs = 127 (branch a) T = cb + (2cs - 1) cb (1 - cb) in the factored form.
  const float s127 = 127 * k8, s200 = 200 * k8;
  auto ratioA = [](float cb, float cs) {
    // Multiplying by 1.0f changes no bits, but the grouping of the other operations matters: a
    // regrouped formula could miss EXPECT_EQ by the last bit.
    const float S = cs * 1.0f, P = cb * 1.0f;
    const float m = ((S + S) - 1.0f) * 1.0f;
    const float T = (1.0f * P) + (m * cb) * (1.0f - cb);
    return T;
  };
  // 2 * 127 = 254 falls just short of 255, so the factor 2cs - 1 is about -1/255, barely negative.
  EXPECT_EQ(CombinerGolden::bitsToFloat(term(100, 127)), ratioA(100 * k8, s127));
  auto ratioB = [](float cb, float cs) {
    const float m = ((cs + cs) - 1.0f);
    return cb + (m * cb) * (((cb + (-1.0f)) * ((cb * 16.0f) + 4.0f)) + 7.0f);
  };
  auto ratioC = [](float cb, float cs) {
    const float m = ((cs + cs) - 1.0f);
    return cb + m * (std::sqrt(cb) - cb);
  };
  // 63 / 255 is 0.2471 and 64 / 255 is 0.2510, either side of 0.25. Branches b and c meet there,
  // and at these two values they still lie less than 0.00001 apart, so a loose tolerance would
  // hide a wrong choice.
  EXPECT_EQ(CombinerGolden::bitsToFloat(term(63, 200)), ratioB(b63, s200));
  EXPECT_EQ(CombinerGolden::bitsToFloat(term(64, 200)), ratioC(b64, s200));
}

}  // namespace
