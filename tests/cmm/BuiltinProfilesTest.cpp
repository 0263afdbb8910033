/*
 * Builds the built-in profiles and checks their header fields, their tags and the results of their
 * curves and tables. Tags are fetched by a four-character signature and a C++ type, and a null
 * pointer means there is nothing to use, so tests assert the pointer before reading through it.
 * Numbers are compared within tolerances, since colorants and curves are computed or rounded. Some
 * cases leave out or spoil an argument to see which tags, names or profiles then result.
 */
#include "cmm/BuiltinProfiles.h"

#include <gtest/gtest.h>

using namespace Tavro::CMM;

namespace {
QString text(const cProfile& p, const char (&sig)[5]) {
  const QString* t = p.tagAs<QString>(iccSig(sig));
  return t ? *t : QStringLiteral("<none>");
}
}  // namespace

TEST(BuiltinProfiles, SrgbColorantsAndWhite) {
  cProfile::ptr_t p = createSRGBProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->deviceClass, kSigMonitor);
  EXPECT_EQ(p->colorSpace, kSigRgb);
  EXPECT_EQ(p->pcs, kSigXyz);
  // The ICC header packs the major version into the top byte and the minor one into the next four
  // bits, so this is 2.3.
  EXPECT_EQ(p->version, 0x02300000u);
  EXPECT_EQ(text(*p, "desc"), QStringLiteral("sRGB IEC61966-2.1"));
  EXPECT_EQ(text(*p, "dmnd"), QStringLiteral("sRGB built-in"));
  EXPECT_EQ(text(*p, "cprt"), QString::fromLatin1(kMakerWebAddress));
  // The three colorants are relative to the D50 connection space, while wtpt holds the D65 white
  // unadapted. That is why its Z is 1.0883 although the colorants' Z values add up to about
  // 0.8248.
  struct Row {
    const char* sig;
    sXYZ xyz;
  } rows[] = {{"rXYZ", {0.4358f, 0.2224f, 0.0139f}},
              {"gXYZ", {0.3853f, 0.7170f, 0.0971f}},
              {"bXYZ", {0.1430f, 0.0606f, 0.7138f}},
              {"wtpt", {0.9502f, 1.0f, 1.0883f}}};
  sXYZ sum{0, 0, 0};
  for (const Row& r : rows) {
    // r.sig is a plain pointer, so the five-character array that iccSig takes is put together
    // again, closing zero included.
    const sXYZ* v = p->tagAs<sXYZ>(iccSig({r.sig[0], r.sig[1], r.sig[2], r.sig[3], 0}));
    ASSERT_TRUE(v) << r.sig;
    EXPECT_NEAR(v->X, r.xyz.X, 5e-4) << r.sig;
    EXPECT_NEAR(v->Y, r.xyz.Y, 5e-4) << r.sig;
    EXPECT_NEAR(v->Z, r.xyz.Z, 5e-4) << r.sig;
    // The white point is no colorant and must stay out of the sum.
    if (r.sig[0] != 'w') {
      sum.X += v->X;
      sum.Y += v->Y;
      sum.Z += v->Z;
    }
  }
  // Full red, green and blue together must give the D50 white. In Y, for example, 0.2224 + 0.7170
  // + 0.0606 = 1.0000.
  EXPECT_NEAR(sum.X, kD50.X, 1e-4);
  EXPECT_NEAR(sum.Y, kD50.Y, 1e-4);
  EXPECT_NEAR(sum.Z, kD50.Z, 1e-4);
  // Version 2: the media white is the tag itself.
  EXPECT_NEAR(p->mediaWhite.Z, 1.0883f, 5e-4);

  const sCurve* trc = p->tagAs<sCurve>(iccSig("gTRC"));
  ASSERT_TRUE(trc);
  EXPECT_EQ(trc->type, 4);
  EXPECT_EQ(trc->samples.size(), 1024u);
  // sRGB 0.5 -> 0.21404.
  EXPECT_NEAR(eval16(*trc, 32768), 0.21404 * 65535, 20);
  const auto* chrm = p->tagAs<sChromaticities>(iccSig("chrm"));
  ASSERT_TRUE(chrm);
  EXPECT_FLOAT_EQ(chrm->c[0].x, 0.64f);
}

TEST(BuiltinProfiles, Gray22IsGammaTwo) {
  sCurve curve;
  // The exponent is 2, so an input of 32768 of 65535, about 0.5, must come out as about 0.25.
  const float g = 2.0f;
  buildParametric(curve, 256, 1, &g);
  const sxyY d50 = xyzToXyY(kD50);
  cProfile::ptr_t p = createGrayProfile(&d50, &curve);
  EXPECT_EQ(p->colorSpace, kSigGray);
  EXPECT_EQ(text(*p, "desc"), QStringLiteral("Gray D50 virtual profile"));
  EXPECT_EQ(text(*p, "dmnd"), QStringLiteral("Gray built-in"));
  EXPECT_EQ(p->findTag(iccSig("cprt")), nullptr);
  const sCurve* k = p->tagAs<sCurve>(iccSig("kTRC"));
  ASSERT_TRUE(k);
  EXPECT_NEAR(eval16(*k, 32768) / 65535.0, 0.25, 1e-3);
}

