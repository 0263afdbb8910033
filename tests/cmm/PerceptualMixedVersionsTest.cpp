// Perceptual transforms between the CMYK built-in (version 2, Lab PCS, LUT
// tags) and version-4 matrix-shaper RGB profiles compensate black in XYZ,
// so they read both profiles' illuminants; Little CMS judges the results.

#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"

#include <QFile>
#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

using namespace Tavro::CMM;

namespace {

const char* const kColordSrgb = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kColordAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
constexpr uint32_t kRgbWord16 = 393242u;
constexpr uint32_t kCmykWord16 = 524322u;

cProfile::ptr_t fileProfile(const char* path) {
  cProfile::ptr_t p(new cProfile);
  return p->load(QString::fromLatin1(path)) ? p : cProfile::ptr_t();
}

TEST(PerceptualMixedVersions, CmykBuiltinHasTheD50Illuminant) {
  cProfile::ptr_t cmyk = createCMYKProfile();
  ASSERT_TRUE(cmyk);
  // The header stores s15.16 numbers: 0.9642 and 0.8249 round to 63190 and 54061.
  EXPECT_FLOAT_EQ(cmyk->illuminant.X, 63190.0f / 65536.0f);
  EXPECT_FLOAT_EQ(cmyk->illuminant.Y, 1.0f);
  EXPECT_FLOAT_EQ(cmyk->illuminant.Z, 54061.0f / 65536.0f);
}

#ifdef BRISEL_HAVE_LCMS2

struct Lcms {
  cmsHPROFILE h = nullptr;
  explicit Lcms(cmsHPROFILE p) : h(p) {}
  ~Lcms() {
    if (h) cmsCloseProfile(h);
  }
};

cmsHPROFILE lcmsCmykBuiltin() {
  createCMYKProfile();  // makes the resource available
  QFile f(QString::fromLatin1(kCmykResource));
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray b = f.readAll();
  return cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
}

struct Leg {
  cProfile::ptr_t ours;
  cmsHPROFILE theirs;
  uint32_t word;
  cmsUInt32Number lcmsFormat;
  int channels;
};

// Converts n pixels with our perceptual transform (precalculated, as the
// plane copies use it) and with Little CMS's, and reports the CIE76
// difference of the two results, both taken to Lab through the output
// profile by Little CMS.
struct Comparison {
  double mean = 0, max = 0;
  std::vector<uint16_t> ours, theirs;
};

Comparison compare(const Leg& in, const Leg& out, const std::vector<uint16_t>& src) {
  Comparison c;
  const size_t n = src.size() / size_t(in.channels);
  cXForm xf(in.ours.get(), in.word, out.ours.get(), out.word, 0, 0);
  EXPECT_TRUE(xf.isValid());
  if (!xf.isValid()) {
    c.max = 1e9;
    return c;
  }
  c.ours.resize(n * size_t(out.channels));
  c.theirs.resize(c.ours.size());
  cInternalProcessing proc(xf);
  proc.Process(src.data(), c.ours.data(), int32_t(n));
  cmsHTRANSFORM t = cmsCreateTransform(in.theirs, in.lcmsFormat, out.theirs, out.lcmsFormat, INTENT_PERCEPTUAL, 0);
  cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
  cmsHTRANSFORM judge = cmsCreateTransform(out.theirs, out.lcmsFormat, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                           cmsFLAGS_NOOPTIMIZE);
  EXPECT_TRUE(t && judge);
  if (t && judge) {
    cmsDoTransform(t, src.data(), c.theirs.data(), cmsUInt32Number(n));
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      cmsCIELab a, b;
      cmsDoTransform(judge, &c.ours[i * size_t(out.channels)], &a, 1);
      cmsDoTransform(judge, &c.theirs[i * size_t(out.channels)], &b, 1);
      const double e = cmsDeltaE(&a, &b);
      sum += e;
      c.max = std::max(c.max, e);
    }
    c.mean = n ? sum / double(n) : 0;
  } else {
    c.max = 1e9;
  }
  if (t) cmsDeleteTransform(t);
  if (judge) cmsDeleteTransform(judge);
  cmsCloseProfile(lab);
  return c;
}

