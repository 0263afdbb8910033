// The main job end to end through the real launcher and engine: the sample
// portrait retouched with built-in presets (pinned by checksum and written
// as PNGs into the build tree for a person to look at), and CMYK and Lab
// images through the working-space conversion and back when a stage is on.
#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/HostImages.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace Tavro::CMM;
using Tavro::Master::HostImage;
using Tavro::Test::buildPath;
using Tavro::Test::sourcePath;
using Tavro::Test::TempDir;
using ::testing::HasSubstr;
using Launch = Tavro::Test::LaunchResult;
using Tavro::Test::shellQuote;

Tavro::Test::LaunchResult brisel(const TempDir& dir, const std::string& args) {
  return Tavro::Test::launchBrisel(dir, "QT_QPA_PLATFORM=offscreen", args);
}

const char kNeutral[] = "z\n{\n    n kSSm\n    v 0\n}\n";

// Checksum of the decoded pixels, so the PNG encoder's choices do not count.
std::string pixelChecksum(const std::string& path) {
  QImage image(QString::fromStdString(path));
  image = image.convertToFormat(QImage::Format_RGBA8888);
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (int y = 0; y < image.height(); ++y)
    hash.addData(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  return hash.result().toHex().toStdString();
}

struct Pinned {
  const char* preset;
  const char* file;
  const char* checksum;
};

TEST(BatchRetouch, SamplePortraitWithBuiltInPresetsIsPinned) {
  const Pinned pinned[] = {
      {"TAVRO Default", "portrait-512-default.png", "296eeedc7726b28ccfa48bedf7985d66"},
      {"TAVRO Glamour", "portrait-512-glamour.png", "c77f7e24a27fb462f5b57b230a2469eb"},
      {"TAVRO Dark Corners", "portrait-512-dark-corners.png", "73f465001888e216437cad4c00f5c17b"},
  };
  QDir().mkpath(QString::fromStdString(buildPath("retouched")));
  const std::string original = pixelChecksum(sourcePath("samples/portrait-512.png"));
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.preset);
    TempDir dir;
    const std::string out = buildPath(std::string("retouched/") + p.file);
    std::remove(out.c_str());
    const Launch r = brisel(dir, "--batch " + shellQuote(sourcePath("samples/portrait-512.png")) + " --preset " +
                                     shellQuote(p.preset) + " -o " + shellQuote(out));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("result 0 (done)"));
    const std::string sum = pixelChecksum(out);
    EXPECT_NE(sum, original);
    EXPECT_EQ(sum, p.checksum) << "written to " << out;
  }
}

TEST(BatchRetouch, NeutralParametersGiveThePortraitBackExactly) {
  TempDir dir;
  std::ofstream(dir.file("neutral.info")) << kNeutral;
  const Launch r = brisel(dir, "--batch " + shellQuote(sourcePath("samples/portrait-512.png")) + " -p " +
                                   shellQuote(dir.file("neutral.info")) + " -o " + shellQuote(dir.file("out.png")));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(pixelChecksum(dir.file("out.png")), pixelChecksum(sourcePath("samples/portrait-512.png")));
}

// A smooth image of the mode: a diagonal ramp in the first channel, the
// others held mid-way, so corner and centre differ and nothing is clipped.
HostImage ramp(int8_t mode, int bytes, int w, int h) {
  HostImage img = Tavro::Test::blankHostImage(mode, bytes, false, w, h);
  const std::vector<uint8_t> codes = HostImage::colorChannels(mode);
  for (size_t c = 0; c < codes.size(); ++c)
    for (int y = 0; y < h; ++y) {
      uint8_t* row = img.row(codes[c], y);
      for (int x = 0; x < w; ++x) {
        const double f = c == 0 ? 0.25 + 0.5 * (x + y) / double(w + h) : 0.45 + 0.05 * double(c);
        if (bytes == 1) {
          row[x] = uint8_t(std::lround(f * 255));
        } else if (bytes == 2) {
          const uint16_t v = uint16_t(std::lround(f * 65535));
          std::memcpy(row + 2 * x, &v, 2);
        } else {
          const float v = float(f);
          std::memcpy(row + 4 * x, &v, 4);
        }
      }
    }
  return img;
}

