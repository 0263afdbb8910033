// The main job end to end through the real launcher and engine: the sample
// portrait retouched with built-in presets (pinned by checksum and written
// as PNGs into the build tree for a person to look at), and CMYK and Lab
// images through the working-space conversion and back.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Tavro::Master::HostImage;
using Tavro::Test::buildPath;
using Tavro::Test::sourcePath;
using Tavro::Test::TempDir;
using ::testing::HasSubstr;

std::string quote(const std::string& s) {
  return "'" + s + "'";
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Launch {
  int status = -1;
  std::string out, err;
};

Launch brisel(const TempDir& dir, const std::string& args) {
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + quote(buildPath("brisel")) + " " + args + " >" +
                          quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  Launch r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readText(dir.file("stdout"));
  r.err = readText(dir.file("stderr"));
  return r;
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
    const Launch r = brisel(dir, "--batch " + quote(sourcePath("samples/portrait-512.png")) + " --preset " +
                                  quote(p.preset) + " -o " + quote(out));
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
  const Launch r = brisel(dir, "--batch " + quote(sourcePath("samples/portrait-512.png")) + " -p " +
                                quote(dir.file("neutral.info")) + " -o " + quote(dir.file("out.png")));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(pixelChecksum(dir.file("out.png")), pixelChecksum(sourcePath("samples/portrait-512.png")));
}

// A smooth image of the mode: a diagonal ramp in the first channel, the
// others held mid-way, so corner and centre differ and nothing is clipped.
HostImage ramp(int8_t mode, int bytes, int w, int h) {
  HostImage img;
  img.width = w;
  img.height = h;
  img.colorMode = mode;
  img.bytesPerChannel = bytes;
  img.allocate();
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
  for (uint8_t code : HostImage::colorChannels(a.colorMode)) d += std::fabs(sample(a, code, x, y) - sample(b, code, x, y));
  return d;
}

TEST(BatchRetouch, CmykAndLabGoThroughTheWorkingSpaceAndBack) {
  // The working spaces of CMYK and Lab images are profiles compiled into the
  // engine; without them there is no way into the working space.
  for (const char* profile : {":/profiles/Resources/AdobeRGB1998.icc", ":/profiles/Resources/ProPhoto.icm"})
    if (!QFile::exists(profile)) GTEST_SKIP() << "the working profile " << profile << " is not among the resources";
  struct Case {
    int8_t mode;
    int bytes;
  };
  for (const Case& c : {Case{Tavro::HostCMYK, 1}, Case{Tavro::HostCMYK, 2}, Case{Tavro::HostLab, 1},
                        Case{Tavro::HostLab, 2}}) {
    const HostImage in = ramp(c.mode, c.bytes, 300, 200);
    SCOPED_TRACE(in.describe());
    TempDir dir;
    Tavro::Master::writeImageFile(in, dir.file("in.tif"));
    std::ofstream(dir.file("neutral.info")) << kNeutral;
    Launch r = brisel(dir, "--batch " + quote(dir.file("in.tif")) + " -p " + quote(dir.file("neutral.info")) + " -o " +
                            quote(dir.file("neutral.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = brisel(dir, "--batch " + quote(dir.file("in.tif")) + " --preset 'TAVRO Dark Corners' -o " +
                        quote(dir.file("dark.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const HostImage neutral = Tavro::Master::readImageFile(dir.file("neutral.tif"));
    const HostImage dark = Tavro::Master::readImageFile(dir.file("dark.tif"));
    ASSERT_EQ(neutral.describe(), in.describe());
    ASSERT_EQ(dark.describe(), in.describe());
    // The way there and back keeps the colours (to the working space's
    // precision); the vignette changes the corners and not the centre.
    EXPECT_LT(distance(neutral, in, 150, 100), 0.02);
    EXPECT_LT(distance(neutral, in, 2, 2), 0.02);
    EXPECT_LT(distance(dark, neutral, 150, 100), 0.02);
    EXPECT_GT(distance(dark, neutral, 2, 2), 0.05);
    EXPECT_GT(distance(dark, neutral, 297, 197), 0.05);
  }
}

}  // namespace
