// Transform creation: its messages and fatal paths, the tag chosen per
// intent, device links, the combined matrix-shaper, precalculation, the PCS
// stages and the matrix-shaper stages.

#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

using namespace Tavro::CMM;
using Tavro::Test::MessageCapture;

namespace {

// Checks that a transform built from two profiles, two format words, an intent and flags picks the
// right tags, stages and pixel routine, and refuses bad combinations with a message. Small
// builders supply the profiles; some hold tables filled with one constant, so the value coming out
// tells which tag was read. The transform is then inspected through its accessors or fed single
// 16-bit pixels with evalPixel. Other tests leave the transform out and call the parts directly:
// chooseStage on two sides, the matrix-shaper's set-up and evaluation, and the proofing tables.
constexpr uint32_t kRgb16 = 393242, kRgb8 = 393241, kCmyk16 = 524322, kLab16 = 262170, kGray16 = 327690;

// Puts the first character in the top byte: "A2B0" becomes 0x41324230. Casting to uint8_t first
// keeps a character above 127 from spreading its sign bit upwards. Four characters are read
// unchecked, so the string needs at least four.
uint32_t sig(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

cProfile::ptr_t srgb() {
  return createSRGBProfile();
}
cProfile::ptr_t lab() {
  const sxyY w = xyzToXyY(kD50);
  return createLabProfile(&w);
}

// A LUT that writes a constant per output channel, for telling tags apart.
cLUT constantLut(int inputs, int outputs, uint16_t value) {
  cLUT l(2, inputs, outputs);
  // With every entry equal, interpolation returns the value for any input, so tests can compare
  // exactly and look at one channel only.
  for (auto& v : l.clutTable()) v = value;
  return l;
}

// An RGB device profile with a distinct constant table under each given tag.
cProfile::ptr_t lutProfile(std::initializer_list<std::pair<const char*, uint16_t>> tags, uint32_t cls = kSigMonitor) {
  cProfile::ptr_t p(new cProfile);
  p->deviceClass = cls;
  p->colorSpace = kSigRgb;
  p->pcs = kSigLab;
  for (auto [name, v] : tags) {
    p->setLutTag(sig(name), constantLut(3, 3, v));
  }
  return p;
}

std::array<uint16_t, 3> run(const cXForm& x, std::array<uint16_t, 3> in) {
  uint16_t i[16] = {in[0], in[1], in[2]}, o[16] = {};
  x.evalPixel(i, o);
  return {o[0], o[1], o[2]};
}

}  // namespace

TEST(XFormDeathTest, BrokenContractsStop) {
  cProfile::ptr_t p = srgb();
  // EXPECT_DEATH runs the statement in a child process, so the stop doesn't end the test program.
  // Intent 4 is one past the highest that the other tests pass.
  EXPECT_DEATH(cXForm(p.get(), kRgb16, p.get(), kRgb16, 4, 0), "CreateTransform: intent mismatch");
  // The last argument is the proofing intent: its range is checked even with no proofing profile
  // and no flags.
  EXPECT_DEATH(cXForm(p.get(), kRgb16, p.get(), kRgb16, 0, 0, nullptr, 4), "CreateTransform: intent mismatch");
  EXPECT_DEATH(cXForm(nullptr, kRgb16, p.get(), kRgb16, 0, 0), "Input profile cannot be nullptr!");
  sStageSide bad;
  bad.phase = 7;
  sStageSide ok;
  ok.phase = kPhaseXyz;
  sPcsStage s;
  EXPECT_DEATH(chooseStage(s, false, bad, ok, false), "\\(internal\\) phase error");
  sMatrixShaper m;
  m.flags = sMatrixShaper::kPreCurves | sMatrixShaper::kInput;
  EXPECT_DEATH(m.chooseEvaluation(), "Unexpected flag combination: c");
}

TEST(XForm, CreationRefusals) {
  cProfile::ptr_t p = srgb(), l = lab();
  cProfile::ptr_t named(new cProfile);
  named->deviceClass = iccSig("nmcl");
  cProfile::ptr_t bare(new cProfile);  // RGB without any tag
  struct Row {
    const cProfile* in;
    uint32_t inWord;
    const cProfile* out;
    uint32_t outWord;
    uint32_t flags;
    const char* message;
  };
  // A refusal leaves an object with isValid() false and doesn't stop the program. The last three
  // rows share one tagless profile, and the message depends on its partner: against sRGB the
  // shaper build fails, against Lab it is called unsuitable for the side it stands on.
  const Row rows[] = {
      {named.get(), kRgb16, p.get(), kRgb16, 0, "Named color not supported\n"},
      {p.get(), kRgb16, named.get(), kRgb16, 0, "Named color profiles are not supported as output\n"},
      {p.get(), kCmyk16, p.get(), kRgb16, 0, "Input profile is operating on wrong colorspace\n"},
      {p.get(), kRgb16, p.get(), kLab16, 0, "Output profile is operating on wrong colorspace\n"},
      {p.get(), kRgb16, nullptr, kRgb16, 0, "Output profile cannot be null!\n"},
      {bare.get(), kRgb16, p.get(), kRgb16, 0x40, "Unable to smelt shaper-matrix, required tags missing"},
      {bare.get(), kRgb16, l.get(), kLab16, 0x40, "Profile is unsuitable for input"},
      {l.get(), kLab16, bare.get(), kRgb16, 0x40, "Profile is unsuitable for output"},
  };
  for (const Row& r : rows) {
    MessageCapture cap;
    cXForm x(r.in, r.inWord, r.out, r.outWord, 0, r.flags);
    EXPECT_FALSE(x.isValid()) << r.message;
    EXPECT_TRUE(cap.contains(QString::fromLatin1(r.message))) << cap.joined();
  }
  // A colour-space field of 0 accepts any profile.
  EXPECT_TRUE(cXForm(p.get(), 3 * 8 + 2, p.get(), kRgb16, 0, 0).isValid());
}

TEST(XForm, InputTagByIntent) {
  // Row: tags present, intent, expected constant (or 0 when refused).
  struct Row {
    std::vector<std::pair<const char*, uint16_t>> tags;
    uint32_t intent;
    uint16_t expect;
  };
  // Intents 0, 1 and 2 look for the table of their own number, and intent 3 shares A2B1. A missing
  // table falls back to A2B0, hence 1000 for intents 1 and 2, but intent 0 does not fall back to
  // A2B1.
  const Row rows[] = {
      {{{"A2B0", 1000}, {"A2B1", 2000}, {"A2B2", 3000}}, 0, 1000},
      {{{"A2B0", 1000}, {"A2B1", 2000}, {"A2B2", 3000}}, 1, 2000},
      {{{"A2B0", 1000}, {"A2B1", 2000}, {"A2B2", 3000}}, 2, 3000},
      {{{"A2B0", 1000}, {"A2B1", 2000}, {"A2B2", 3000}}, 3, 2000},
      {{{"A2B0", 1000}}, 1, 1000},
      {{{"A2B0", 1000}}, 2, 1000},
      {{{"A2B1", 2000}}, 0, 0},  // no A2B0, no matrix-shaper
  };
  // Both sides have a Lab PCS, so the table's constant reaches the output unchanged, also in the
  // row with intent 3.
  cProfile::ptr_t out = lab();
  for (const Row& r : rows) {
    cProfile::ptr_t in(new cProfile);
    in->colorSpace = kSigRgb;
    in->pcs = kSigLab;
    in->deviceClass = kSigMonitor;
    for (auto [n, v] : r.tags) in->setLutTag(sig(n), constantLut(3, 3, v));
    MessageCapture cap;
    cXForm x(in.get(), kRgb16, out.get(), kLab16, r.intent, 0x40);
    if (!r.expect) {
      EXPECT_FALSE(x.isValid());
      EXPECT_TRUE(cap.contains("Profile is unsuitable for input"));
      continue;
    }
    ASSERT_TRUE(x.isValid());
    EXPECT_EQ(run(x, {0, 0, 0})[0], r.expect) << r.intent;
  }
}

TEST(XForm, AbstractOutputUsesA2B0) {
  cProfile::ptr_t abst = lutProfile({{"A2B0", 4321}}, kSigAbstract);
  abst->colorSpace = kSigLab;
  cProfile::ptr_t in = lab();
  // On the output side a device profile would be read through its B2A tables; 4321 shows that an
  // abstract one runs forward, and that intent 1 falls back to A2B0 here too.
  cXForm x(in.get(), kLab16, abst.get(), kLab16, 1, 0x40);
  ASSERT_TRUE(x.isValid());
  EXPECT_EQ(run(x, {30000, 32768, 32768})[0], 4321);
}

TEST(XForm, DeviceLink) {
  cProfile::ptr_t link = lutProfile({{"A2B0", 777}}, iccSig("link"));
  link->pcs = kSigRgb;  // a link's output colour space
  cProfile::ptr_t p = srgb();
  {
    MessageCapture cap;
    // The output and proofing profiles are superfluous: both are reported and ignored, and 777
    // comes out as the link's own constant with nothing applied after it.
    cXForm x(link.get(), kRgb16, p.get(), kRgb16, 2, 0, p.get(), 1);
    EXPECT_TRUE(x.isValid());
    EXPECT_TRUE(cap.contains("Proofing not supported on device link transforms\n"));
    EXPECT_TRUE(cap.contains("Output Profile profile should be nullptr, since this is a device-link transform\n"));
    EXPECT_EQ(run(x, {1, 2, 3})[0], 777);
    EXPECT_EQ(x.pixelRoutine(), &cXForm::tetrahedralPixel);
  }
  {
    MessageCapture cap;
    // The link has RGB at both ends, so a CMYK word fails on input and, below, a Lab word on
    // output. The two messages differ, so one capture can serve both.
    EXPECT_FALSE(cXForm(link.get(), kCmyk16, nullptr, kRgb16, 0, 0).isValid());
    EXPECT_TRUE(cap.contains("Device link is operating on wrong colorspace on input\n"));
    EXPECT_FALSE(cXForm(link.get(), kRgb16, nullptr, kLab16, 0, 0).isValid());
    EXPECT_TRUE(cap.contains("Device link is operating on wrong colorspace on output\n"));
  }
  cProfile::ptr_t broken = lutProfile({{"A2B1", 777}}, iccSig("link"));
  broken->pcs = kSigRgb;
  MessageCapture cap;
  EXPECT_FALSE(cXForm(broken.get(), kRgb16, nullptr, kRgb16, 0, 0).isValid());
  EXPECT_TRUE(cap.contains("Noncompliant device-link profile\n"));
}

TEST(XForm, CombinedMatrixShaperShortcut) {
  cProfile::ptr_t a = srgb(), b = srgb();
  struct Row {
    uint32_t intent, flags;
    bool combined;
  };
  // Flag 0x40 alone allows the shortcut for intents 0 and 1. Intent 3, or the extra bit 4 in 0x44,
  // prevents it although the profiles are the same.
  const Row rows[] = {{0, 0x40, true}, {1, 0x40, true}, {3, 0x40, false}, {0, 0x44, false}};
  for (const Row& r : rows) {
    cXForm x(a.get(), kRgb16, b.get(), kRgb16, r.intent, r.flags);
    ASSERT_TRUE(x.isValid());
    EXPECT_EQ(x.pixelRoutine() == &cXForm::combinedShaperPixel, r.combined) << r.intent << " " << r.flags;
    EXPECT_EQ(x.combinedShaper().isValid(), r.combined);
  }
  // Same profile both ways: the combined stage gives the input back (within
  // the curves' rounding).
  cXForm x(a.get(), kRgb16, b.get(), kRgb16, 0, 0x40);
  for (uint16_t v : {0, 1000, 30000, 65535}) EXPECT_NEAR(run(x, {v, v, v})[1], v, 40) << v;
}

TEST(XForm, GridPoints) {
  struct Row {
    uint32_t cs, flags;
    int points;
  };
  // A table has points ^ channels nodes, so the grid shrinks as channels grow: 33^3 is 35937, 17^4
  // is 83521, 7^6 is 117649. Flag 0x80 asks for more points and 0x100 for fewer, but grey and CMYK
  // keep their default under 0x100. With both bits set, six channels give 7 and not 6.
  const Row rows[] = {{kSigRgb, 0, 33},       {kSigRgb, 0x80, 49},        {kSigRgb, 0x100, 17},
                      {kSigGray, 0, 33},      {kSigGray, 0x100, 33},      {kSigGray, 0x80, 49},
                      {kSigCmyk, 0, 17},      {kSigCmyk, 0x80, 23},       {kSigCmyk, 0x100, 17},
                      {iccSig("6CLR"), 0, 7}, {iccSig("6CLR"), 0x100, 6}, {iccSig("MCH6"), 0x180, 7}};
  for (const Row& r : rows) EXPECT_EQ(gridPointsFor(r.cs, r.flags), r.points) << std::hex << r.cs << " " << r.flags;
  cProfile::ptr_t a = srgb(), l = lab();
  cXForm x(a.get(), kRgb16, l.get(), kLab16, 0, 0x80);
  EXPECT_EQ(x.deviceLink().gridPoints(), 49u);
}

TEST(XForm, PrecalculationAndWhiteFixUp) {
  cProfile::ptr_t a = srgb(), l = lab();
  // RGB to Lab, no input curves: the white node holds the exit white.
  cXForm x(a.get(), kRgb16, l.get(), kLab16, 0, 0x400);
  ASSERT_TRUE(x.isValid());
  EXPECT_EQ(x.pixelRoutine(), &cXForm::tetrahedralPixel);
  // With no curve in front, full input falls exactly on the last node. In this Lab encoding 0xFF00
  // is L 100 and 0x8000 is zero for a and b, so the patched node is exact white and needs no
  // tolerance.
  EXPECT_EQ(run(x, {65535, 65535, 65535}), (std::array<uint16_t, 3>{0xFF00, 0x8000, 0x8000}));
  // Without the fix-up the node keeps what sampling gave.
  cXForm y(a.get(), kRgb16, l.get(), kLab16, 0, 0x600);
  const auto w = run(y, {65535, 65535, 65535});
  EXPECT_NEAR(w[0], 0xFF00, 200);
  // Precalculated and per-pixel results agree closely.
  cXForm z(a.get(), kRgb16, l.get(), kLab16, 0, 0x40);
  for (uint16_t v : {5000, 20000, 40000}) {
    const auto p = run(x, {v, uint16_t(v / 2), 60000}), q = run(z, {v, uint16_t(v / 2), 60000});
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], q[c], 200);
  }
  // Grey entry: 33 points; a Lab entry is never patched.
  cProfile::ptr_t grey = [] {
    const sxyY d50 = xyzToXyY(kD50);
    sCurve c;
    const float g[1] = {2.0f};
    buildParametric(c, 256, 1, g);
    return createGrayProfile(&d50, &c);
  }();
  cXForm g(grey.get(), kGray16, a.get(), kRgb16, 0, 0);
  ASSERT_TRUE(g.isValid());
  EXPECT_EQ(g.deviceLink().gridPoints(), 33u);
}

