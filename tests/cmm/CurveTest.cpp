/*
 * Checks the tone-curve functions against answers reached another way: closed formulas,
 * hand-worked words and round trips through the inverse. Samples are 16-bit words in which 65535
 * stands for 1.0. Many tests fill a table with buildParametric, then read it forwards with eval16
 * or backwards with reverseEval16. The type and params name the formula behind a table, and the
 * hash ties them to its samples; type 0 with hash 0 marks a plain table.
 */
#include "cmm/Curve.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Tavro::CMM;

namespace {

// Clamps before the cast, because a value outside 0 to 1 would not fit the 16-bit word. 0.5 gives
// 32767.5, which rounds to 32768.
uint16_t idealWord(double v) {
  return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

// The parametric formulas in double precision, written from the ICC function
// definitions: an independent model of the sampled tables.
double formula(int type, const double* p, double x) {
  // All seven entries are read whatever the type, so p must point to seven values, with zeros
  // after those the type uses.
  const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
  switch (type) {
  case 1: return std::pow(x, g);
  // The second test keeps pow away from a base that is not positive. With a = 1.1 and b = -0.1 the
  // result is 0 up to x = 0.091.
  case 2: return x >= -b / a && a * x + b > 0 ? std::pow(a * x + b, g) : 0.0;
  case 3: return x >= -b / a ? std::pow(a * x + b, g) + c : c;
  case 4: return x < d ? c * x : (a * x + b > 0 ? std::pow(a * x + b, g) : 0.0);
  case 5: return x < d ? c * x + f : std::pow(a * x + b, g) + e;
  }
  return 0;
}

}  // namespace

TEST(Crc32, RegisterShiftedFromTheTopMatchesPolynomialDivision) {
  // Expected values: (0xFFFFFFFF * x^n + M) mod P, complemented, computed by
  // plain polynomial division over GF(2).
  struct Row {
    const char* text;
    size_t size;
    uint32_t expected;
  } rows[] = {{"123456789", 9, 0xB995A485u}, {"", 0, 0x00000000u}, {"\0", 1, 0xB1F7404Bu}};
  // The function returns the raw register, so the caller complements it: no input leaves
  // 0xFFFFFFFF, which becomes 0. The size is passed separately, so the "\0" row feeds one real
  // zero byte.
  for (const Row& r : rows) EXPECT_EQ(~crc32Block(r.text, r.size), r.expected) << r.text;
}

TEST(CurveHash, CoversTypeParametersCountAndSamples) {
  sCurve a;
  a.samples = {0, 100, 65535};
  const uint32_t h = curveHash(a);
  sCurve b = a;
  b.samples[1] = 101;
  sCurve c = a;
  // Slot 9 lies beyond the seven parameters the formulas read, yet it must still change the hash.
  c.params[9] = 1.0f;
  sCurve d = a;
  d.type = 1;
  EXPECT_NE(h, curveHash(b));
  EXPECT_NE(h, curveHash(c));
  EXPECT_NE(h, curveHash(d));
  // The hash is the complemented CRC of the little-endian byte image.
  std::vector<uint8_t> img(48 + 6, 0);
  // The count sits at byte 44 and samples start at byte 48, two bytes each, low byte first. Type
  // and parameters are zero here, so the bytes before 44 stay zero.
  img[44] = 3;
  img[48 + 2] = 100;
  img[48 + 4] = 0xFF;
  img[48 + 5] = 0xFF;
  EXPECT_EQ(h, ~crc32Block(img.data(), img.size()));
}

TEST(BuildParametric, IdentityGammaGivesEvenSteps) {
  sCurve c;
  const float g = 1.0f;
  ASSERT_TRUE(buildParametric(c, 257, 1, &g));
  ASSERT_EQ(c.samples.size(), 257u);
  // 257 samples make 256 steps of 255.996 words, so sample 1 rounds to 256 and sample 128, at
  // 32767.5, to 32768.
  for (int i = 0; i < 257; ++i) EXPECT_EQ(c.samples[i], std::lround(i * 65535.0 / 256)) << i;
  EXPECT_EQ(c.samples[1], 256);
  EXPECT_EQ(c.hash, curveHash(c));
  EXPECT_EQ(c.type, 1);
}

TEST(BuildParametric, EveryTypeFollowsItsFormula) {
  struct Row {
    int type;
    std::vector<double> p;
  } rows[] = {
      {1, {2.2}},
      {2, {2.2, 1.1, -0.1}},
      {3, {2.0, 0.9, 0.05, 0.1}},
      {4, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}},
      {5, {2.4, 0.9, 0.1, 0.5, 0.1, 0.02, 0.03}},
  };
  for (const Row& r : rows) {
    float pf[7] = {};
    double pd[7] = {};
    for (size_t i = 0; i < r.p.size(); ++i) pf[i] = static_cast<float>(pd[i] = r.p[i]);
    sCurve c;
    ASSERT_TRUE(buildParametric(c, 1024, r.type, pf));
    for (int i = 0; i < 1024; i += 31) {
      const double v = formula(r.type, pd, i / 1023.0) * 65535.0;
      // A value under one word is expected as 0, not rounded up. The cap matters for type 5, which
      // reaches 1.0 + 0.02 at x = 1, or 66846 words.
      const double expected = v < 1 ? 0 : std::min(65535.0, std::round(v));
      EXPECT_NEAR(c.samples[i], expected, 1.0) << "type " << r.type << " i " << i;
    }
    // The inverse type undoes the forward one.
    sCurve inv;
    ASSERT_TRUE(buildParametric(inv, 4096, -r.type, pf));
    // With these parameters types 2, 3 and 5 flatten part of the range: type 2 is 0 at the bottom,
    // while 3 and 5 pass 1.0 near the top. Inputs that share an output cannot be recovered.
    if (r.type == 1 || r.type == 4) {
      // The walk starts above black because the inverse is steep there: for gamma 2.2 the first of
      // its 4095 steps already climbs about 1495 words.
      for (int x = 2000; x < 65535; x += 4000)
        EXPECT_NEAR(eval16(inv, eval16(c, static_cast<uint16_t>(x))), x, 80) << "type " << r.type;
    }
  }
}

