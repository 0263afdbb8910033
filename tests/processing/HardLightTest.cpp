// Worked values of the hard-light blend, through the element loops and the
// SSE2 kernel, and the walk of the loops over a block (extents, untouched
// elements, in-place blending).

#include "tests/processing/HardLightTestTiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::HardLightTest;

// Each worked value goes through two routes, a single element by the loops and a 32 by 2 block by
// the kernel, and is compared with a figure written in a table. Where the routes are meant to
// differ, on ties, at a source of one half and on NaN, each has its own expected value. Sweeps
// then check identities such as a transparent source keeping the backdrop. The closing tests use
// Block8 to check which elements the loops visit, taking the one-element result as their
// reference.
const double kSame = -12345.0;  // kernel expected = loops expected
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Operands are in the units of their own channel type, so 255 is full for 8 bits and 1.0 for
// float; a double holds each of them exactly. Rows that leave out the last field expect the kernel
// to agree with the loops, and kSame works as that mark because it lies outside the values
// expected here.
struct Row {
  const char* what;
  Runners run;
  double x1, a1, x2, a2;
  float opacity;
  double loops;
  double kernel = kSame;
};

// The tolerance is relative, so it shrinks to nothing for an expected 0 and stays far below one
// step for integers: at 65535 it is about 0.0007. Integer rows are therefore exact comparisons.
void expectValue(double got, double want, const char* what, const char* path) {
  // Float results are given to 8 digits: within a third of an ulp.
  EXPECT_NEAR(got, want, std::fabs(want) * 1e-8) << what << " (" << path << ")";
}

void check(const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    expectValue(r.run.scalar(r.x1, r.a1, r.x2, r.a2, r.opacity), r.loops, r.what, "loops");
    expectValue(r.run.kernel(r.x1, r.a1, r.x2, r.a2, r.opacity), r.kernel == kSame ? r.loops : r.kernel, r.what,
                "kernel");
  }
}

constexpr Runners k8 = runners<kTypeU8, kTypeU8, kTypeU8, kTypeU8>();
constexpr Runners k16 = runners<kTypeU16, kTypeU16, kTypeU16, kTypeU16>();
constexpr Runners kF = runners<kTypeF32, kTypeF32, kTypeF32, kTypeF32>();

// The first two rows sit either side of the switch between halves. With x2 = 128, 2S exceeds as
// and the screen half gives 1 - 2 * (127/255) * (155/255) = 0.3945, or 100.6, stored as 101. With
// x2 = 127 the multiply half gives 2 * 100 * 127 / 255 = 99.6, stored as 100. The 80.5 row is a
// tie, which the loops take up to 81 and the kernel to the even 80.
TEST(HardLight, WorkedValuesSameType) {
  const Row rows[] = {
      {"8-bit, cs > 0.5: screen half", k8, 100, 255, 128, 255, 1.0f, 101},
      {"8-bit, cs < 0.5: multiply half", k8, 100, 255, 127, 255, 1.0f, 100},
      {"8-bit white reaches the result alpha", k8, 255, 255, 255, 255, 1.0f, 255},
      {"8-bit black", k8, 0, 255, 0, 255, 1.0f, 0},
      {"8-bit result 80.5 exactly", k8, 55, 65, 96, 205, 1.0f, 81, 80},
      {"16-bit screen half", k16, 25700, 65535, 32896, 65535, 1.0f, 25856},
      {"16-bit multiply half", k16, 25700, 65535, 32639, 65535, 1.0f, 25599},
      {"float, cs 0.5", kF, 0.3, 1, 0.5, 1, 1.0f, 0.30000001},
      {"float white", kF, 1.0, 1, 0.75, 1, 1.0f, 1.0},
  };
  check(rows, std::size(rows));
}

// A float destination shows the quotient before any integer rounding. In the opacity 0.5 row as =
// 64/255 * 0.5 = 0.1255, P = 0.3937 and S = 0.0492, so the multiply half applies: co = 0.4075, ar
// = 0.5645, and the quotient is 0.7220.
TEST(HardLight, WorkedValuesIntoFloat) {
  const Row rows[] = {
      {"8-bit white", runners<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(), 255, 255, 255, 255, 1.0f, 1.0},
      {"8-bit 128 over 64", runners<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(), 128, 255, 64, 255, 1.0f, 0.25196466},
      {"8-bit at opacity 0.5", runners<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(), 200, 128, 100, 64, 0.5f, 0.72201461},
      {"16-bit", runners<kTypeF32, kTypeU16, kTypeU16, kTypeU16>(), 32768, 65535, 16384, 65535, 1.0f, 0.25000763},
  };
  check(rows, std::size(rows));
}