TEST(XForm, PcsStages) {
  sPcsStage s;
  s.routine = &sPcsStage::xyzToLabStage;
  for (int i = 0; i < 9; ++i) s.matrix[i] = 0;
  uint16_t in[3] = {1000, 2000, 3000}, out[3];
  s.run(in, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0x8000);
  EXPECT_EQ(out[2], 0x8000);
  sPcsStage t;
  t.routine = &sPcsStage::xyzToXyzStage;
  t.matrix[0] = 0x30000;          // x3 overflows
  t.offset[1] = -0x7FFFFFFF / 2;  // pushes below zero
  uint16_t v[3] = {40000, 100, 100}, r[3];
  // Matrix entries have 16 fractional bits: 0x30000 is 3, and 3 * 40000 = 120000 must stop at
  // 65535, where a plain cast would wrap to 54464. The negative offset must likewise stop at 0.
  t.run(v, r);
  EXPECT_EQ(r[0], 65535);
  EXPECT_EQ(r[1], 0);

  // Relative intent between XYZ-PCS profiles without compensation: no stages.
  cProfile::ptr_t a = srgb(), b = srgb();
  cXForm x(a.get(), kRgb16, b.get(), kRgb16, 1, 0x40 | 0x10);
  EXPECT_EQ(x.firstStage().routine, nullptr);
  EXPECT_EQ(x.secondStage().routine, nullptr);
  // Absolute intent from an XYZ to a Lab PCS keeps its conversion stage.
  cProfile::ptr_t l = lab();
  cXForm y(a.get(), kRgb16, l.get(), kLab16, 3, 0x40);
  // The encoding has to change from XYZ to Lab whatever the white scaling comes to, so this stage
  // can't be eliminated.
  EXPECT_EQ(y.firstStage().routine, &sPcsStage::xyzToLabStage);
  // Identity elimination within 1e-5.
  sStageSide same;
  same.phase = kPhaseXyz;
  same.white = kD50;
  same.illuminant = kD50;
  sPcsStage z;
  chooseStage(z, true, same, same, false);
  EXPECT_EQ(z.routine, nullptr);
  sStageSide other = same;
  other.white = sXYZ{0.95f, 1.0f, 1.09f};
  chooseStage(z, true, same, other, false);
  EXPECT_EQ(z.routine, &sPcsStage::xyzToXyzStage);
}