class PerceptualMixedVersionsLcms : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromLatin1(kColordSrgb)) || !QFile::exists(QString::fromLatin1(kColordAdobe)))
      GTEST_SKIP() << "colord-data is not installed";
    m_cmyk = Leg{createCMYKProfile(), lcmsCmykBuiltin(), kCmykWord16, TYPE_CMYK_16, 4};
    m_srgb = Leg{fileProfile(kColordSrgb), cmsOpenProfileFromFile(kColordSrgb, "r"), kRgbWord16, TYPE_RGB_16, 3};
    m_adobe = Leg{fileProfile(kColordAdobe), cmsOpenProfileFromFile(kColordAdobe, "r"), kRgbWord16, TYPE_RGB_16, 3};
    for (const Leg* l : {&m_cmyk, &m_srgb, &m_adobe}) ASSERT_TRUE(l->ours && l->theirs);
    ASSERT_FALSE(m_cmyk.ours->isVersion4());
    ASSERT_TRUE(m_srgb.ours->isVersion4() && m_adobe.ours->isVersion4());
  }
  void TearDown() override {
    for (Leg* l : {&m_cmyk, &m_srgb, &m_adobe})
      if (l->theirs) cmsCloseProfile(l->theirs);
  }
  Leg m_cmyk, m_srgb, m_adobe;
};

// Both directions of one colour each, with Little CMS's 16-bit results.
TEST_F(PerceptualMixedVersionsLcms, WorkedColoursMatchLittleCms) {
  struct Case {
    bool fromCmyk;
    std::vector<uint16_t> in;
    std::vector<uint16_t> lcms;
    double maxDeltaE;  // into CMYK the black points differ (below)
  };
  const Case cases[] = {
      {true, {43876, 37862, 43604, 15675}, {23705, 23835, 22172}, 1.0},
      {false, {40000, 30000, 20000}, {0, 21760, 41199, 30349}, 2.5},
  };
  for (const Case& k : cases) {
    const Leg& in = k.fromCmyk ? m_cmyk : m_srgb;
    const Leg& out = k.fromCmyk ? m_srgb : m_cmyk;
    const Comparison c = compare(in, out, k.in);
    ASSERT_EQ(c.theirs, k.lcms) << "Little CMS itself changed";
    EXPECT_LT(c.max, k.maxDeltaE) << (k.fromCmyk ? "CMYK -> sRGB" : "sRGB -> CMYK");
    if (k.fromCmyk) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.ours[size_t(i)], k.lcms[size_t(i)], 200) << i;
    }
  }
}

// Random colours both ways between the CMYK built-in and two version-4 RGB
// profiles. Out of CMYK the two engines agree closely (the mean stays far
// below 0.1, a few of the darkest colours differ by up to about 2.9). Into
// CMYK they agree except in the darkest colours: Little CMS finds the black
// point of a CMYK output profile by a round trip of its own (Y 0.0134 for
// the built-in press profile, whose inks stop at 300 %), where ours takes
// the darker colorant of its perceptual table, so the compensation ends at a
// different black (about 8 at worst, 1.8 on average; the relative intent,
// which compensates nothing, stays below 0.1).
TEST_F(PerceptualMixedVersionsLcms, RandomColoursMatchLittleCms) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> d(0, 65535);
  auto randomSamples = [&](int channels, size_t n) {
    std::vector<uint16_t> v(n * size_t(channels));
    for (uint16_t& s : v) s = uint16_t(d(rng));
    return v;
  };
  struct Pair {
    const char* name;
    const Leg* in;
    const Leg* out;
    double maxDeltaE, meanDeltaE;
  };
  const Pair pairs[] = {{"CMYK -> colord sRGB", &m_cmyk, &m_srgb, 3.5, 0.1},
                        {"CMYK -> colord AdobeRGB", &m_cmyk, &m_adobe, 3.5, 0.1},
                        {"colord sRGB -> CMYK", &m_srgb, &m_cmyk, 9.0, 2.0},
                        {"colord AdobeRGB -> CMYK", &m_adobe, &m_cmyk, 9.0, 2.0}};
  for (const Pair& p : pairs) {
    const Comparison c = compare(*p.in, *p.out, randomSamples(p.in->channels, 20000));
    EXPECT_LT(c.max, p.maxDeltaE) << p.name << ", mean " << c.mean;
    EXPECT_LT(c.mean, p.meanDeltaE) << p.name << ", max " << c.max;
    std::printf("%s: mean dE %.3f max %.3f\n", p.name, c.mean, c.max);
  }
}

#endif

}  // namespace
