// Images whose embedded profile is a sound one with a few bytes damaged,
// through the real launcher and engine: a profile that cannot be trusted
// (a table whose channel counts do not fit its tag, a curve of gamma 0 or
// below, a header that claims more bytes than there are, or that names no
// profile class, ICC version or connection space, or a class of version 5
// alone) is set aside with
// a warning that says why, the image is retouched through the engine's
// built-in profile of its model, as the same pixels without a profile are,
// and the file gets its own profile back byte for byte. A profile whose
// only fault is its profile ID (the MD5 of its bytes) is used with a
// warning: the ID is a check sum for caches, and everything it sums is
// sound. Little CMS, the oracle of what is sound, opens the sound profiles.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/ProfileFixtures.h"
#include "tests/support/LittleCmsProfiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::DamagedProfile {
namespace {

using Tavro::Master::HostImage;

uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// The tag table entry of sig: its index (-1 if none).
int entryOf(const std::string& b, const char* sig) {
  const uint32_t want = uint32_t(uint8_t(sig[0])) << 24 | uint32_t(uint8_t(sig[1])) << 16 |
                        uint32_t(uint8_t(sig[2])) << 8 | uint32_t(uint8_t(sig[3]));
  const uint32_t n = be32(b, 128);
  for (uint32_t i = 0; i < n; ++i)
    if (be32(b, 132 + 12 * i) == want) return int(i);
  return -1;
}
size_t tagOffset(const std::string& b, const char* sig) {
  return be32(b, size_t(132 + 12 * entryOf(b, sig) + 4));
}

// An RGB display profile of the given version whose three curves are one
// element: version 2 writes a plain gamma as a one-entry 'curv', version 4
// as a 'para' of type 0.
std::string rgbProfile(double version) {
  cmsHPROFILE p = gammaRgbProfile(6504, {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}}, 2.2);
  cmsSetProfileVersion(p, version);
  return profileBytes(p, true);
}

// Lab back to inks by plain separation with black; cargo as inksToLab's,
// its second transform from Lab to 16-bit sRGB.
int labToInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  cmsUInt16Number rgb[3];
  cmsDoTransform(static_cast<cmsHTRANSFORM*>(cargo)[1], in, rgb, 1);
  const double r = rgb[0] / 65535.0, g = rgb[1] / 65535.0, b = rgb[2] / 65535.0;
  const double k = 1.0 - std::max({r, g, b});
  for (int c = 0; c < 3; ++c) {
    const double v = (k >= 1.0 ? 0.0 : (1.0 - (c == 0 ? r : c == 1 ? g : b) - k) / (1.0 - k));
    out[c] = cmsUInt16Number(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
  }
  out[3] = cmsUInt16Number(std::lround(k * 65535.0));
  return 1;
}

// A version 4 press profile both ways ('mAB ' and 'mBA ' tables), whose
// tables start with curves of gamma 1.1 on the inks ('para' elements).
std::string v4PressProfile() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM ways[2] = {cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0),
                           cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_16, INTENT_PERCEPTUAL, 0)};
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  cmsHPROFILE p = labDeviceProfile(cmsSigOutputClass, cmsSigCmykData, "Plain press, version 4");
  cmsToneCurve* lift = cmsBuildGamma(nullptr, 1.1);
  cmsToneCurve* lifts[4] = {lift, lift, lift, lift};
  writeGridTable(p, cmsSigAToB0Tag, 4, 3, 9, inksToLab, ways, lifts);
  writeGridTable(p, cmsSigBToA0Tag, 3, 4, 17, labToInks, ways, nullptr, lifts);
  cmsFreeToneCurve(lift);
  cmsDeleteTransform(ways[0]);
  cmsDeleteTransform(ways[1]);
  return profileBytes(p, true);
}