double sample(const HostImage& img, uint8_t code, int x, int y) {
  const uint8_t* row = img.row(code, y);
  if (img.bytesPerChannel == 1) return row[x] / 255.0;
  if (img.bytesPerChannel == 2) {
    uint16_t v;
    std::memcpy(&v, row + 2 * x, 2);
    return v / 65535.0;
  }
  float v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

double distance(const HostImage& a, const HostImage& b, int x, int y) {
  double d = 0;
  for (uint8_t code : HostImage::colorChannels(a.colorMode))
    d += std::fabs(sample(a, code, x, y) - sample(b, code, x, y));
  return d;
}

// Pixels in the colour engine's interleaved 8-bit forms, to and from a host
// image of the mode.
constexpr uint32_t kRgb8 = 393241, kCmyk8 = 524321, kLab8 = 262169, kCmyk16 = 524322, kLab16 = 262170;

cProfile::ptr_t modeProfile(int8_t mode) {
  if (mode == Tavro::HostCMYK) return createCMYKProfile();
  const sxyY d50 = xyzToXyY(kD50);
  return createLabProfile(&d50);
}

// The portrait converted from sRGB into the built-in CMYK or into Lab (the
// models' default profiles, the ones the engine assumes without a profile).
HostImage portraitIn(int8_t mode) {
  const HostImage rgb = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  HostImage out = Tavro::Test::blankHostImage(mode, 1, false, rgb.width, rgb.height);
  cProfile::ptr_t srgb = createSRGBProfile(), target = modeProfile(mode);
  cXForm x(srgb.get(), kRgb8, target.get(), mode == Tavro::HostCMYK ? kCmyk8 : kLab8, 0, 0);
  cInternalProcessing to(x);
  const std::vector<uint8_t> in = HostImage::colorChannels(rgb.colorMode), codes = HostImage::colorChannels(mode);
  std::vector<uint8_t> src(size_t(rgb.width) * 3), dst(size_t(rgb.width) * codes.size());
  for (int y = 0; y < rgb.height; ++y) {
    for (int x = 0; x < rgb.width; ++x)
      for (size_t c = 0; c < 3; ++c) src[size_t(x) * 3 + c] = rgb.row(in[c], y)[x];
    to.Process(src.data(), dst.data(), rgb.width);
    for (int x = 0; x < rgb.width; ++x)
      for (size_t c = 0; c < codes.size(); ++c) out.row(codes[c], y)[x] = dst[size_t(x) * codes.size() + c];
  }
  return out;
}

// CIE Lab of every pixel of a rectangle through the mode's default profile
// (Lab images are read as they are), for telling colour differences from
// ink splits.
std::vector<sCIELab> labOf(const HostImage& img, int x0, int y0, int x1, int y1) {
  cProfile::ptr_t from = modeProfile(img.colorMode), lab = modeProfile(Tavro::HostLab);
  const bool cmyk = img.colorMode == Tavro::HostCMYK;
  cXForm x(from.get(), cmyk ? kCmyk16 : kLab16, lab.get(), kLab16, 1, 0);
  cInternalProcessing conv(x);
  const std::vector<uint8_t> codes = HostImage::colorChannels(img.colorMode);
  std::vector<sCIELab> out;
  std::vector<uint16_t> in(codes.size());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      for (size_t c = 0; c < codes.size(); ++c) in[c] = uint16_t(std::lround(sample(img, codes[c], x, y) * 65535));
      uint16_t o[3];
      if (cmyk) {
        conv.Process(in.data(), o, 1);
      } else {
        o[0] = in[0], o[1] = in[1], o[2] = in[2];
      }
      out.push_back(encoded16ToLab(o));
    }
  return out;
}

struct Spread {
  double mean = 0, p99 = 0, max = 0;
};

Spread colourDifference(const HostImage& a, const HostImage& b, int x0, int y0, int x1, int y1) {
  const std::vector<sCIELab> la = labOf(a, x0, y0, x1, y1), lb = labOf(b, x0, y0, x1, y1);
  std::vector<double> d(la.size());
  Spread s;
  for (size_t i = 0; i < la.size(); ++i) {
    d[i] = deltaE(la[i], lb[i]);
    s.mean += d[i] / double(la.size());
  }
  std::sort(d.begin(), d.end());
  s.p99 = d[d.size() * 99 / 100];
  s.max = d.back();
  return s;
}

// Empty when both hold the same samples in every channel; else the first
// difference.
std::string samplesDiffer(const HostImage& a, const HostImage& b) {
  for (uint8_t code : a.channels())
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.row(code, y), b.row(code, y), a.rowBytes()) != 0)
        return "channel " + std::to_string(code) + " differs in row " + std::to_string(y);
  return {};
}

// Mean absolute change of the colour channels over a rectangle, in fractions.
double meanChange(const HostImage& a, const HostImage& b, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += distance(a, b, x, y);
  return sum / double((x1 - x0) * (y1 - y0));
}