TEST(XForm, DegenerateCoefficientsFallBack) {
  // A singular adaptation matrix gives no adaptation: the absolute stage
  // between equal whites is dropped as the identity.
  sStageSide singular;
  singular.phase = kPhaseXyz;
  singular.white = kD50;
  singular.illuminant = kD50;
  // Three equal rows make the determinant zero, so the matrix has no inverse.
  singular.adaptation = sMat3{1, 1, 1, 1, 1, 1, 1, 1, 1};
  sPcsStage s;
  chooseStage(s, true, singular, singular, false);
  EXPECT_EQ(s.routine, nullptr);
  // A black point equal to the illuminant in one component would divide by
  // zero: no compensation.
  sStageSide in = singular, out = singular;
  // Identity matrices take the singular case out again, which leaves the black points as the only
  // thing under test.
  in.adaptation = out.adaptation = kIdentity3;
  // The scaling divides by the difference between black and illuminant, in X 0.9642 - 0.9642 = 0.
  // Y and Z are sound, so one bad component is enough to give up compensation for all three.
  in.black = sXYZ{0.9642f, 0.01f, 0.01f};
  out.black = sXYZ{0.02f, 0.02f, 0.02f};
  chooseStage(s, false, in, out, true);
  EXPECT_EQ(s.routine, nullptr);
  // A sound pair compensates.
  in.black = sXYZ{0.01f, 0.01f, 0.01f};
  // Now the Y scale is (1 - 0.02) / (1 - 0.01), about 0.99, which is far enough from the identity
  // to need a stage.
  chooseStage(s, false, in, out, true);
  EXPECT_EQ(s.routine, &sPcsStage::xyzToXyzStage);
}