TEST(BuildParametric, CapsTheSampleCountAndRefusesFewerThanTwo) {
  sCurve c;
  const float g = 2.2f;
  ASSERT_TRUE(buildParametric(c, 70000, 1, &g));
  EXPECT_EQ(c.samples.size(), 65530u);
  sCurve d;
  d.samples = {1, 2, 3};
  Tavro::Test::MessageCapture capture;
  EXPECT_FALSE(buildParametric(d, 1, 1, &g));
  EXPECT_FALSE(buildParametric(d, 0, 1, &g));
  EXPECT_EQ(d.samples, (std::vector<uint16_t>{1, 2, 3}));
}

TEST(Eval16, InterpolatesInSixteenDotSixteen) {
  const uint16_t s[] = {0, 1000, 65535};
  const sCurveIndex p{3, 2};
  // The position in the table is x * 2 / 65535. Input 32768 lands 1/65535 of a step past the
  // middle sample; times the rise of 64535 that is 0.98 of a word, hence 1001.
  struct Row {
    uint16_t x, y;
  } rows[] = {{0, 0}, {32767, 1000}, {32768, 1001}, {65535, 65535}, {16384, 500}};
  for (const Row& r : rows) EXPECT_EQ(eval16(p, r.x, s), r.y) << r.x;
}

TEST(Eval16, LastInputReturnsLastSampleWithoutReadingPast) {
  std::vector<uint16_t> s = {10, 20, 30, 0xDEAD};  // the 4th sample lies past the range
  EXPECT_EQ(eval16(sCurveIndex{3, 2}, 65535, s.data()), 30);
}

TEST(ReverseEval16, InvertsTablesAndHandlesFlatEnds) {
  const uint16_t identity[] = {0, 65535};
  for (uint16_t y : {0, 1, 100, 32767, 32768, 40000, 65534, 65535})
    EXPECT_EQ(reverseEval16(sCurveIndex{2, 1}, y, identity), y);

  // Every input up to half the range gives 0 here, so 0 has many inverses, and the lowest is
  // expected.
  const uint16_t zeros[] = {0, 0, 0, 30000, 65535};
  EXPECT_EQ(reverseEval16(sCurveIndex{5, 4}, 0, zeros), 0);

  sCurve gamma;
  const float g = 2.2f;
  buildParametric(gamma, 4096, 1, &g);
  for (int x = 4096; x < 65535; x += 8192) {
    const uint16_t y = eval16(gamma, static_cast<uint16_t>(x));
    // Compares outputs instead of inputs, since neighbouring inputs can share one output word
    // where the curve is shallow.
    EXPECT_NEAR(eval16(gamma, reverseEval16(gamma, y)), y, 2) << x;
  }
  // One sample is no range at all: refused instead of dividing by zero.
  const uint16_t one[] = {1234};
  EXPECT_EQ(reverseEval16(sCurveIndex{1, 0}, 500, one), 0);
}

TEST(Invert, ParametricStaysParametricUntilEdited) {
  sCurve c;
  const float p[5] = {2.4f, 0.9478673f, 0.052132703f, 0.07739938f, 0.04045f};
  buildParametric(c, 1024, 4, p);
  sCurve inv;
  invert(c, inv, 512);
  EXPECT_EQ(inv.type, -4);
  EXPECT_EQ(inv.samples.size(), 512u);
  EXPECT_EQ(0, std::memcmp(inv.params, c.params, sizeof c.params));

  // The edit leaves the stored hash stale while type still says 4. The inverse then has to come
  // from the samples, as negating the type would lose the change.
  c.samples[10] += 1;
  sCurve tab;
  invert(c, tab);
  EXPECT_EQ(tab.type, 0);
  EXPECT_EQ(tab.hash, 0u);
  ASSERT_EQ(tab.samples.size(), 1024u);
  for (int i = 0; i < 1024; i += 100) {
    const uint16_t y = idealWord(i / 1023.0);
    EXPECT_EQ(tab.samples[i], reverseEval16(c, y));
  }
}

