// Float images with samples that are not finite (NaN, +Inf, -Inf) through
// the real launcher and engine: those pixels come back bit for bit, no other
// pixel becomes non-finite, pixels beyond the filters' reach of a bad one
// come back as a clean run gives them, and the launcher's result line says
// how many samples were not finite.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/HostImages.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::NonFiniteRuns {
namespace {

using Tavro::Master::HostImage;
using Tavro::Test::buildPath;
using Tavro::Test::sourcePath;
using Tavro::Test::TempDir;
using ::testing::HasSubstr;
using Launch = Tavro::Test::LaunchResult;
using Tavro::Test::launchBrisel;
using Tavro::Test::shellQuote;

float floatAt(const HostImage& img, uint8_t code, int x, int y) {
  float v;
  std::memcpy(&v, img.row(code, y) + 4 * x, 4);
  return v;
}

uint32_t bitsAt(const HostImage& img, uint8_t code, int x, int y) {
  uint32_t v;
  std::memcpy(&v, img.row(code, y) + 4 * x, 4);
  return v;
}

void setFloat(HostImage& img, uint8_t code, int x, int y, float v) {
  std::memcpy(img.row(code, y) + 4 * x, &v, 4);
}

// The sample portrait as float RGB or grey (the mean of its three channels).
HostImage floatPortrait(int8_t mode) {
  const HostImage rgb = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  HostImage out = Tavro::Test::blankHostImage(mode, 4, false, rgb.width, rgb.height);
  const std::vector<uint8_t> in = HostImage::colorChannels(rgb.colorMode);
  const std::vector<uint8_t> codes = HostImage::colorChannels(mode);
  for (int y = 0; y < rgb.height; ++y)
    for (int x = 0; x < rgb.width; ++x) {
      if (mode == Tavro::HostGrey) {
        const int sum = rgb.row(in[0], y)[x] + rgb.row(in[1], y)[x] + rgb.row(in[2], y)[x];
        setFloat(out, codes[0], x, y, float(sum) / 765.0f);
      } else {
        for (size_t c = 0; c < 3; ++c) setFloat(out, codes[c], x, y, float(rgb.row(in[c], y)[x]) / 255.0f);
      }
    }
  return out;
}

struct BadSample {
  int x, y;
  size_t channel;  // index among the colour channels
  float value;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// n samples over the face, the three kinds in turn,
// spread over the channels; none shares a pixel with another. A NaN with a
// payload of its own, so that bit-for-bit means more than "some NaN".
std::vector<BadSample> scattered(int n, size_t channels) {
  uint32_t payloadBits = 0x7FC01234u;
  float payload;
  std::memcpy(&payload, &payloadBits, 4);
  const float kinds[3] = {payload, kInf, -kInf};
  std::vector<BadSample> out;
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % 1000u);
  };
  while (int(out.size()) < n) {
    const int x = 150 + next() % 100, y = 100 + next() % 100;
    if (std::any_of(out.begin(), out.end(), [&](const BadSample& b) { return b.x == x && b.y == y; })) continue;
    const size_t i = out.size();
    out.push_back(BadSample{x, y, i % channels, kinds[i % 3]});
  }
  return out;
}

// How far the default preset's filters reach on a 512-pixel image: the
// mask's feathering (three box passes of radius 70, 210 pixels) and the
// three guided filters of the smoothing after it (radii 3, 4 and 7, each
// over two box means: 28 pixels), with room to spare.
constexpr int kReach = 256;
// Beyond the reach the stand-ins still move the last bits of the running
// sums along their rows and columns, which can turn the rounding of the
// 8-bit mask by one step there: a change far under a step of an 8-bit image.
constexpr double kFarTolerance = 1.0 / 1024;

bool farFromAll(int x, int y, const std::vector<BadSample>& bad) {
  return std::all_of(bad.begin(), bad.end(),
                     [&](const BadSample& b) { return std::max(std::abs(x - b.x), std::abs(y - b.y)) > kReach; });
}

std::string describe(const std::vector<BadSample>& bad) {
  return bad.size() == 1 ? "1 sample was not finite" : std::to_string(bad.size()) + " samples were not finite";
}

// What comes back of a run of in (clean with the bad samples set) against
// the clean run's image.
void checkResult(const HostImage& in, const HostImage& out, const HostImage& clean, const std::vector<BadSample>& bad) {
  ASSERT_EQ(out.describe(), in.describe());
  const std::vector<uint8_t> codes = HostImage::colorChannels(in.colorMode);
  std::vector<uint8_t> isBad(size_t(in.width) * size_t(in.height), 0);
  for (const BadSample& b : bad) isBad[size_t(b.y) * size_t(in.width) + size_t(b.x)] = 1;
  int lostBits = 0, nonFinite = 0, farDiffer = 0, farPixels = 0;
  double worstFar = 0.0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const bool badPixel = isBad[size_t(y) * size_t(in.width) + size_t(x)] != 0;
      const bool far = !badPixel && farFromAll(x, y, bad);
      farPixels += far;
      bool differs = false;
      for (uint8_t code : codes) {
        if (badPixel) {
          lostBits += bitsAt(out, code, x, y) != bitsAt(in, code, x, y);
          continue;
        }
        const float v = floatAt(out, code, x, y);
        nonFinite += !std::isfinite(v);
        if (!far) continue;
        const double d = std::fabs(double(v) - double(floatAt(clean, code, x, y)));
        worstFar = std::max(worstFar, d);
        differs |= !(d <= kFarTolerance);
      }
      farDiffer += differs;
    }
  EXPECT_EQ(lostBits, 0) << "samples of the non-finite pixels did not come back as they went";
  EXPECT_EQ(nonFinite, 0) << "non-finite samples in other pixels";
  EXPECT_GT(farPixels, 20000);
  EXPECT_EQ(farDiffer, 0) << "of " << farPixels << " pixels beyond the filters' reach differ from the clean run "
                          << "(by up to " << worstFar << ")";
}

