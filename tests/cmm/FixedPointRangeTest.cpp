// Numbers at the ends of what a profile can hold: the sums and products the
// engine makes of them are computed wide enough that extreme entries give
// saturated results, never wrapped ones.

#include "cmm/LUT.h"
#include "cmm/MatrixShaper.h"
#include "cmm/Profile.h"
#include "tests/cmm/IccBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace Tavro::CMM;
using namespace Tavro::Test;

namespace {

// The largest and smallest s15Fixed16 numbers.
constexpr double kS15Max = double(INT32_MAX) / 65536.0;
constexpr double kS15Unit = 1.0 / 65536.0;

cProfile::ptr_t matrixShaper(const double (&r)[3], const double (&g)[3], const double (&b)[3]) {
  ProfileLayout layout;
  const std::vector<uint8_t> linear = curvElem({});
  layout.tags = {{"rXYZ", xyzElem(r[0], r[1], r[2])},
                 {"gXYZ", xyzElem(g[0], g[1], g[2])},
                 {"bXYZ", xyzElem(b[0], b[1], b[2])},
                 {"rTRC", linear},
                 {"gTRC", linear},
                 {"bTRC", linear}};
  const std::vector<uint8_t> bytes = makeProfile(layout);
  cProfile::ptr_t p(new cProfile);
  EXPECT_TRUE(p->loadFromMemory(bytes.data(), bytes.size()));
  return p;
}

struct PixelCase {
  uint16_t in[3];
  uint16_t out[3];
};

void expectPixels(const sMatrixShaper& shaper, std::initializer_list<PixelCase> cases) {
  ASSERT_TRUE(shaper.isValid());
  for (const PixelCase& c : cases) {
    uint16_t out[3];
    shaper.evaluate(c.in, out);
    EXPECT_EQ(out[0], c.out[0]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    EXPECT_EQ(out[1], c.out[1]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    EXPECT_EQ(out[2], c.out[2]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
  }
}

}  // namespace

TEST(FixedPointRange, IdentityCheckOfMatrixEntriesAtTheEnds) {
  struct Case {
    int index;
    int32_t value;
    bool identity;
  };
  const Case cases[] = {
      {0, 65536 + 6, true},  // 0.0000916 off: within 0.0001
      {0, 65536 + 7, false},     {1, -6, true},         {0, INT32_MIN, false}, {4, INT32_MAX, false},
      {8, INT32_MIN + 1, false}, {3, INT32_MIN, false},
  };
  for (const Case& c : cases) {
    int32_t m[9] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};
    m[c.index] = c.value;
    EXPECT_EQ(isIdentityMatrix(m), c.identity) << c.index << " " << c.value;
  }
}

TEST(FixedPointRange, FloatToFixedRoundsAndSaturates) {
  struct Case {
    float v;
    int32_t fixed;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {1.5f, 98304},          {-1.5f, -98304},
      {1.0f / 131072, 1},     {-1.0f / 131072, -1},
      {32767.0f, 2147418112}, {65536.0f, INT32_MAX},
      {-65536.0f, INT32_MIN}, {1e30f, INT32_MAX},
      {-inf, INT32_MIN},      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(toFixed16(c.v), c.fixed) << c.v;
}

TEST(FixedPointRange, OutputShaperOfTheSmallestColorantsSaturates) {
  // Colorants of one unit each: the inverse matrix holds 65536 on its
  // diagonal, past what a 32-bit fixed-point entry holds. Any XYZ above
  // zero is far outside the device range.
  const cProfile::ptr_t p = matrixShaper({kS15Unit, 0, 0}, {0, kS15Unit, 0}, {0, 0, kS15Unit});
  expectPixels(outputShaperFrom(*p),
               {{{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {65535, 0, 0}}, {{0x100, 0x200, 0xFFFF}, {65535, 65535, 65535}}});
}

TEST(FixedPointRange, InputShaperOfTheLargestColorantsSaturates) {
  // Red and green each add the largest X a file can give: their sum times a
  // full sample does not fit 32 bits.
  const cProfile::ptr_t p = matrixShaper({kS15Max, 0, 0}, {kS15Max, 0, 0}, {0, 0, 1});
  expectPixels(inputShaperFrom(*p), {{{0, 0, 0}, {0, 0, 0}},
                                     {{1, 0, 0}, {16384, 0, 0}},
                                     {{65535, 65535, 0}, {65535, 0, 0}},
                                     {{65535, 65535, 65535}, {65535, 0, 32768}}});
}
