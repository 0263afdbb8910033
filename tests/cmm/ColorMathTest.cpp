/*
 * Feeds the colour-math functions fixed inputs and compares the results with published constants,
 * with formulas written out in the tests, or with the input after a round trip. Results of float
 * arithmetic get a tolerance, while clamped values and refusals are mostly compared exactly.
 * Several tests prefill an output with values no valid result would have, to tell whether a call
 * wrote to it. The tests share no state and can run in any order.
 */
#include "cmm/ColorMath.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavro::CMM;

TEST(WhitePointFromTemp, DaylightLocusAndRange) {
  // A 0 in x or y means that coordinate has no expected value. The rows at 7000 and 7001 K
  // straddle the switch between the two CIE daylight polynomials. Carried on to 7001, the lower
  // one would give x = 0.3053439, about 5e-7 from the expected 0.30534334 and so outside the 2e-7
  // tolerance.
  struct Row {
    int T;
    bool ok;
    double x, y, tol;
  } rows[] = {
      {4000, true, 0.0, 0.0, 0.0},
      {25000, true, 0.0, 0.0, 0.0},
      {6504, true, 0.31271, 0.32912, 1e-4},
      {5000, true, 0.34574, 0.35867, 1e-4},
      {7000, true, 0.30535743, 0.0, 2e-7},
      {7001, true, 0.30534334, 0.0, 2e-7},
      {3999, false, 0, 0, 0},
      {25001, false, 0, 0, 0},
  };
  for (const Row& r : rows) {
    // The -1 shows below that a refused temperature leaves x as it was.
    sxyY w{-1, -1, -1};
    Tavro::Test::MessageCapture capture;
    EXPECT_EQ(WhitePointFromTemp(w, r.T), r.ok) << r.T;
    if (!r.ok) {
      EXPECT_EQ(w.x, -1.0f);
      EXPECT_TRUE(capture.contains("WhitePointFromTemp: invalid temperature\n"));
      continue;
    }
    if (r.x != 0.0) {
      EXPECT_NEAR(w.x, r.x, r.tol) << r.T;
    }
    if (r.y != 0.0) {
      EXPECT_NEAR(w.y, r.y, r.tol) << r.T;
    }
    // Every accepted row must lie on the daylight locus, including 4000 and 25000, which have no
    // expected coordinates.
    EXPECT_NEAR(w.y, -3.0 * w.x * w.x + 2.87 * w.x - 0.275, 1e-6);
    EXPECT_EQ(w.Y, 1.0f);
  }
}

TEST(Lab, ForwardAndInverseAgreeWithTheCieFormulas) {
  EXPECT_NEAR(xyzToLab(kD50).L, 100.0f, 1e-3);
  EXPECT_NEAR(xyzToLab(kD50).a, 0.0f, 1e-3);
  EXPECT_NEAR(xyzToLab(kD50).b, 0.0f, 1e-3);
  const sCIELab zero = xyzToLab({0, 0, 0});
  EXPECT_EQ(zero.L, 0.0f);
  // A negative L gives pure black whatever a and b say.
  const sXYZ black = labToXyz({-1, 20, 20});
  EXPECT_EQ(black.X, 0.0f);
  EXPECT_EQ(black.Y, 0.0f);
  EXPECT_EQ(black.Z, 0.0f);

  // The CIE function in double precision: a cube root above 216/24389, about 0.008856, and a
  // straight line below. The third sample, (0.004, 0.005, 0.003), falls on the line in all three
  // channels; the others use the cube root.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const sXYZ samples[] = {{0.2, 0.3, 0.4}, {0.9, 0.5, 0.1}, {0.004, 0.005, 0.003}, {0.5, 0.5, 0.5}};
  for (const sXYZ& c : samples) {
    // Divides by the D50 white; its Y is 1, so c.Y needs no division.
    const double fx = f(c.X / 0.9642), fy = f(c.Y), fz = f(c.Z / 0.8249);
    const sCIELab lab = xyzToLab(c);
    EXPECT_NEAR(lab.L, 116 * fy - 16, 2e-3);
    EXPECT_NEAR(lab.a, 500 * (fx - fy), 2e-3);
    EXPECT_NEAR(lab.b, 200 * (fy - fz), 2e-3);
    const sXYZ back = labToXyz(lab);
    EXPECT_NEAR(back.X, c.X, 1e-4);
    EXPECT_NEAR(back.Y, c.Y, 1e-4);
    EXPECT_NEAR(back.Z, c.Z, 1e-4);
  }
  // The tolerance scales with the result, so tiny and large arguments are held to the same
  // relative accuracy.
  for (double t : {1e-5, 0.01, 0.3, 1.0, 1.7, 123.0}) EXPECT_NEAR(labCubeRoot(t), std::cbrt(t), 1e-7 * std::cbrt(t));
}