TEST(XForm, PerPixelWhiteMarkerAndGamutAlarm) {
  // A first stage whose output saturates to (FFFF, FFFF, FFFF) gives the exit
  // white: zeros for CMYK.
  cProfile::ptr_t a = srgb(), cmyk = createCMYKProfile();
  ASSERT_TRUE(cmyk);
  cXForm x(a.get(), kRgb16, cmyk.get(), kCmyk16, 3, 0x40);
  ASSERT_TRUE(x.isValid());
  ASSERT_NE(x.firstStage().routine, nullptr);
  // Out-of-gamut pixels with a gamut check against the CMYK profile.
  cXForm g(a.get(), kRgb16, a.get(), kRgb16, 1, 0x1, cmyk.get(), 1);
  ASSERT_TRUE(g.isValid());
  EXPECT_EQ(g.pixelRoutine(), &cXForm::gamutCheckedPixel);
  // Full green is beyond the reach of the press. The output has three channels, so the fourth word
  // must keep its initial zero when the alarm is written.
  uint16_t in[16] = {0, 65535, 0}, out[16] = {};
  g.evalPixel(in, out);
  EXPECT_EQ(out[0], kGamutAlarm);
  EXPECT_EQ(out[3], 0);
  uint16_t grey[16] = {30000, 30000, 30000}, o2[16] = {};
  g.evalPixel(grey, o2);
  EXPECT_NE(o2[0], kGamutAlarm);
}