TEST(JoinCurves, GammaAgainstItselfIsNearlyIdentity) {
  sCurve g;
  const float gamma = 2.2f;
  buildParametric(g, 4096, 1, &gamma);
  const sCurve j = joinCurves(g, g);
  ASSERT_EQ(j.samples.size(), 256u);
  // 257 is 65535 / 255, the step of an even 256-entry ramp. The lowest entries are skipped because
  // gamma 2.2 crushes them: input 257 comes out as 0.33 of a word, too little to invert.
  for (int i = 8; i < 256; ++i) EXPECT_NEAR(j.samples[i], i * 257, 40) << i;
}

TEST(Resample, KeepsShapeAndBecomesTabulated) {
  sCurve g;
  const float gamma = 2.0f;
  buildParametric(g, 256, 1, &gamma);
  sCurve r = g;
  resample(r, 256);
  EXPECT_EQ(r.type, 1);  // same count: untouched
  resample(r, 1024);
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.hash, 0u);
  ASSERT_EQ(r.samples.size(), 1024u);
  EXPECT_EQ(r.samples.front(), 0);
  EXPECT_EQ(r.samples.back(), 65535);
  // Entry 512 of 1023 lies at 0.5005, whose square is 32 words above a quarter; the tolerance
  // covers that.
  EXPECT_NEAR(r.samples[512], 0.25 * 65535, 300);
}

TEST(CurveTests, MonotonicAndFullRange) {
  sCurve c;
  EXPECT_TRUE(isNonDecreasing(c));
  EXPECT_FALSE(spansFullRange(c));
  c.samples = {0, 10, 10, 65535};
  EXPECT_TRUE(isNonDecreasing(c));
  EXPECT_TRUE(spansFullRange(c));
  c.samples = {0, 10, 9, 65534};
  EXPECT_FALSE(isNonDecreasing(c));
  EXPECT_FALSE(spansFullRange(c));
}

TEST(LinearizeToe, RewritesTheFirstFiftiethOnly) {
  sCurve c;
  const float g = 3.0f;
  buildParametric(c, 4096, 1, &g);
  const sCurve before = c;
  linearizeToe(c);
  // 4096 / 50 is 81 in whole numbers, so entries 0 to 80 become a straight line from 0 towards
  // entry 81, which keeps its value.
  const double slope = static_cast<float>(before.samples[81]) / 81.0f;
  for (int i = 0; i < 81; ++i) EXPECT_EQ(c.samples[i], std::lround(i * slope)) << i;
  for (int i = 81; i < 4096; ++i) ASSERT_EQ(c.samples[i], before.samples[i]);

  sCurve small;
  // 49 / 50 is 0 in whole numbers: there is no toe to rewrite, and the table stays as it was.
  small.samples.assign(49, 7);
  linearizeToe(small);
  EXPECT_EQ(small.samples, std::vector<uint16_t>(49, 7));
}

TEST(LabInputCurves, LStarReachesFullScaleAtV2White) {
  sCurve c[3];
  labInputCurves(c);
  ASSERT_EQ(c[0].samples.size(), 257u);
  // 255 * 257 is 65535. Input 0xFF00 falls at position 255.004 of 256, between two full-scale
  // entries, so interpolation cannot pull white down.
  EXPECT_EQ(c[0].samples[255], 255 * 257);
  EXPECT_EQ(c[0].samples[256], 65535);
  EXPECT_EQ(eval16(c[0], 0xFF00), 65535);
  EXPECT_EQ(c[1].type, 1);
  EXPECT_EQ(c[1].samples, c[2].samples);
  EXPECT_EQ(c[1].samples[128], 32768);
}

TEST(GrayToXYZCurves, FollowLStar) {
  sCurve lin;
  // Two entries make an identity ramp, so output entry i answers for L* = 100 * i / 4095.
  lin.samples = {0, 65535};
  sCurve out[3];
  grayToXYZCurves(lin, out);
  for (auto& c : out) ASSERT_EQ(c.samples.size(), 4096u);
  EXPECT_EQ(out[1].samples[0], 0);
  EXPECT_NEAR(out[1].samples[4095], 65535, 1);
  // L* 50 is Y 0.18419 (CIE).
  EXPECT_NEAR(out[1].samples[2048], 0.18419 * 65535, 20);
  EXPECT_NEAR(out[0].samples[2048], out[1].samples[2048], 2);
}

TEST(EqualizeCurveLengths, ResamplesToTheLongest) {
  sCurve c[2];
  const float g = 2.0f;
  buildParametric(c[0], 256, 1, &g);
  buildParametric(c[1], 1024, 1, &g);
  equalizeCurveLengths(c, 2);
  EXPECT_EQ(c[0].samples.size(), 1024u);
  // The longest curve already has the target count, so it is left alone and keeps its formula.
  EXPECT_EQ(c[1].type, 1);
}
