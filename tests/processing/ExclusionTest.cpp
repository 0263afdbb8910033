// The exclusion family: its worked values on both paths, the three-term
// composite against the shorter form, the per-pixel and the classified
// backdrop, then the sweeps against the independent model and the double
// reference.
#include <gtest/gtest.h>

#include "OpsTestChannels.h"
#include "storage/PlaneDrivers.h"
#include "tests/processing/ArithmeticTestSupport.h"

using namespace ArithmeticTest;
using namespace Tavro::DataStorage;

namespace {

// Each row gives the type codes of the result, the backdrop, the source colour and the source
// alpha (-1 is 8-bit, -2 16-bit, -3 float). Backdrop colour, backdrop alpha, source colour and
// source alpha follow, then the opacity, the invert flag and the expected result. The backdrop
// needs one code for both its planes because they must share a type. A further number, where
// present, is the result expected from the kernels when their rounding or NaN handling differs.
TEST(Exclusion, WorkedValues) {
  // With both alphas full the result is b + s - 2bs: 10 with 20 gives 30 - 400/255 = 28.43, so 28,
  // and inverted 226.57, so 227. Inversion acts on the blended colour before compositing, not on
  // the final result: "half source alpha, inverted" gives 0, not 127. Opacity scales the source
  // alpha. Integer results clamp, while a float one keeps -0.2. An inverted copy into float is not
  // exact: 1e-10 comes back as 0.
  const Row rows[] = {
      {"white on white", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, false, 0},
      {"white on white, inverted", -1, -1, -1, -1, 255, 255, 255, 255, 1.0f, true, 255},
      {"black on black", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, false, 0},
      {"black on black, inverted", -1, -1, -1, -1, 0, 255, 0, 255, 1.0f, true, 255},
      {"white over black", -1, -1, -1, -1, 255, 255, 0, 255, 1.0f, false, 255},
      {"128 with 128", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, false, 127},
      {"128 with 128, inverted", -1, -1, -1, -1, 128, 255, 128, 255, 1.0f, true, 128},
      {"10 with 20", -1, -1, -1, -1, 10, 255, 20, 255, 1.0f, false, 28},
      {"10 with 20, inverted", -1, -1, -1, -1, 10, 255, 20, 255, 1.0f, true, 227},
      {"90 with 200", -1, -1, -1, -1, 90, 255, 200, 255, 1.0f, false, 149},
      {"90 with 200, half alphas", -1, -1, -1, -1, 90, 128, 200, 128, 1.0f, false, 146},
      {"half source alpha", -1, -1, -1, -1, 0, 255, 255, 128, 1.0f, false, 128},
      {"half source alpha, inverted", -1, -1, -1, -1, 0, 255, 255, 128, 1.0f, true, 0},
      {"opacity 0.5", -1, -1, -1, -1, 255, 255, 255, 255, 0.5f, false, 128},
      // The three-term composite: P + S - 2PS would give 131 and 50.
      {"three terms, 130", -1, -1, -1, -1, 148, 254, 219, 128, 1.0f, false, 130},
      // v * 255 is exactly 50.5 there: the kernels take the even 50.
      {"three terms, 51", -1, -1, -1, -1, 50, 128, 111, 1, 1.0f, false, 51, 50},
      {"source alone", -1, -1, -1, -1, 0, 0, 255, 255, 1.0f, false, 255},
      {"both alphas 0", -1, -1, -1, -1, 200, 0, 9, 0, 1.0f, true, 200},
      {"float operands", -1, -3, -3, -3, 0.5, 1, 0.5, 1, 1.0f, false, 128},
      {"float operands, inverted", -1, -3, -3, -3, 0.5, 1, 0.5, 1, 1.0f, true, 127},
      {"float source 0.5", -1, -1, -3, -1, 128, 255, 0.5, 255, 1.0f, true, 127},
      // Out-of-range floats saturate on both paths (byte(-1), byte(255.5),
      // byte(300)).
      {"float backdrop -1/255 copied", -1, -3, -1, -1, -1.0 / 255, 0, 9, 0, 1.0f, false, 0},
      {"float backdrop 255.5/255 copied", -1, -3, -1, -1, 255.5 / 255, 0, 9, 0, 1.0f, false, 255},
      {"float backdrop 300/255 copied", -1, -3, -1, -1, 300.0 / 255, 0, 9, 0, 1.0f, false, 255},
      {"float source below 0", -1, -3, -3, -3, 0, 1, -0.3, 1, 1.0f, false, 0},
      {"16-bit", -2, -2, -2, -2, 30000, 65535, 50000, 65535, 1.0f, false, 34223},
      {"16-bit, inverted", -2, -2, -2, -2, 30000, 65535, 50000, 65535, 1.0f, true, 31312},
      {"16-bit white", -2, -2, -2, -2, 65535, 65535, 65535, 65535, 1.0f, false, 0},
      {"16-bit, 8-bit source alpha", -2, -2, -2, -1, 16384, 65535, 49152, 255, 1.0f, false, 40960},
      {"16-bit, 8-bit source alpha, inverted", -2, -2, -2, -1, 16384, 65535, 49152, 255, 1.0f, true, 24575},
      {"16-bit at opacity 0.5", -2, -2, -2, -1, 16384, 65535, 49152, 255, 0.5f, false, 28672},
      {"float into 16 bits", -2, -3, -3, -3, 0.25, 1, 0.75, 1, 1.0f, false, 40959},
      {"float into 16 bits, inverted", -2, -3, -3, -3, 0.25, 1, 0.75, 1, 1.0f, true, 24576},
      {"16-bit rounding", -2, -2, -2, -2, 23170, 65535, 25806, 65535, 1.0f, false, 30729, 30728},
      {"8-bit backdrop 1 copied into 16 bits", -2, -1, -1, -1, 1, 0, 9, 0, 1.0f, true, 257},
      {"float 200 with 100", -3, -1, -1, -1, 200, 255, 100, 255, 1.0f, false, G::bitsToFloat(0x3F0FB2D7u)},
      {"float white", -3, -3, -3, -3, 1, 1, 1, 1, 1.0f, false, 0.0},
      {"float white, inverted", -3, -3, -3, -3, 1, 1, 1, 1, 1.0f, true, 1.0},
      {"float below 0", -3, -3, -3, -3, 0, 1, -0.2, 1, 1.0f, false, -0.2},
      {"float NaN source colour", -3, -3, -3, -3, 0.5, 1, NAN, 1, 1.0f, false, NAN, 1.0},
      {"8-bit backdrop 1 copied into float", -3, -1, -1, -1, 1, 0, 9, 0, 1.0f, false, G::bitsToFloat(0x3B808081u)},
      {"8-bit backdrop 1 copied into float, inverted", -3, -1, -1, -1, 1, 0, 9, 0, 1.0f, true,
       G::bitsToFloat(0x3B808000u)},
      {"float backdrop 1e-10 copied, inverted", -3, -3, -1, -1, 1e-10, 0, 9, 0, 1.0f, true, 0.0},
  };
  checkRows(Mode::Exclusion, rows, std::size(rows));
}

// The shorter form of the same composite gives other bytes for the two
// three-term rows above.
TEST(Exclusion, ShorterFormRoundsDifferently) {
  auto direct = [](int cb, int ab, int cs, int as) {
    // These bits are the float nearest 1/255. Bytes are scaled by multiplying with it, and a
    // division by 255 could round differently in the last bit, which is all these two cases turn
    // on.
    const float k8 = G::bitsToFloat(0x3B808081u);
    const float a = float(ab) * k8, s = float(as) * k8;
    const float P = (float(cb) * k8) * a, S = (float(cs) * k8) * s;
    const float ar = (a + s) - (a * s);
    const float co = (P + S) - ((P * S) + (P * S));
    // Adding 0.5 and truncating sends an exact half upwards, so a quotient that lands a hair to
    // either side of a half decides the byte.
    return int(((co / ar) * 255.0f) + 0.5f);
  };
  // In exact arithmetic this value is about 130.49997, so 130 is the true rounding. The shorter
  // form's float errors carry it over the half.
  EXPECT_EQ(direct(148, 254, 219, 128), 131);
  // The exact value here is about 50.49999. The shorter form stays below the half, while the
  // three-term form lands on 50.5 and so yields 51 or 50 depending on how a tie is rounded.
  EXPECT_EQ(direct(50, 128, 111, 1), 50);
}

// A zero source alpha in a tile that is not uniform goes through the
// composite ((X1 A1) / A1, one ulp above X1); in a uniform zero tile the
// driver copies x1 converted.
TEST(Exclusion, BackdropPerPixelAndThroughClassify) {
  // The planes are two 64 by 64 tiles side by side with the same colours and backdrop alpha. Only
  // the source alpha tells the tiles apart, so any difference in the result comes from the route
  // taken. The destination is float because a difference of one ulp would vanish in 8 bits.
  DataChannel x1(128, 64, kTypeU8), a1(128, 64, kTypeU8), x2(128, 64, kTypeU8), a2(128, 64, kTypeU8),
      dst(128, 64, kTypeF32);
  const std::uint8_t seven = 7, three = 3, zero = 0, nine = 9;
  x1.fillTile(0, &seven);
  x1.fillTile(1, &seven);
  a1.fillTile(0, &three);
  a1.fillTile(1, &three);
  x2.fillTile(0, &nine);
  x2.fillTile(1, &nine);
  a2.fillTile(0, &zero);
  a2.fillTile(1, &zero);
  OpsTest::set<kTypeU8>(a2, 63, 63, 255);  // tile 0 is not uniform
  // The types go in the order destination, x1, a1, x2, a2, the same order in which the planes are
  // passed below.
  auto op = createExclusion(kTypeF32, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  Tavro::Detail::Region r;
  r.add(Tavro::Detail::RectT<int>{0, 0, 128, 64});
  ProcessTarget t{dst, r};
  applyToPlanes4(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}});
  // The sample at (5, 5) has source alpha 0 itself; the 255 at (63, 63) only changes how its tile
  // is handled.
  EXPECT_EQ(G::floatToBits(OpsTest::get<kTypeF32>(dst, 5, 5)), 0x3CE0E0E3u);
  // This is 7 times the float for 1/255, rounded. It is already one ulp above the float nearest
  // 7/255, so a conversion that divides would fail here.
  EXPECT_EQ(G::floatToBits(OpsTest::get<kTypeF32>(dst, 64 + 5, 5)), 0x3CE0E0E2u);
}

TEST(Exclusion, Factory) {
  factoryChecks(Mode::Exclusion);
}

// Only the backdrop's two planes are bound to one type. The source colour and alpha may differ, as
// in the worked rows with 16-bit colour and 8-bit alpha.
TEST(ExclusionDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  EXPECT_DEATH(Tavro::DataStorage::createExclusion(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
  // Decided before the unsupported types.
  EXPECT_DEATH(Tavro::DataStorage::createExclusion(7, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(Exclusion, GoldenModel) {
  goldenSweeps(Mode::Exclusion);
}

TEST(Exclusion, PathsDifferOnlyWherePredicted) {
  // The lower bound keeps the check from passing on a sweep that hardly ever reaches a predicted
  // difference.
  EXPECT_GT(pathsDifferOnlyWherePredicted(Mode::Exclusion), 100);
}

TEST(Exclusion, Reference) {
  referenceSweep(Mode::Exclusion);
}

}  // namespace