// The copy has its own 16 to 8 conversion, which is not v / 257 rounded to nearest: 129 / 257 is
// 0.502 and still gives 0, and the steps come at 130 and 387. Going up, 8 bits multiply by 257, so
// 200 becomes 51400.
TEST(HardLight, BackdropCopiedWhereNothingCovers) {
  // Both alphas zero: x1 converted to the destination type.
  const Row rows[] = {
      {"16 into 8: 65535", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 65535, 0, 9, 0, 1.0f, 255},
      {"16 into 8: 129", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 129, 0, 9, 0, 1.0f, 0},
      {"16 into 8: 130", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 130, 0, 9, 0, 1.0f, 1},
      {"16 into 8: 386", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 386, 0, 9, 0, 1.0f, 1},
      {"16 into 8: 387", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 387, 0, 9, 0, 1.0f, 2},
      {"float 0.5 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), 0.5, 0, 9, 0, 1.0f, 128},
      {"float 0.5 into 16", runners<kTypeU16, kTypeF32, kTypeU8, kTypeU8>(), 0.5, 0, 9, 0, 1.0f, 32768},
      {"float 1.0 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), 1.0, 0, 9, 0, 1.0f, 255},
      {"float 1.0 into 16", runners<kTypeU16, kTypeF32, kTypeU8, kTypeU8>(), 1.0, 0, 9, 0, 1.0f, 65535},
      {"8 into 16", runners<kTypeU16, kTypeU8, kTypeU8, kTypeU8>(), 200, 0, 9, 0, 1.0f, 51400},
      {"8 into float", runners<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(), 128, 0, 9, 0, 1.0f, 0.50196081},
      {"a1 zero at opacity 0", runners<kTypeU16, kTypeU8, kTypeU8, kTypeU8>(), 3, 0, 9, 255, 0.0f, 771},
      // Outside [0, 1] both paths saturate.
      {"float 1.5 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), 1.5, 0, 9, 0, 1.0f, 255},
      {"float -0.5 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), -0.5, 0, 9, 0, 1.0f, 0},
      {"float 1.5 into 16", runners<kTypeU16, kTypeF32, kTypeU8, kTypeU8>(), 1.5, 0, 9, 0, 1.0f, 65535},
      {"float 2.0 into 16", runners<kTypeU16, kTypeF32, kTypeU8, kTypeU8>(), 2.0, 0, 9, 0, 1.0f, 65535},
      // Halves: the loops round up, the kernel to even.
      {"float 0.5/255 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), 0.5f / 255, 0, 9, 0, 1.0f, 1, 0},
      {"float 2.5/255 into 8", runners<kTypeU8, kTypeF32, kTypeU8, kTypeU8>(), 2.5f / 255, 0, 9, 0, 1.0f, 3, 2},
      {"float 2.5/65535 into 16", runners<kTypeU16, kTypeF32, kTypeU8, kTypeU8>(), 0.0000381475547f, 0, 9, 0, 1.0f, 3,
       2},
  };
  check(rows, std::size(rows));
}

// The first row is the counterpart of the copied 129 above: with a1 full the same backdrop gives
// 1, not 0. Replacing one route by the other would therefore change results.
TEST(HardLight, TransparentSourceComputesTheBackdrop) {
  // a2 zero with a1 above zero goes through the arithmetic, not the copy.
  const Row rows[] = {
      {"16 into 8 with a1 full", runners<kTypeU8, kTypeU16, kTypeU8, kTypeU8>(), 129, 65535, 9, 0, 1.0f, 1},
      {"float 2.5/65535 into 16", runners<kTypeU16, kTypeF32, kTypeF32, kTypeF32>(), 0.0000381475547f, 1.0, 0.7, 0,
       1.0f, 3, 2},
      {"float -1.0 into 16", runners<kTypeU16, kTypeF32, kTypeF32, kTypeF32>(), -1.0, 1.0, 0.7, 0, 1.0f, 0},
      {"float -0.5 into 16", runners<kTypeU16, kTypeF32, kTypeF32, kTypeF32>(), -0.5, 1.0, 0.7, 0, 1.0f, 0},
  };
  check(rows, std::size(rows));

  // With a2 zero the product a2 * k is zero at each of these opacities, so opacity must leave no
  // trace in the result.
  const float opacities[] = {0.0f, 0.3f, 0.5f, 1.0f};
  for (float o : opacities)
    for (int a1 : {1, 77, 255})
      for (int x1 = 0; x1 < 256; ++x1) {
        // The extra parentheses keep the commas of the template argument list from splitting the
        // macro's arguments.
        ASSERT_EQ((oneScalar<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(x1, a1, 200, 0, o)), x1) << a1 << ' ' << o;
        ASSERT_EQ((oneScalar<kTypeU16, kTypeU8, kTypeU8, kTypeU8>(x1, a1, 200, 0, o)), x1 * 257) << a1;
      }
  for (float o : opacities)
    for (int a1 : {1, 4097, 65535})
      for (int x1 = 0; x1 < 65536; x1 += 37)
        ASSERT_EQ((oneScalar<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(x1, a1, 200, 0, o)), x1) << a1 << ' ' << o;
}

TEST(HardLight, TransparentFloatSourceGivesTheRoundTripOfTheBackdrop) {
  // All float, a2 zero: co = cb * ab and ar = ab, so the loops store
  // (cb * ab) / ab, which misses cb in the last bit now and then.
  std::mt19937 rng(8);
  int differ = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    // Numerators below 2^24 fit a float's 24-bit significand, so the division by 2^24 is exact and
    // cb lies in [0, 1).
    const float cb = static_cast<float>(rng() % 16777216u) / 16777216.0f;
    // Adding 1 keeps ab above zero. A zero would take the copy branch, and the expected (cb * ab)
    // / ab would be 0 / 0.
    const float ab = static_cast<float>(1 + rng() % 16777215u) / 16777216.0f;
    const float got = static_cast<float>(oneScalar<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(cb, ab, 0.9, 0.0, 0.6f));
    ASSERT_EQ(got, (cb * ab) / ab) << cb << ' ' << ab;
    differ += got != cb;
  }
  // The inexact cases must number between 1000 and 4000 of the 20000. A shortcut that copied the
  // backdrop would leave the count at 0.
  EXPECT_GT(differ, n / 20);
  EXPECT_LT(differ, n / 5);
}

// With a1 zero, P and the blend term vanish, so co = S = x2 and ar = 1. The backdrop value 17 must
// not show in the result.
TEST(HardLight, OpaqueSourceOverClearBackdropComesThrough) {
  for (int x2 = 0; x2 < 256; ++x2) {
    ASSERT_EQ((oneScalar<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(17, 0, x2, 255, 1.0f)), x2);
    ASSERT_EQ((oneScalar<kTypeU16, kTypeU8, kTypeU8, kTypeU8>(17, 0, x2, 255, 1.0f)), x2 * 257);
  }
  for (int x2 = 0; x2 < 65536; ++x2)
    ASSERT_EQ((oneScalar<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(17, 0, x2, 65535, 1.0f)), x2);
}

TEST(HardLight, SourceAtOneHalfTakesEachPathsOwnHalf) {
  // Float x2 of exactly 0.5 over opaque alphas: 2S equals as'. The loops
  // take the multiply half, 2 * (0.5 * cb) = cb exactly; the kernel the
  // screen half, 1 - 2 * (0.5 * (1 - cb)), which rounds 1 - cb.
  int differ = 0;
  for (int i = 1; i < 1000; ++i) {
    const float cb = static_cast<float>(i) / 1000.0f;
    // Multiplying by 0.5 and by 2 is exact in binary, so the screen half reduces to these two
    // subtractions, and the inner one is where the rounding happens.
    const float screen = 1.0f - (1.0f - cb);
    ASSERT_EQ((oneScalar<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(cb, 1.0, 0.5, 1.0, 1.0f)), cb) << cb;
    ASSERT_EQ((oneKernel<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(cb, 1.0, 0.5, 1.0, 1.0f)), screen) << cb;
    differ += screen != cb;
  }
  // Without enough values where the two halves disagree, the exact comparisons above could not
  // tell which half each path took.
  EXPECT_GT(differ, 100);
}

TEST(HardLight, NaNOperands) {
  // The loops give 0 or NaN, the kernel the maximum.
  EXPECT_EQ((oneScalar<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(100, 0, 50, 0, kNaN)), 0);
  EXPECT_EQ((oneKernel<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(100, 0, 50, 0, kNaN)), 255);
  EXPECT_TRUE(std::isnan(oneScalar<kTypeF32, kTypeU8, kTypeF32, kTypeF32>(100, 200, kNaN, 1.0, 1.0f)));
  EXPECT_EQ((oneKernel<kTypeF32, kTypeU8, kTypeF32, kTypeF32>(100, 200, kNaN, 1.0, 1.0f)), 1.0);
  EXPECT_EQ((oneScalar<kTypeU8, kTypeU8, kTypeF32, kTypeF32>(100, 200, kNaN, 1.0, 1.0f)), 0);
  EXPECT_EQ((oneKernel<kTypeU8, kTypeU8, kTypeF32, kTypeF32>(100, 200, kNaN, 1.0, 1.0f)), 255);
}

TEST(HardLight, OpacityZeroKeepsTheBackdrop) {
  // as' is zero: lanes with a1 zero copy x1, the others store P / ab.
  for (int x1 = 0; x1 < 256; ++x1)
    for (int a1 : {0, 1, 128, 255}) {
      // An a1 of 1 is the hard case: P is x1 / 255 scaled down by another 255, and dividing by the
      // alpha must still bring back each x1 exactly.
      ASSERT_EQ((oneKernel<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(x1, a1, 240, 255, 0.0f)), x1);
      ASSERT_EQ((oneScalar<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(x1, a1, 240, 255, 0.0f)), x1);
    }
  for (int x1 = 0; x1 < 65536; x1 += 13)
    ASSERT_EQ((oneKernel<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(x1, 40000, 240, 65535, 0.0f)), x1);
}

// ---- The walk of the loops ---------------------------------------------------

struct Block8 {
  // Only dst has a known filling, the 7 that marks elements left alone. The inputs are random
  // bytes, the low 8 bits of each draw, and repeat for a given seed.
  Tile<kTypeU8> dst, x1, a1, x2, a2;
  explicit Block8(unsigned seed) : dst(7) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 4096; ++i) {
      x1.v[i] = rng();
      a1.v[i] = rng();
      x2.v[i] = rng();
      a2.v[i] = rng();
    }
  }
  void loops(const int* extent, float opacity = 0.8f) {
    hardLightLoops<kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8>(extent, opacity, dst.p(), x1.p(), a1.p(), x2.p(),
                                                                a2.p());
  }
  // The element (r, c) as the loops give it alone.
  int alone(int i, float opacity = 0.8f) {
    // The tests below compare the loops with the loops at extent {1, 1}, so they prove which
    // elements are visited and with which operands, not that the blend values are right.
    return static_cast<int>(oneScalar<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(x1.v[i], a1.v[i], x2.v[i], a2.v[i], opacity));
  }
};

TEST(HardLightLoops, EmptyExtentsWriteNothing) {
  // The extent is width, then height. Zero and negative values are tried in each place, and one
  // such value is enough to make the call write nothing.
  const int extents[][2] = {{0, 3}, {-2, 2}, {3, 0}, {2, -1}};
  for (const auto& e : extents) {
    Block8 b(1);
    b.loops(e);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(b.dst.v[i], 7) << e[0] << 'x' << e[1];
  }
}

TEST(HardLightLoops, BlockWritesItsRectangleOnly) {
  Block8 b(2);
  const int extent[2] = {20, 2};
  b.loops(extent);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      // Rows are 64 elements apart whatever the extent, so the second row of the 20 by 2 block
      // starts at element 64, not 20.
      const int i = r * 64 + c;
      if (r < 2 && c < 20)
        ASSERT_EQ(b.dst.v[i], b.alone(i)) << r << ',' << c;
      else
        ASSERT_EQ(b.dst.v[i], 7) << r << ',' << c;
    }
}

TEST(HardLightLoops, FullWidthRunIsOneRow) {
  Block8 b(3);
  // A width above 64 runs straight on through the tile's rows: 320 elements in one go cover five
  // of them, with no gap at the row ends.
  const int extent[2] = {64 * 5, 1};
  b.loops(extent, 1.0f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(b.dst.v[i], i < 320 ? b.alone(i, 1.0f) : 7) << i;
}

TEST(HardLightLoops, InPlaceEqualsSeparateBuffers) {
  Block8 b(4);
  const int extent[2] = {64 * 64, 1};
  b.loops(extent);
  // This copies the result of the first run, which left x1 intact. The in-place run has to come
  // second, because it overwrites the x1 that both runs read.
  const auto separate = b.dst.v;
  hardLightLoops<kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8>(extent, 0.8f, b.x1.p(), b.x1.p(), b.a1.p(), b.x2.p(),
                                                              b.a2.p());
  EXPECT_EQ(b.x1.v, separate);
}

TEST(HardLightLoops, NaNOpacityClearsIntegerDestination) {
  Block8 b(5);
  const int extent[2] = {64, 64};
  // Elements whose a1 happens to be zero are cleared too, since a NaN opacity keeps them from
  // being copied.
  b.loops(extent, kNaN);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(b.dst.v[i], 0) << i;
}

}  // namespace