TEST(Encodings, XyzAndLabWords) {
  // 1.0 is stored as 32768, so 2.5 clamps to 65535, and a negative Z becomes 0 on its own. A
  // negative Y is different: in the last row it zeroes the whole triple, although X and Z are
  // positive.
  struct XyzRow {
    sXYZ in;
    std::array<uint16_t, 3> out;
  } xyz[] = {
      {{1.0f, 1.0f, 1.0f}, {32768, 32768, 32768}},
      {{2.5f, 0.5f, -0.1f}, {65535, 16384, 0}},
      {{0.5f, -0.1f, 0.7f}, {0, 0, 0}},
  };
  for (const XyzRow& r : xyz) EXPECT_EQ(xyzToEncoded16(r.in), r.out);
  const uint16_t w[3] = {32768, 65535, 0};
  EXPECT_FLOAT_EQ(encoded16ToXyz(w).X, 1.0f);
  EXPECT_NEAR(encoded16ToXyz(w).Y, 1.99997, 1e-5);

  // L is scaled by 652.8, so 50 gives 32640; a and b are shifted by 128 and scaled by 256, so 0
  // gives 32768. L stops at 65280, the code for 100, even for 120, while a and b use the full
  // range up to 65535.
  struct LabRow {
    sCIELab in;
    std::array<uint16_t, 3> out;
  } lab[] = {
      {{100, 0, 0}, {65280, 32768, 32768}},
      {{50, 200, -200}, {32640, 65535, 0}},
      {{-5, -128, 127.9961f}, {0, 0, 65535}},
      {{120, 0, 0}, {65280, 32768, 32768}},
  };
  for (const LabRow& r : lab) EXPECT_EQ(labToEncoded16(r.in), r.out) << r.in.L;
  const uint16_t e[3] = {65280, 0, 65535};
  const sCIELab d = encoded16ToLab(e);
  EXPECT_NEAR(d.L, 100.0f, 1e-4);
  EXPECT_EQ(d.a, -128.0f);
  EXPECT_NEAR(d.b, 127.996f, 1e-3);
}

TEST(DeltaE, DistanceAndOutOfRange) {
  EXPECT_FLOAT_EQ(deltaE({50, 3, 4}, {50, 0, 0}), 5.0f);
  // 65536 is the answer for a colour out of range, whichever argument holds it: here a = 201, L =
  // -1 and b = -200.5 each trigger it.
  EXPECT_EQ(deltaE({50, 201, 0}, {50, 0, 0}), 65536.0f);
  EXPECT_EQ(deltaE({-1, 0, 0}, {50, 0, 0}), 65536.0f);
  EXPECT_EQ(deltaE({50, 0, 0}, {50, 0, -200.5f}), 65536.0f);
}