// CMYK and Lab images are retouched in an RGB working space and converted
// back; with every stage off they do not take that way and come back as
// they went. The default preset must reach the skin. The way there and back
// is not exact (for CMYK the ink split can change while the colour stays):
// it is bounded as colour differences over the plain wall beside the head,
// which the retouch hardly changes.
TEST(BatchRetouch, CmykAndLabGoThroughTheWorkingSpaceAndBack) {
  struct Case {
    int8_t mode;
    double meanDeltaE, p99DeltaE, maxDeltaE;
  };
  // Bounds in dE76. CMYK: the built-in printer profile's coarse tables (11
  // points per ink) and its inversion at the ink limit, worst in dark
  // saturated reds. Lab: one 8-bit step of a or b (1.0), more only near
  // black.
  for (const Case& c : {Case{Tavro::HostCMYK, 1.0, 5.0, 8.0}, Case{Tavro::HostLab, 0.3, 1.5, 3.5}}) {
    const HostImage in = portraitIn(c.mode);
    SCOPED_TRACE(in.describe());
    TempDir dir;
    Tavro::Master::writeImageFile(in, dir.file("in.tif"));
    std::ofstream(dir.file("neutral.info")) << kNeutral;
    Launch r = brisel(dir, "--batch " + shellQuote(dir.file("in.tif")) + " -p " + shellQuote(dir.file("neutral.info")) +
                               " -o " + shellQuote(dir.file("neutral.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("result 0 (done)"));
    r = brisel(dir, "--batch " + shellQuote(dir.file("in.tif")) + " --preset 'TAVRO Default' -o " +
                        shellQuote(dir.file("default.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("result 0 (done)"));
    const HostImage neutral = Tavro::Master::readImageFile(dir.file("neutral.tif"));
    const HostImage retouched = Tavro::Master::readImageFile(dir.file("default.tif"));
    ASSERT_EQ(neutral.describe(), in.describe());
    ASSERT_EQ(retouched.describe(), in.describe());

    EXPECT_EQ(samplesDiffer(neutral, in), "");
    // The cheeks and forehead are smoothed; the plain wall beside the head
    // hardly changes.
    const double skin = meanChange(retouched, neutral, 190, 95, 260, 160);
    EXPECT_GT(skin, 0.01);
    const double wall = meanChange(retouched, neutral, 300, 20, 370, 85);
    const Spread round = colourDifference(retouched, in, 300, 20, 370, 85);
    EXPECT_LT(round.mean, c.meanDeltaE);
    EXPECT_LT(round.p99, c.p99DeltaE);
    EXPECT_LT(round.max, c.maxDeltaE);
    std::printf("%s default preset over the wall: dE76 mean %.3f, 99th percentile %.3f, max %.3f\n",
                in.describe().c_str(), round.mean, round.p99, round.max);
    EXPECT_GT(skin, 3 * wall);
    std::printf("%s default preset: mean change over the face %.4f, over the wall %.4f\n", in.describe().c_str(), skin,
                wall);
  }
}

// 16-bit images take the same way; the vignette darkens the corners and
// leaves the centre, and neutral parameters leave the ramp as it was.
TEST(BatchRetouch, CmykAndLabRampsIn16BitsTakeTheVignette) {
  for (const int8_t mode : {Tavro::HostCMYK, Tavro::HostLab}) {
    const HostImage in = ramp(mode, 2, 300, 200);
    SCOPED_TRACE(in.describe());
    TempDir dir;
    Tavro::Master::writeImageFile(in, dir.file("in.tif"));
    std::ofstream(dir.file("neutral.info")) << kNeutral;
    Launch r = brisel(dir, "--batch " + shellQuote(dir.file("in.tif")) + " -p " + shellQuote(dir.file("neutral.info")) +
                               " -o " + shellQuote(dir.file("neutral.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = brisel(dir, "--batch " + shellQuote(dir.file("in.tif")) + " --preset 'TAVRO Dark Corners' -o " +
                        shellQuote(dir.file("dark.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const HostImage neutral = Tavro::Master::readImageFile(dir.file("neutral.tif"));
    const HostImage dark = Tavro::Master::readImageFile(dir.file("dark.tif"));
    ASSERT_EQ(neutral.describe(), in.describe());
    ASSERT_EQ(dark.describe(), in.describe());
    EXPECT_EQ(samplesDiffer(neutral, in), "");
    EXPECT_LT(distance(dark, neutral, 150, 100), 0.02);
    EXPECT_GT(distance(dark, neutral, 2, 2), 0.05);
    EXPECT_GT(distance(dark, neutral, 297, 197), 0.05);
  }
}

}  // namespace