struct Case {
  const char* name;
  int8_t mode;
  std::vector<BadSample> bad;
};

class NonFiniteSamples : public ::testing::Test {
protected:
  TempDir dir;
};

TEST_F(NonFiniteSamples, BatchKeepsThemWhereTheyAreAndSaysHowMany) {
  const std::vector<BadSample> oneAt = {{200, 140, 0, 0.0f}};
  auto one = [&](size_t channel, float value) {
    std::vector<BadSample> b = oneAt;
    b[0].channel = channel;
    b[0].value = value;
    return b;
  };
  const Case cases[] = {
      {"RGB, one NaN", Tavro::HostRGB, one(0, kNaN)},
      {"RGB, one +Inf", Tavro::HostRGB, one(1, kInf)},
      {"RGB, one -Inf", Tavro::HostRGB, one(2, -kInf)},
      {"RGB, 130 of the three kinds", Tavro::HostRGB, scattered(130, 3)},
      {"grey, one NaN", Tavro::HostGrey, one(0, kNaN)},
      {"grey, one +Inf", Tavro::HostGrey, one(0, kInf)},
      {"grey, one -Inf", Tavro::HostGrey, one(0, -kInf)},
      {"grey, 130 of the three kinds", Tavro::HostGrey, scattered(130, 1)},
  };
  HostImage clean[2];
  for (const int8_t mode : {Tavro::HostRGB, Tavro::HostGrey}) {
    const HostImage in = floatPortrait(mode);
    const std::string name = mode == Tavro::HostRGB ? "clean-rgb.tif" : "clean-grey.tif";
    Tavro::Master::writeImageFile(in, dir.file(name));
    const Launch r = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                                  "--batch --preset 'TAVRO Default' " + shellQuote(dir.file(name)) + " -o " +
                                      shellQuote(dir.file("out-" + name)));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out + r.err, ::testing::Not(HasSubstr("not finite")));
    clean[mode == Tavro::HostRGB ? 0 : 1] = Tavro::Master::readImageFile(dir.file("out-" + name));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostImage in = floatPortrait(c.mode);
    const std::vector<uint8_t> codes = HostImage::colorChannels(c.mode);
    for (const BadSample& b : c.bad) setFloat(in, codes[b.channel], b.x, b.y, b.value);
    Tavro::Master::writeImageFile(in, dir.file("in.tif"));
    std::remove(dir.file("out.tif").c_str());
    const Launch r = launchBrisel(dir, "QT_QPA_PLATFORM=offscreen",
                                  "--batch --preset 'TAVRO Default' " + shellQuote(dir.file("in.tif")) + " -o " +
                                      shellQuote(dir.file("out.tif")));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("result 0 (done)"));
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + describe(c.bad)));
    const HostImage out = Tavro::Master::readImageFile(dir.file("out.tif"));
    checkResult(in, out, clean[c.mode == Tavro::HostRGB ? 0 : 1], c.bad);
  }
}

// The window's way: the load gives the document stand-ins, the save puts
// the pixels back. The scripted engine moves the smoothing and applies.
TEST_F(NonFiniteSamples, WindowKeepsThemWhereTheyAreAndSaysHowMany) {
  if (!hasXDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  const std::string env = "env BRISEL_SCRIPT=apply BRISEL_SCREENSHOTS=" +
                          shellQuote(buildPath("screenshots/interactive-non-finite")) + " LIBGL_ALWAYS_SOFTWARE=1";
  const std::string engine = " --engine " + shellQuote(buildPath("brisel-scripted-engine")) + " ";
  const HostImage clean = floatPortrait(Tavro::HostRGB);
  Tavro::Master::writeImageFile(clean, dir.file("clean.tif"));
  Launch r = launchBrisel(dir, env,
                          engine + shellQuote(dir.file("clean.tif")) + " -o " + shellQuote(dir.file("clean-out.tif")));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<BadSample> bad = scattered(130, 3);
  HostImage in = clean;
  const std::vector<uint8_t> codes = HostImage::colorChannels(in.colorMode);
  for (const BadSample& b : bad) setFloat(in, codes[b.channel], b.x, b.y, b.value);
  Tavro::Master::writeImageFile(in, dir.file("in.tif"));
  r = launchBrisel(dir, env, engine + shellQuote(dir.file("in.tif")) + " -o " + shellQuote(dir.file("out.tif")));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + describe(bad)));
  checkResult(in, Tavro::Master::readImageFile(dir.file("out.tif")),
              Tavro::Master::readImageFile(dir.file("clean-out.tif")), bad);
}

}  // namespace
}  // namespace Tavro::Test::NonFiniteRuns