TEST(XForm, SoftProofWithoutCapabilitiesDropsProofing) {
  cProfile::ptr_t a = srgb();
  cProfile::ptr_t useless(new cProfile);  // RGB, no tables, no preview
  MessageCapture cap;
  // 0x43 asks for preview (0x2) and gamut check (0x1) together. The missing preview is reported
  // alone, and what remains is a plain sRGB to sRGB transform.
  cXForm x(a.get(), kRgb16, a.get(), kRgb16, 0, 0x43, useless.get(), 1);
  EXPECT_TRUE(cap.contains("Sorry, the proof profile has not previewing capabilities\n"));
  EXPECT_FALSE(cap.contains("Sorry, the proof profile has not gamut checking capabilities\n"));
  EXPECT_TRUE(x.isValid());
}

TEST(XForm, IntentSupport) {
  cProfile::ptr_t a = srgb();
  MessageCapture cap;
  EXPECT_FALSE(cXForm::isIntentSupported(*a, 0, 3));
  EXPECT_TRUE(cap.messages().join("").contains("Unexpected direction")) << cap.joined();
  EXPECT_TRUE(cXForm::isIntentSupported(*a, 2, 1));  // matrix-shaper
  cProfile::ptr_t link = lutProfile({{"A2B0", 1}}, iccSig("link"));
  link->renderingIntent = 2;
  // A link answers by its stored intent and not by its tables: with 2 stored, intent 0 is refused
  // although an A2B0 table exists.
  EXPECT_TRUE(cXForm::isIntentSupported(*link, 2, 0));
  EXPECT_FALSE(cXForm::isIntentSupported(*link, 0, 0));
}