// The engine's built-in press profile as checked in: 'A2B0' a table of 4
// inputs and 3 outputs, 'B2A0' one of 3 and 4.
std::string pressProfile() {
  QFile f(QString::fromStdString(sourcePath("cmm/profiles/cmyk.icc")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

bool littleCmsOpens(const std::string& bytes) {
  cmsHPROFILE p = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
  if (!p) return false;
  cmsCloseProfile(p);
  return true;
}

constexpr int kSide = 80;

struct Damage {
  const char* what;
  int8_t mode;
  std::function<std::string()> sound;
  std::function<void(std::string&)> patch;
  // The warning's reason, after "the embedded profile "; empty where none is due.
  const char* why;
  // Whether the run goes on with the damaged profile itself.
  bool used;
};

TEST(DamagedProfile, EachIsSetAsideOrUsedWithAWarningThatSaysWhy) {
  const Damage damages[] = {
      {"B2A0 pointing at the A2B0 table", Tavro::HostCMYK, pressProfile,
       [](std::string& b) {
         const int a2b = entryOf(b, "A2B0"), b2a = entryOf(b, "B2A0");
         for (size_t k : {4u, 8u}) put32(b, size_t(132 + 12 * b2a) + k, be32(b, size_t(132 + 12 * a2b) + k));
       },
       "makes no sense (its 'B2A0' table has 4 inputs and 3 outputs where 3 and 4 belong)", false},
      {"a curve of gamma 0", Tavro::HostRGB, [] { return rgbProfile(2.1); },
       [](std::string& b) {
         const size_t at = tagOffset(b, "rTRC");
         ASSERT_EQ(b.substr(at, 4), "curv");
         ASSERT_EQ(be32(b, at + 8), 1u);
         b[at + 12] = 0, b[at + 13] = 0;
       },
       "makes no sense (its curve 'rTRC' has a gamma of 0)", false},
      {"a parametric curve of negative gamma", Tavro::HostRGB, [] { return rgbProfile(4.3); },
       [](std::string& b) {
         const size_t at = tagOffset(b, "rTRC");
         ASSERT_EQ(b.substr(at, 4), "para");
         put32(b, at + 12, uint32_t(-int32_t(be32(b, at + 12))));
       },
       "makes no sense (its curve 'rTRC' has a gamma of -2.2)", false},
      {"a table's curve of gamma 0", Tavro::HostCMYK, v4PressProfile,
       [](std::string& b) {
         const size_t at = tagOffset(b, "A2B0");
         ASSERT_EQ(b.substr(at, 4), "mAB ");
         const size_t curve = at + be32(b, at + 28);
         ASSERT_EQ(b.substr(curve, 4), "para");
         put32(b, curve + 12, 0);
       },
       "makes no sense (a curve of its 'A2B0' table has a gamma of 0)", false},
      {"a header size past the data", Tavro::HostCMYK, v4PressProfile,
       [](std::string& b) { put32(b, 0, uint32_t(b.size() + 100)); },
       "cannot be read (it is cut short: its header counts 100 bytes more than there are)", false},
      {"no profile class in the header", Tavro::HostRGB, [] { return rgbProfile(2.1); },
       [](std::string& b) { b.replace(12, 4, "JUNK"); },
       "cannot be read (its header names no profile class: 'JUNK' where scnr, mntr, prtr, link, spac, abst or nmcl "
       "belongs)",
       false},
      {"no ICC version in the header", Tavro::HostRGB, [] { return rgbProfile(4.3); }, [](std::string& b) { b[8] = 7; },
       "cannot be read (its header names no ICC version: major version 7 where 2, 4 or 5 belongs)", false},
      {"no connection space in the header", Tavro::HostCMYK, v4PressProfile,
       [](std::string& b) { b.replace(20, 4, std::string("JU\nK", 4)); },
       "cannot be read (its header names no connection space: 'JU?K' where 'XYZ ' or 'Lab ' belongs)", false},
      {"a class of version 5 alone", Tavro::HostRGB, [] { return rgbProfile(4.3); },
       [](std::string& b) {
         b[8] = 5;
         b.replace(12, 4, "cenc");
         b.replace(20, 4, std::string(4, '\0'));
       },
       "cannot be read (it is of class 'cenc', which only ICC version 5 has and the engine does not read)", false},
      {"a wrong profile ID", Tavro::HostCMYK, v4PressProfile, [](std::string& b) { b[90] ^= 0x5A; },
       "has a profile ID that does not match its bytes; it is used as it is", true},
  };
  TempDir dir;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const std::string sound = d.sound();
    ASSERT_FALSE(sound.empty());
    ASSERT_TRUE(littleCmsOpens(sound)) << "the sound profile must be sound";
    std::string damaged = sound;
    d.patch(damaged);
    ASSERT_NE(damaged, sound);
    const HostImage image = portraitFaceIn(d.mode, kSide);
    const ProfileRun bare = retouchWithProfile(dir, image, std::string(), "bare");
    const ProfileRun fine = retouchWithProfile(dir, image, sound, "sound");
    const ProfileRun hurt = retouchWithProfile(dir, image, damaged, "damaged");
    ASSERT_EQ(bare.launch.status, 0) << bare.launch.err;
    ASSERT_EQ(fine.launch.status, 0) << fine.launch.err;
    EXPECT_EQ(fine.launch.err, "");
    // An RGB image is retouched in its own samples whatever its profile;
    // inks go through theirs, unless theirs is the built-in one.
    if (d.mode == Tavro::HostCMYK && sound != pressProfile()) {
      EXPECT_FALSE(colourSamplesOf(fine.back) == colourSamplesOf(bare.back))
          << "the sound profile must make a difference";
    }
    ASSERT_EQ(hurt.launch.status, 0) << hurt.launch.err;
    EXPECT_NE(hurt.launch.err.find(std::string("the embedded profile ") + d.why), std::string::npos) << hurt.launch.err;
    EXPECT_TRUE(colourSamplesOf(hurt.back) == colourSamplesOf(d.used ? fine.back : bare.back))
        << (d.used ? "retouched otherwise than with the sound profile" : "retouched otherwise than without it");
    EXPECT_TRUE(hurt.back.iccProfile == damaged) << "the profile did not come back as it was";
  }
}

// The image with the profile as dir's name.ext, through a batch run of
// "TAVRO Default" into a file of the same format, read back. A JPEG made
// anew gets its profile through the toolkit's colour space, which keeps no
// damaged one: it is written with the sound profile, whose bytes in the
// file then become the damaged ones.
ProfileRun retouchAs(const TempDir& dir, HostImage image, const std::string& sound, const std::string& profile,
                     const std::string& name, const std::string& ext, const std::string& outExt = std::string()) {
  image.iccProfile = ext == "jpg" ? sound : profile;
  ProfileRun r;
  r.in = dir.file(name + "." + ext);
  const std::string out = dir.file(name + "-out." + (outExt.empty() ? ext : outExt));
  Tavro::Master::writeImageFile(image, r.in);
  if (ext == "jpg" && profile != sound) {
    std::string bytes = launchFileText(r.in);
    const size_t at = bytes.find(sound);
    EXPECT_NE(at, std::string::npos) << "the JPEG does not hold the profile in one piece";
    if (at != std::string::npos) bytes.replace(at, sound.size(), profile);
    std::ofstream(r.in, std::ios::binary | std::ios::trunc) << bytes;
  }
  EXPECT_TRUE(Tavro::Master::readImageFile(r.in).iccProfile == profile) << "the file does not hold the profile";
  r.launch = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                          " --batch --preset 'TAVRO Default' " + shellQuote(r.in) + " -o " + shellQuote(out));
  if (r.launch.status == 0) r.back = Tavro::Master::readImageFile(out);
  return r;
}

// Every format's embedded profile goes through the one check: a header of
// no profile class is set aside alike whether a PNG's iCCP chunk, a TIFF's
// field or a JPEG's APP2 segments carry it.
TEST(DamagedProfile, AHeaderOfNoProfileIsSetAsideInEveryFormat) {
  const std::string sound = rgbProfile(2.1);
  ASSERT_TRUE(littleCmsOpens(sound));
  std::string damaged = sound;
  damaged.replace(12, 4, "JUNK");
  const std::string warning =
      ": the embedded profile cannot be read (its header names no profile class: 'JUNK' where scnr, mntr, prtr, "
      "link, spac, abst or nmcl belongs); the engine takes its built-in profile instead, and the file gets this one "
      "back unchanged\n";
  const HostImage image = portraitFaceIn(Tavro::HostRGB, kSide);
  TempDir dir;
  for (const char* ext : {"png", "tif", "jpg"}) {
    SCOPED_TRACE(ext);
    const ProfileRun bare = retouchAs(dir, image, std::string(), std::string(), "bare", ext);
    const ProfileRun hurt = retouchAs(dir, image, sound, damaged, "damaged", ext);
    ASSERT_EQ(bare.launch.status, 0) << bare.launch.err;
    ASSERT_EQ(hurt.launch.status, 0) << hurt.launch.err;
    EXPECT_EQ(hurt.launch.err, "brisel: warning: " + hurt.in + warning);
    EXPECT_TRUE(colourSamplesOf(hurt.back) == colourSamplesOf(bare.back)) << "retouched otherwise than without it";
    EXPECT_TRUE(hurt.back.iccProfile == damaged) << "the profile did not come back as it was";
  }
}

// A JPEG made from another format is coded by the toolkit, which writes
// only a profile it can use itself: one set aside goes back all the same.
TEST(DamagedProfile, OneSetAsideGoesBackIntoAJpegMadeFromAnotherFormat) {
  std::string damaged = rgbProfile(2.1);
  damaged.replace(12, 4, "JUNK");
  const HostImage image = portraitFaceIn(Tavro::HostRGB, kSide);
  TempDir dir;
  for (const char* ext : {"png", "tif"}) {
    SCOPED_TRACE(ext);
    const ProfileRun hurt = retouchAs(dir, image, std::string(), damaged, std::string("from-") + ext, ext, "jpg");
    ASSERT_EQ(hurt.launch.status, 0) << hurt.launch.err;
    EXPECT_THAT(hurt.launch.err, ::testing::HasSubstr("the file gets this one back unchanged"));
    EXPECT_TRUE(hurt.back.iccProfile == damaged) << "the profile did not come back as it was";
  }
}

}  // namespace
}  // namespace Tavro::Test::DamagedProfile