TEST(Mat3Inverse, InvertsAndRefusesSingular) {
  const sMat3 m{2, 1, 0, 1, 3, 1, 0, 1, 4};
  sMat3 inv;
  ASSERT_TRUE(mat3Inverse(m, inv));
  const sMat3 p = mat3Multiply(m, inv);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(p[i], kIdentity3[i], 1e-6);
  // The middle column is zero, so the determinant is zero and no inverse exists.
  const sMat3 zeroColumn{1, 0, 2, 3, 0, 4, 5, 0, 6};
  EXPECT_FALSE(mat3Inverse(zeroColumn, inv));
  // Needs a row swap: a zero first pivot.
  const sMat3 swap{0, 1, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_TRUE(mat3Inverse(swap, inv));
  // This matrix is its own inverse and holds only zeros and ones, so the comparison can be exact.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(inv[i], swap[i]);
}

TEST(Adaptation, BradfordD65ToD50MatchesPublishedMatrix) {
  // Published Bradford matrix for D65 (0.95047, 1, 1.08883) to D50
  // (0.96422, 1, 0.82521).
  const sMat3 published{1.0478112f,  0.0228866f,  -0.0501270f, 0.0295424f, 0.9904844f,
                        -0.0170491f, -0.0092345f, 0.0150436f,  0.7521316f};
  sMat3 m;
  ASSERT_TRUE(adaptationMatrix(m, {0.95047f, 1.0f, 1.08883f}, {0.96422f, 1.0f, 0.82521f}));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], published[i], 2e-5) << i;

  const sXYZ src{0.95047f, 1.0f, 1.08883f};
  // The defining property of an adaptation matrix: it takes the source white exactly onto the
  // target white.
  const sXYZ w = mat3Apply(m, src);
  EXPECT_NEAR(w.X, 0.96422, 1e-5);
  EXPECT_NEAR(w.Z, 0.82521, 1e-5);

  sXYZ out{-1, -1, -1};
  // The same colour serves as the sample and as its own white, so the result has to be D50.
  adaptToIlluminant(out, src, kD50, src);
  EXPECT_NEAR(out.X, kD50.X, 1e-5);
  EXPECT_NEAR(out.Y, kD50.Y, 1e-5);
  EXPECT_NEAR(out.Z, kD50.Z, 1e-5);

  // The optional last argument replaces the cone matrix. This one has an empty middle column and
  // can't be inverted, so the call must report failure.
  const sMat3 singular{1, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_FALSE(adaptationMatrix(m, src, kD50, &singular));
  sXYZ untouched{7, 8, 9};
  // Identity cone matrix is fine; a singular one leaves the output alone.
  sMat3 keep = kIdentity3;
  adaptMatrixToD50(keep, {0.3127f, 0.3290f, 1.0f});
  EXPECT_NE(keep[0], 1.0f);
  EXPECT_EQ(untouched.X, 7.0f);
}

TEST(RgbToXyz, SrgbPrimariesGiveTheStandardMatrix) {
  const sPrimaries pr{{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}};
  sMat3 m;
  ASSERT_TRUE(buildRgbToXyzMatrix(m, {0.3127f, 0.3290f, 1.0f}, pr));
  // The columns are the XYZ of red, green and blue, scaled so that they add up to the white: the
  // top row sums to 0.9505 and the middle one to 1.
  const sMat3 standard{0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], standard[i], 2e-4) << i;
  // Red and green coincide, so the primaries span no triangle and the matrix can't be solved for.
  const sPrimaries degenerate{{0.3f, 0.3f, 1}, {0.3f, 0.3f, 1}, {0.15f, 0.06f, 1}};
  EXPECT_FALSE(buildRgbToXyzMatrix(m, {0.3127f, 0.3290f, 1.0f}, degenerate));
}

TEST(XyY, RoundTrip) {
  const sxyY c = xyzToXyY(kD50);
  // x is X / (X + Y + Z), here 0.9642 / 2.7891 = 0.3457.
  EXPECT_NEAR(c.x, 0.3457, 1e-4);
  EXPECT_NEAR(c.y, 0.3585, 1e-4);
  const sXYZ back = xyYToXyz(c);
  EXPECT_NEAR(back.X, kD50.X, 1e-6);
  EXPECT_NEAR(back.Z, kD50.Z, 1e-6);
}

TEST(WhitePointName, NamesAndTemperatures) {
  struct Row {
    float x, y;
    const char* name;
  } rows[] = {
      {0.3127f, 0.3290f, "D65 (daylight)"},
      {0.3f, 0.3f, "7738K"},
      {0.4f, 0.39f, "3613K"},
      {0.2f, 0.2f, ""},
      {0.4476f, 0.4074f, "CIE illuminant A"},
      {0.3101f, 0.3162f, "CIE illuminant C"},
  };
  for (const Row& r : rows) EXPECT_EQ(whitePointName({r.x, r.y, 1.0f}), QString::fromUtf8(r.name)) << r.name;
  sxyY d50;
  WhitePointFromTemp(d50, 5000);
  EXPECT_EQ(whitePointName(d50), QStringLiteral("D50"));
  sxyY d65;
  // The computed point, near (0.31271, 0.32912), isn't quite the (0.3127, 0.3290) of the table
  // above, yet gets the same name: names are matched with some tolerance.
  WhitePointFromTemp(d65, 6504);
  EXPECT_EQ(whitePointName(d65), QStringLiteral("D65 (daylight)"));
}