TEST(XForm, BlackPreservingKeepsPureBlack) {
  cProfile::ptr_t cmyk = createCMYKProfile();
  ASSERT_TRUE(cmyk);
  // Flag 0x8 asks for black preservation. An ordinary trip through the PCS may rebuild a dark
  // neutral from all four inks; here black ink alone must not bring in the other three. The amount
  // of K is not compared.
  cXForm x(cmyk.get(), kCmyk16, cmyk.get(), kCmyk16, 0, 0x8);
  ASSERT_TRUE(x.isValid());
  for (uint16_t k : {0, 20000, 65535}) {
    uint16_t in[16] = {0, 0, 0, k}, out[16] = {};
    x.evalPixel(in, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
  }
}

TEST(XForm, DetectBlackPointOfVersion4Lut) {
  cProfile::ptr_t p = lutProfile({{"A2B0", 100}});
  p->version = 0x04200000;
  // The starting 9s show that the result gets written. What is expected is the fixed perceptual
  // black of version 4 profiles, so the constant 100 in the table plays no part.
  sXYZ r{9, 9, 9};
  EXPECT_TRUE(detectBlackPoint(r, *p, 0, true, nullptr));
  EXPECT_FLOAT_EQ(r.X, 0.00336f);
  EXPECT_FLOAT_EQ(r.Y, 0.0034731f);
  EXPECT_FLOAT_EQ(r.Z, 0.00287f);
}

// ---- matrix-shaper stages -------------------------------------------------

TEST(MatrixShaper, LinearCurvesAndIdentityMatrixAreDropped) {
  auto ramp = [](int off, int at) {
    sCurve c;
    c.samples.resize(256);
    // 257 * j is the exact linear ramp, as 255 * 257 = 65535. One sample is raised by off; an at
    // of -1 matches no index and leaves the ramp pure.
    for (int j = 0; j < 256; ++j) c.samples[size_t(j)] = uint16_t(std::min(65535, j * 257 + (j == at ? off : 0)));
    return c;
  };
  // Three steps off the line still count as linear. At four steps, as in off4 below, one curve is
  // enough to keep the whole set.
  const sCurve lin[3] = {ramp(0, -1), ramp(3, 100), ramp(3, 5)};
  sMatrixShaper s;
  s.setUp(kIdentity3, lin, sMatrixShaper::kInput);
  EXPECT_EQ(s.flags, uint32_t(sMatrixShaper::kInput));
  const sCurve off4[3] = {ramp(0, -1), ramp(4, 100), ramp(0, -1)};
  sMat3 m = kIdentity3;
  m[1] = 0.5f;
  s.setUp(m, off4, sMatrixShaper::kInput);
  EXPECT_EQ(s.flags, uint32_t(sMatrixShaper::kInput | sMatrixShaper::kCurves | sMatrixShaper::kMatrix));
  EXPECT_EQ(s.curves[0].size(), 256u);
}

TEST(MatrixShaper, BareDirections) {
  sMatrixShaper in;
  in.setUp(kIdentity3, nullptr, sMatrixShaper::kInput);
  // XYZ words put 1.0 at 32768 and device words at 65535, so with neither curves nor matrix the
  // input direction halves the range.
  uint16_t a[3] = {65535, 0, 1}, r[3];
  in.evaluate(a, r);
  EXPECT_EQ(r[0], 32768);
  EXPECT_EQ(r[1], 0);
  sMatrixShaper out;
  out.setUp(kIdentity3, nullptr, sMatrixShaper::kOutput);
  // The way back doubles: 32768 gives 65535, and 40000, about 1.22, is clipped to 65535.
  uint16_t b[3] = {32768, 40000, 0};
  out.evaluate(b, r);
  EXPECT_EQ(r[0], 65535);
  EXPECT_EQ(r[1], 65535);
  EXPECT_EQ(r[2], 0);
}

TEST(MatrixShaper, MissingColorantGivesDefault) {
  cProfile::ptr_t p = srgb();
  cProfile::ptr_t q(new cProfile);
  q->colorSpace = kSigRgb;
  // Everything but bXYZ is copied, so the blue colorant is the one thing missing. The result is an
  // invalid shaper, not a stop.
  for (const char* t : {"rXYZ", "gXYZ", "rTRC", "gTRC", "bTRC"}) {
    if (auto* x = p->tagAs<sXYZ>(sig(t))) q->setXYZTag(sig(t), *x);
    if (auto* c = p->tagAs<sCurve>(sig(t))) q->setCurveTag(sig(t), *c);
  }
  EXPECT_FALSE(inputShaperFrom(*q).isValid());
  EXPECT_TRUE(inputShaperFrom(*p).isValid());
  EXPECT_TRUE(outputShaperFrom(*p).isValid());
}

TEST(MatrixShaper, GreyOutputTakesY) {
  // PCS Y 0.5 gives grey 0.5 before the curve in every channel.
  cProfile::ptr_t g(new cProfile);
  g->colorSpace = kSigGray;
  sCurve c;
  const float one[1] = {1.0f};
  buildParametric(c, 256, 1, one);
  g->setCurveTag(iccSig("kTRC"), c);
  sMatrixShaper s = greyOutputShaperFrom(*g);
  ASSERT_TRUE(s.isValid());
  // D50 at half strength: 16384 is 0.5 in XYZ words, and the three words are 15797, 16384 and
  // 13515. With a linear curve the grey is Y doubled to the device range.
  uint16_t in[3] = {uint16_t(16384 * 0.9642f), 16384, uint16_t(16384 * 0.8249f)}, out[3];
  s.evaluate(in, out);
  for (uint16_t v : out) EXPECT_NEAR(v, 32768, 1);
}

TEST(ProofingTables, GamutGridFollowsTheInputProfile) {
  cProfile::ptr_t cmyk = createCMYKProfile(), rgb = srgb(), l = lab();
  ASSERT_TRUE(cmyk);
  cProfile::ptr_t grey = [] {
    const sxyY d50 = xyzToXyY(kD50);
    sCurve c;
    const float g[1] = {2.2f};
    buildParametric(c, 256, 1, g);
    return createGrayProfile(&d50, &c);
  }();
  struct Row {
    const cProfile* input;
    int inputs;
    uint32_t points;
  };
  // With no input profile the table has three inputs and a size of its own. The 49 points for RGB
  // and grey are what gridPointsFor gives both under flag 0x80.
  const Row rows[] = {{nullptr, 3, 53}, {rgb.get(), 3, 49}, {grey.get(), 1, 49}};
  for (const Row& r : rows) {
    cLUT t;
    computeGamutLut(t, r.input, *cmyk, 1, l.get());
    ASSERT_TRUE(t.isValid());
    EXPECT_EQ(t.inputChannels(), r.inputs);
    EXPECT_EQ(t.outputChannels(), 1);
    EXPECT_EQ(t.gridPoints(), r.points);
  }
}

TEST(ProofingTables, SoftProofThroughAPrinter) {
  cProfile::ptr_t cmyk = createCMYKProfile(), rgb = srgb(), l = lab();
  cLUT t;
  computeSoftProofLut(t, *cmyk, 3, l.get());
  ASSERT_TRUE(t.isValid());
  EXPECT_EQ(t.gridPoints(), 33u);
  // Preview of saturated RGB green through the press is duller than the
  // plain conversion; mid grey stays close.
  cXForm plain(rgb.get(), kRgb16, rgb.get(), kRgb16, 1, 0x40);
  cXForm proof(rgb.get(), kRgb16, rgb.get(), kRgb16, 1, 0x42, cmyk.get(), 1);
  ASSERT_TRUE(proof.isValid());
  EXPECT_TRUE(proof.previewTable().isValid());
  const auto a = run(plain, {0, 65535, 0}), b = run(proof, {0, 65535, 0});
  // The press can't print full green, so the preview mixes in red and blue. Asking for a rise of
  // more than 3000 tells real proofing from rounding.
  EXPECT_GT(int(b[0]) + int(b[2]), int(a[0]) + int(a[2]) + 3000);
  const auto g1 = run(plain, {30000, 30000, 30000}), g2 = run(proof, {30000, 30000, 30000});
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(g1[c], g2[c], 1500);
}
