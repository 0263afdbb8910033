// The CMYK built-in: a press profile made from published press measurements,
// laid out as the colour engine expects it, close to the measurements, and
// behaving like a press: paper white takes no ink, neutrals get black, the
// ink total stays within 300 %, and colours survive a round trip.

#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"

#include <gtest/gtest.h>

#include <QFile>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <algorithm>
#include <map>
#include <string>

using namespace Tavro::CMM;

namespace {

// Joins four bytes in big-endian order, the order ICC files use, so the result doesn't depend on
// the host. The bytes 02 10 00 00 give 0x02100000. There is no bounds check: the caller must keep
// at + 3 inside b.
uint32_t wordAt(const QByteArray& b, int at) {
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Packs the first four characters the way wordAt reads them, so a tag name can be compared with
// file bytes. The string needs at least four characters, padded with spaces as in "XYZ ". The
// uint8_t casts keep a negative char from spreading its sign into the upper bytes.
uint32_t sigOf(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

// Gives an empty array when the resource can't be opened, so callers have to check what they get
// before reading from it.
QByteArray compiledIn() {
  createCMYKProfile();  // registers the resource
  QFile f(QStringLiteral(":/profile/cmyk.icc"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The press profile's layout, read from the bytes that are compiled in.
TEST(CmykBuiltin, TagListAndShapes) {
  const QByteArray b = compiledIn();
  // The ICC header takes 128 bytes and the tag count four more. This has to stop the test on
  // failure, since the fixed offsets read below would otherwise run past the end.
  ASSERT_GT(b.size(), 132);
  EXPECT_EQ(wordAt(b, 0), uint32_t(b.size()));
  EXPECT_EQ(wordAt(b, 8), 0x02100000u);
  EXPECT_EQ(wordAt(b, 12), iccSig("prtr"));
  EXPECT_EQ(wordAt(b, 16), iccSig("CMYK"));
  EXPECT_EQ(wordAt(b, 20), iccSig("Lab "));
  EXPECT_EQ(wordAt(b, 36), iccSig("acsp"));

  // A grid of 0 marks a tag that is no lookup table, and its three numbers are then not compared.
  struct Tag {
    const char* sig;
    const char* type;
    int inputs, outputs, grid;
  };
  // The order matters: entry i of the file's tag list is compared with row i here.
  const Tag expected[] = {
      {"desc", "desc", 0, 0, 0},  {"cprt", "text", 0, 0, 0},  {"wtpt", "XYZ ", 0, 0, 0},  {"A2B0", "mft2", 4, 3, 9},
      {"A2B2", "mft2", 4, 3, 9},  {"A2B1", "mft2", 4, 3, 9},  {"B2A0", "mft1", 3, 4, 33}, {"B2A1", "mft1", 3, 4, 33},
      {"B2A2", "mft1", 3, 4, 33}, {"gamt", "mft1", 3, 1, 33},
  };
  ASSERT_EQ(wordAt(b, 128), 10u);
  std::map<std::string, std::pair<uint32_t, uint32_t>> placed;
  for (int i = 0; i < 10; ++i) {
    const Tag& t = expected[i];
    SCOPED_TRACE(t.sig);
    // A tag entry is twelve bytes: signature, offset and size. The list starts after the count, so
    // A2B0, at index 3, has its entry at 132 + 36 = 168.
    const int entry = 132 + 12 * i;
    EXPECT_EQ(wordAt(b, entry), sigOf(t.sig));
    const uint32_t offset = wordAt(b, entry + 4), size = wordAt(b, entry + 8);
    // The sum is taken in 64 bits, because in 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20
    // would wrap to 0x10 and pass. The offset is dereferenced next, hence the assertion.
    ASSERT_LE(qint64(offset) + size, b.size());
    placed[t.sig] = {offset, size};
    EXPECT_EQ(wordAt(b, int(offset)), sigOf(t.type));
    if (t.grid) {
      // Both table types, mft1 and mft2, begin alike: signature, four reserved bytes, then one
      // byte each for input channels, output channels and grid points.
      const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + offset;
      EXPECT_EQ(p[8], t.inputs);
      EXPECT_EQ(p[9], t.outputs);
      EXPECT_EQ(p[10], t.grid);
    }
  }
  EXPECT_EQ(placed["A2B0"], placed["A2B2"]) << "one shared element";
  EXPECT_NE(placed["A2B0"].first, placed["A2B1"].first);

  // Media white as s15Fixed16 numbers.
  const uint32_t wtpt = placed["wtpt"].first;
  const double white[3] = {0.7084, 0.7359, 0.5710};
  // The numbers follow eight bytes of signature and reserved space. The cast to int32_t keeps the
  // sign of the fixed-point value. The tolerance is one stored step: 0.7084 is 46425.7 steps, so
  // the nearest whole step passes.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(int32_t(wordAt(b, int(wtpt) + 8 + 4 * c)) / 65536.0, white[c], 1.0 / 65536);

  cProfile::ptr_t p = createCMYKProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->version, 0x02100000u);
  const QString* desc = p->tagAs<QString>(iccSig("desc"));
  ASSERT_TRUE(desc);
  EXPECT_EQ(*desc, QStringLiteral("U.S. Web Coated (SWOP) v2"));
  // After the raw bytes, the same tables must also come through the engine's own parser, in both
  // the 8-bit and the 16-bit form.
  for (uint32_t t : {iccSig("A2B0"), iccSig("A2B1"), iccSig("A2B2"), iccSig("B2A0"), iccSig("B2A1"), iccSig("B2A2"),
                     iccSig("gamt")}) {
    const cLUT* l = p->tagAs<cLUT>(t);
    ASSERT_TRUE(l && l->isValid()) << std::hex << t;
  }
}

// The device-to-Lab table against the press measurements it was made from:
// Little CMS evaluates it (absolute colorimetric, so the media white counts)
// at every measured patch.
TEST(CmykBuiltin, MatchesThePressMeasurements) {
#ifndef BRISEL_HAVE_LCMS2
  GTEST_SKIP() << "Little CMS is the judge";
#else
  const char* kMeasurements = "/usr/share/color/icc/TR005.ti3";
  QFile ti3(QString::fromLatin1(kMeasurements));
  if (!ti3.open(QIODevice::ReadOnly | QIODevice::Text)) GTEST_SKIP() << kMeasurements << " is missing";
  const QByteArray b = compiledIn();
  cmsHPROFILE press = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
  ASSERT_TRUE(press);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  // Without optimisation Little CMS evaluates the profile's own table instead of a resampled copy,
  // whose error would add to the measured one. Its floating-point CMYK format counts ink from 0 to
  // 100, so the file's fields go in unscaled.
  cmsHTRANSFORM t = cmsCreateTransform(press, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  ASSERT_TRUE(t);
  // Fields: SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B.
  bool inData = false;
  int n = 0;
  double sum = 0, worst = 0;
  while (!ti3.atEnd()) {
    const QByteArray line = ti3.readLine().trimmed();
    // The whole line is compared, so BEGIN_DATA_FORMAT and END_DATA_FORMAT neither start nor end
    // the data.
    if (line == "BEGIN_DATA")
      inData = true;
    else if (line == "END_DATA")
      break;
    else if (inData) {
      const QList<QByteArray> f = line.simplified().split(' ');
      // A row with another number of fields is passed over without being counted, so the check of
      // n below notices a lost patch.
      if (f.size() != 11) continue;
      const double cmyk[4] = {f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()};
      const cmsCIELab measured{f[8].toDouble(), f[9].toDouble(), f[10].toDouble()};
      cmsCIELab ours;
      cmsDoTransform(t, cmyk, &ours, 1);
      const double d = cmsDeltaE(&ours, &measured);
      sum += d;
      worst = std::max(worst, d);
      ++n;
    }
  }
  // The handles are released before the assertions, which return from the test when they fail.
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(press);
  // Comes before the mean, since it also rules out a division by zero.
  ASSERT_EQ(n, 1617);
  EXPECT_LE(sum / n, 2.0);
  EXPECT_LE(worst, 8.0);
  RecordProperty("mean_dE76", QString::number(sum / n, 'f', 3).toStdString());
  RecordProperty("max_dE76", QString::number(worst, 'f', 3).toStdString());
#endif
}

TEST(CmykBuiltin, BehavesLikeAPress) {
  cProfile::ptr_t cmyk = createCMYKProfile(), rgb = createSRGBProfile();
  ASSERT_TRUE(cmyk);
  // Intent 1 is relative colorimetric, which maps white to the media white. That is why RGB white
  // can be expected to give exactly zero of all four inks.
  cXForm to(rgb.get(), 393241, cmyk.get(), 524321, 1, 0);
  cXForm back(cmyk.get(), 524321, rgb.get(), 393241, 1, 0);
  ASSERT_TRUE(to.isValid() && back.isValid());
  cInternalProcessing toP(to), backP(back);
  auto ink = [&](uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t in[3] = {r, g, b};
    std::array<uint8_t, 4> out{};
    toP.Process(in, out.data(), 1);
    return out;
  };
  EXPECT_EQ(ink(255, 255, 255), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  const auto grey = ink(90, 90, 90);
  EXPECT_GT(grey[3], 60);  // grey-component replacement
  // Walks 18 colours from pure blue (0, 0, 255) to orange (255, 127, 0). The sum is taken in int,
  // so it can't wrap; the limit is 765 + 8 = 773 out of a possible 1020.
  for (int v = 0; v < 256; v += 15) {
    const auto k = ink(uint8_t(v), uint8_t(v / 2), uint8_t(255 - v));
    EXPECT_LE(k[0] + k[1] + k[2] + k[3], 3 * 255 + 8) << v;
  }
  // In-gamut colours come back within a few levels.
  const uint8_t samples[][3] = {{200, 150, 100}, {128, 128, 128}, {180, 200, 160}, {90, 110, 140}};
  for (const auto& s : samples) {
    // Goes through the inks and back, so an error in either direction's table shows up here.
    const auto k = ink(s[0], s[1], s[2]);
    uint8_t r[3];
    backP.Process(k.data(), r, 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(r[c], s[c], 6) << int(s[0]) << " " << c;
  }
}
