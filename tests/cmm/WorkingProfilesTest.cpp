// The two generated RGB working spaces compiled in as resources: they load,
// their bytes hold the published primaries, white and gamma (checked against
// double-precision arithmetic and the spaces' published matrices), and
// converting into them agrees with Little CMS converting into independent
// profiles of the same spaces.

#include "cmm/InternalProcessing.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"

#include <QFile>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <random>

// Resources of a static library are registered from outside any namespace.
static void registerWorkingProfiles() {
  Q_INIT_RESOURCE(cmm_working_profiles);
}

using namespace Tavro::CMM;

namespace {

constexpr uint32_t kRgb16 = 393242;

using M3 = std::array<double, 9>;
struct V3 {
  double x, y, z;
};

M3 mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return r;
}
V3 times(const M3& m, const V3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
M3 inverse(const M3& m) {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  return {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
          (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
          (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
}

const M3 kBradfordD{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
const V3 kD50D{0.9642, 1.0, 0.8249};

V3 xyToXyz(double x, double y) {
  return {x / y, 1.0, (1.0 - x - y) / y};
}

// RGB to XYZ from the chromaticities, white at Y = 1.
M3 rgbToXyz(const double xy[3][2], const V3& white) {
  M3 p{};
  for (int j = 0; j < 3; ++j) {
    p[0 * 3 + j] = xy[j][0] / xy[j][1];
    p[1 * 3 + j] = 1.0;
    p[2 * 3 + j] = (1.0 - xy[j][0] - xy[j][1]) / xy[j][1];
  }
  const V3 s = times(inverse(p), white);
  const double sv[3] = {s.x, s.y, s.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p[i * 3 + j] *= sv[j];
  return p;
}

M3 bradford(const V3& from, const V3& to) {
  const V3 a = times(kBradfordD, from), b = times(kBradfordD, to);
  const M3 d{b.x / a.x, 0, 0, 0, b.y / a.y, 0, 0, 0, b.z / a.z};
  return mul(inverse(kBradfordD), mul(d, kBradfordD));
}

struct Space {
  const char* resource;
  const char* reference;  // an independent profile of the same space
  double primaries[3][2];
  V3 white;
  bool hasChad;
  uint16_t gamma8Fixed8;
  // The space's published RGB-to-XYZ matrix in its own white, and the
  // number of decimals it is published with.
  M3 published;
  double publishedTolerance;
};

const Space kSpaces[] = {
    {":/profiles/Resources/AdobeRGB1998.icc",
     "/usr/share/color/icc/colord/AdobeRGB1998.icc",
     {{0.6400, 0.3300}, {0.2100, 0.7100}, {0.1500, 0.0600}},
     xyToXyz(0.3127, 0.3290),
     true,
     563,
     {0.57667, 0.18556, 0.18823, 0.29734, 0.62736, 0.07529, 0.02703, 0.07069, 0.99134},
     1e-4},
    {":/profiles/Resources/ProPhoto.icm",
     "/usr/share/color/icc/colord/ProPhotoRGB.icc",
     {{0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}},
     kD50D,
     false,
     461,
     {0.7977, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0.0000, 0.0000, 0.8249},
     1e-3},
};

QByteArray resourceBytes(const char* path) {
  registerWorkingProfiles();
  QFile f(QString::fromLatin1(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t be32(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The element of a tag straight from the bytes (empty when absent).
QByteArray rawTag(const QByteArray& icc, const char* sig) {
  const uint32_t want = iccSig({sig[0], sig[1], sig[2], sig[3], 0});
  const uint32_t n = be32(icc, 128);
  for (uint32_t i = 0; i < n; ++i) {
    const int at = 132 + 12 * int(i);
    if (be32(icc, at) == want) return icc.mid(int(be32(icc, at + 4)), int(be32(icc, at + 8)));
  }
  return QByteArray();
}

V3 rawXyz(const QByteArray& icc, const char* sig) {
  const QByteArray e = rawTag(icc, sig);
  if (e.size() < 20 || e.left(4) != "XYZ ") return {-1, -1, -1};
  auto s15 = [&](int at) { return int32_t(be32(e, at)) / 65536.0; };
  return {s15(8), s15(12), s15(16)};
}

class WorkingProfiles : public ::testing::TestWithParam<Space> {};

TEST_P(WorkingProfiles, LoadAsVersion2DisplayProfiles) {
  const Space& s = GetParam();
  const QByteArray bytes = resourceBytes(s.resource);
  ASSERT_FALSE(bytes.isEmpty()) << s.resource;
  cProfile::ptr_t p(new cProfile);
  ASSERT_TRUE(p->load(QString::fromLatin1(s.resource)));
  EXPECT_EQ(p->deviceClass, kSigMonitor);
  EXPECT_EQ(p->colorSpace, kSigRgb);
  EXPECT_EQ(p->pcs, kSigXyz);
  EXPECT_EQ(p->version, 0x02100000u);
  for (const char* t : {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"})
    EXPECT_TRUE(p->findTag(iccSig({t[0], t[1], t[2], t[3], 0}))) << t;
  EXPECT_EQ(p->findTag(iccSig("chad")) != nullptr, s.hasChad);
  const QString* desc = p->tagAs<QString>(iccSig("desc"));
  ASSERT_TRUE(desc);
  EXPECT_TRUE(desc->startsWith(QStringLiteral("Tavro "))) << desc->toStdString();
  // A well-known reader takes it as well.
  cmsHPROFILE ref = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
  ASSERT_TRUE(ref);
  EXPECT_TRUE(cmsIsMatrixShaper(ref));
  cmsCloseProfile(ref);
}

TEST_P(WorkingProfiles, GammaIsOnePowerEntry) {
  const Space& s = GetParam();
  const QByteArray bytes = resourceBytes(s.resource);
  for (const char* t : {"rTRC", "gTRC", "bTRC"}) {
    const QByteArray e = rawTag(bytes, t);
    ASSERT_EQ(e.size(), 14) << t;
    EXPECT_EQ(e.left(4), QByteArray("curv"));
    EXPECT_EQ(be32(e, 8), 1u);
    EXPECT_EQ(uint16_t(uint8_t(e[12]) << 8 | uint8_t(e[13])), s.gamma8Fixed8);
  }
}

TEST_P(WorkingProfiles, ColorantsAndWhiteAreThePublishedOnesAdaptedToD50) {
  const Space& s = GetParam();
  const QByteArray bytes = resourceBytes(s.resource);
  // Encoding in s15Fixed16 is within half a unit; the engine's single-precision
  // maths adds far less.
  const double tol = 2.0 / 65536.0;
  const M3 native = rgbToXyz(s.primaries, s.white);
  const M3 adapt = bradford(s.white, kD50D);
  const M3 pcs = mul(adapt, native);
  const char* names[3] = {"rXYZ", "gXYZ", "bXYZ"};
  M3 read{};
  for (int j = 0; j < 3; ++j) {
    const V3 c = rawXyz(bytes, names[j]);
    EXPECT_NEAR(c.x, pcs[0 * 3 + j], tol) << names[j];
    EXPECT_NEAR(c.y, pcs[1 * 3 + j], tol) << names[j];
    EXPECT_NEAR(c.z, pcs[2 * 3 + j], tol) << names[j];
    read[0 * 3 + j] = c.x;
    read[1 * 3 + j] = c.y;
    read[2 * 3 + j] = c.z;
  }
  // Device white lands on the connection space's D50.
  const V3 w = times(read, {1, 1, 1});
  EXPECT_NEAR(w.x, kD50D.x, 3 * tol);
  EXPECT_NEAR(w.y, kD50D.y, 3 * tol);
  EXPECT_NEAR(w.z, kD50D.z, 3 * tol);
  // Undoing the adaptation gives the space's published matrix.
  const M3 own = mul(inverse(adapt), read);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(own[i], s.published[i], s.publishedTolerance) << i;

  const V3 wt = rawXyz(bytes, "wtpt");
  EXPECT_NEAR(wt.x, s.white.x, tol);
  EXPECT_NEAR(wt.y, s.white.y, tol);
  EXPECT_NEAR(wt.z, s.white.z, tol);
  if (s.hasChad) {
    const QByteArray e = rawTag(bytes, "chad");
    ASSERT_EQ(e.size(), 44);
    EXPECT_EQ(e.left(4), QByteArray("sf32"));
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(int32_t(be32(e, 8 + 4 * i)) / 65536.0, adapt[i], tol) << i;
  }
}

// Our engine converting sRGB into the generated profile against Little CMS
// converting sRGB into an independent profile of the same space, unoptimised
// (its own grid misses the exact result by over 1 in the shadows); both results
// are read back to Lab through the independent profile.
TEST_P(WorkingProfiles, ConversionsAgreeWithLittleCmsOnIndependentProfiles) {
  const Space& s = GetParam();
  const char* srgbFile = "/usr/share/color/icc/colord/sRGB.icc";
  if (!QFile::exists(QString::fromLatin1(s.reference)) || !QFile::exists(QString::fromLatin1(srgbFile)))
    GTEST_SKIP() << "colord-data is not installed";
  cProfile::ptr_t srgb(new cProfile), ours(new cProfile);
  ASSERT_TRUE(srgb->load(QString::fromLatin1(srgbFile)));
  ASSERT_TRUE(ours->load(QString::fromLatin1(s.resource)));
  cXForm x(srgb.get(), kRgb16, ours.get(), kRgb16, 0, 0);
  ASSERT_TRUE(x.isValid());

  cmsHPROFILE rs = cmsOpenProfileFromFile(srgbFile, "r");
  cmsHPROFILE rd = cmsOpenProfileFromFile(s.reference, "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  ASSERT_TRUE(rs && rd && lab);
  cmsHTRANSFORM toRef =
      cmsCreateTransform(rs, TYPE_RGB_16, rd, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  cmsHTRANSFORM refToLab = cmsCreateTransform(rd, TYPE_RGB_16, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  ASSERT_TRUE(toRef && refToLab);

  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> word(0, 65535);
  double worst = 0;
  for (int n = 0; n < 2000; ++n) {
    uint16_t in[16] = {uint16_t(word(rng)), uint16_t(word(rng)), uint16_t(word(rng))};
    if (n < 8)
      for (int c = 0; c < 3; ++c) in[c] = (n >> c) & 1 ? 65535 : 0;  // the cube's corners
    uint16_t mine[16] = {}, theirs[3] = {};
    x.evalPixel(in, mine);
    cmsDoTransform(toRef, in, theirs, 1);
    cmsCIELab a, b;
    cmsDoTransform(refToLab, mine, &a, 1);
    cmsDoTransform(refToLab, theirs, &b, 1);
    worst = std::max(worst, cmsDeltaE(&a, &b));
  }
  EXPECT_LT(worst, 1.0);
  std::printf("%s: largest dE76 %.4f\n", s.resource, worst);
  cmsDeleteTransform(toRef);
  cmsDeleteTransform(refToLab);
  cmsCloseProfile(rs);
  cmsCloseProfile(rd);
  cmsCloseProfile(lab);
}

INSTANTIATE_TEST_SUITE_P(Spaces, WorkingProfiles, ::testing::ValuesIn(kSpaces),
                         [](const auto& info) { return std::string(info.param.hasChad ? "Wide1998" : "Romm"); });

}  // namespace

// The header's PCS illuminant is D50 at bytes 68 to 79; a shifted header
// once put (0, 0.9642, 1.0) there and broke black compensation.
TEST(WorkingProfilesHeader, IlluminantIsD50AtItsPlace) {
  for (const Space& s : kSpaces) {
    const QByteArray icc = resourceBytes(s.resource);
    ASSERT_GE(icc.size(), 128) << s.resource;
    EXPECT_EQ(icc.mid(36, 4), QByteArray("acsp")) << s.resource;
    EXPECT_EQ(be32(icc, 68), 0x0000F6D6u) << s.resource;
    EXPECT_EQ(be32(icc, 72), 0x00010000u) << s.resource;
    EXPECT_EQ(be32(icc, 76), 0x0000D32Du) << s.resource;
  }
}