TEST(BuiltinProfiles, IdentityProfiles) {
  cProfile::ptr_t xyz = createXYZProfile();
  EXPECT_EQ(xyz->deviceClass, kSigAbstract);
  EXPECT_EQ(xyz->colorSpace, kSigXyz);
  EXPECT_EQ(text(*xyz, "desc"), QStringLiteral("XYZ identity"));
  EXPECT_EQ(text(*xyz, "dmnd"), QStringLiteral("XYZ built-in"));
  EXPECT_EQ(text(*xyz, "cprt"), QString::fromLatin1(kMakerWebAddress));
  for (const char* s : {"A2B0", "B2A0", "pre0"}) {
    const cLUT* lut = xyz->tagAs<cLUT>(iccSig({s[0], s[1], s[2], s[3], 0}));
    ASSERT_TRUE(lut) << s;
    ASSERT_TRUE(lut->isValid());
    // The middle channel is compared exactly, not within a tolerance: an identity table must not
    // shift 30000 by even one step.
    const uint16_t in[3] = {1, 30000, 65535};
    uint16_t out[3];
    lut->evaluate(in, out);
    EXPECT_EQ(out[1], 30000);
  }

  const sxyY d50 = xyzToXyY(kD50);
  cProfile::ptr_t lab = createLabProfile(&d50);
  EXPECT_EQ(lab->colorSpace, kSigLab);
  EXPECT_EQ(lab->pcs, kSigLab);
  EXPECT_EQ(text(*lab, "desc"), QStringLiteral("Lab D50 identity"));
  EXPECT_TRUE(lab->findTag(iccSig("A2B0")));
  EXPECT_TRUE(lab->findTag(iccSig("B2A0")));
  EXPECT_FALSE(lab->findTag(iccSig("pre0")));

  sxyY d65;
  // The description depends on the white passed in: 6504 K is named as D65, and a null pointer
  // leaves the white out of the name.
  WhitePointFromTemp(d65, 6504);
  EXPECT_EQ(text(*createLabProfile(&d65), "desc"), QStringLiteral("Lab D65 (daylight) identity"));
  EXPECT_EQ(text(*createLabProfile(nullptr), "desc"), QStringLiteral("Lab identity"));
}

TEST(BuiltinProfiles, RgbProfileRefusesDegeneratePrimaries) {
  const sxyY white{0.3127f, 0.329f, 1.0f};
  // Red and green are the same point, so the primaries span no triangle and no colorants can be
  // solved from them. The result is a null profile.
  const sPrimaries flat{{0.3f, 0.3f, 1}, {0.3f, 0.3f, 1}, {0.2f, 0.1f, 1}};
  EXPECT_FALSE(createRGBProfile(&white, &flat, nullptr));
  // Primaries without a white are ignored.
  const sPrimaries pr{{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}};
  cProfile::ptr_t p = createRGBProfile(nullptr, &pr, nullptr);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->findTag(iccSig("rXYZ")));
  EXPECT_FALSE(p->findTag(iccSig("chrm")));
  EXPECT_EQ(text(*p, "desc"), QStringLiteral("RGB virtual profile"));
}

TEST(BuiltinProfiles, CmykFromTheCompiledInResource) {
  cProfile::ptr_t p = createCMYKProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->deviceClass, iccSig("prtr"));
  EXPECT_EQ(p->colorSpace, kSigCmyk);
  EXPECT_EQ(p->pcs, kSigLab);
  EXPECT_TRUE(p->findTag(iccSig("desc")));
  EXPECT_TRUE(p->findTag(iccSig("dmnd")));
  const cLUT* a2b = p->tagAs<cLUT>(iccSig("A2B0"));
  ASSERT_TRUE(a2b);
  EXPECT_EQ(a2b->inputChannels(), 4);
  EXPECT_EQ(a2b->outputChannels(), 3);
  // Paper white is light, full black is dark.
  const uint16_t paper[4] = {0, 0, 0, 0}, black[4] = {65535, 65535, 65535, 65535};
  uint16_t lab[3];
  a2b->evaluate(paper, lab);
  // The first output is lightness: 0xE000 is 87.5 percent of the 16-bit range and 0x4000 is 25
  // percent. Wide limits suffice to catch inverted inks.
  EXPECT_GT(lab[0], 0xE000);
  a2b->evaluate(black, lab);
  EXPECT_LT(lab[0], 0x4000);
}
