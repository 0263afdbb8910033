// A CMYK file separated otherwise than the engine's own profile separates
// (here by plain inversion, without black), through the real launcher and
// engine: the retouched pixels keep the file's way of splitting a colour
// into inks, so no ink appears where the colour hardly moved and a viewer
// that reads the inks naively sees no blotch.
#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::CmykInks {
namespace {

using Tavro::Master::HostImage;
using Tavro::Test::buildPath;
using Tavro::Test::sourcePath;
using Tavro::Test::TempDir;

std::string quote(const std::string& s) {
  return "'" + s + "'";
}

int retouch(const TempDir& dir, const std::string& in, const std::string& out) {
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + quote(buildPath("brisel")) +
                          " --batch --preset 'TAVRO Default' " + quote(in) + " -o " + quote(out) + " >" +
                          quote(dir.file("stdout")) + " 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string log(const TempDir& dir) {
  std::ifstream in(dir.file("stdout"));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The portrait's inks by plain inversion: C, M, Y = 255 - R, G, B, K = 0.
HostImage inverted(const HostImage& rgb) {
  HostImage out = Tavro::Test::blankHostImage(Tavro::HostCMYK, 1, false, rgb.width, rgb.height);
  const std::vector<uint8_t> in = HostImage::colorChannels(rgb.colorMode);
  const std::vector<uint8_t> inks = HostImage::colorChannels(Tavro::HostCMYK);
  for (int y = 0; y < rgb.height; ++y)
    for (int x = 0; x < rgb.width; ++x) {
      for (size_t c = 0; c < 3; ++c) out.row(inks[c], y)[x] = uint8_t(255 - rgb.row(in[c], y)[x]);
      out.row(inks[3], y)[x] = 0;
    }
  return out;
}

// The naive view of the inks: each of R, G, B is what its ink and black
// leave of the paper, (255 - C)(255 - K) / 255.
std::vector<int> naiveRgb(const HostImage& cmyk) {
  const std::vector<uint8_t> inks = HostImage::colorChannels(Tavro::HostCMYK);
  std::vector<int> rgb(size_t(cmyk.width) * size_t(cmyk.height) * 3);
  for (int y = 0; y < cmyk.height; ++y)
    for (int x = 0; x < cmyk.width; ++x) {
      const int k = cmyk.row(inks[3], y)[x];
      for (size_t c = 0; c < 3; ++c)
        rgb[(size_t(y) * size_t(cmyk.width) + size_t(x)) * 3 + c] = (255 - cmyk.row(inks[c], y)[x]) * (255 - k) / 255;
    }
  return rgb;
}

std::vector<int> rgbOf(const HostImage& img) {
  const std::vector<uint8_t> codes = HostImage::colorChannels(img.colorMode);
  std::vector<int> rgb(size_t(img.width) * size_t(img.height) * 3);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (size_t c = 0; c < 3; ++c) rgb[(size_t(y) * size_t(img.width) + size_t(x)) * 3 + c] = img.row(codes[c], y)[x];
  return rgb;
}

// The colour the engine sees in the inks (its built-in press profile, which
// stands for a file without one), as sRGB.
std::vector<int> colourOf(const HostImage& cmyk) {
  constexpr uint32_t kRgb8 = 393241, kCmyk8 = 524321;
  CMM::cProfile::ptr_t press = CMM::createCMYKProfile(), srgb = CMM::createSRGBProfile();
  CMM::cXForm x(press.get(), kCmyk8, srgb.get(), kRgb8, 0, 0);
  CMM::cInternalProcessing conv(x);
  const std::vector<uint8_t> inks = HostImage::colorChannels(Tavro::HostCMYK);
  std::vector<uint8_t> in(size_t(cmyk.width) * 4), out(size_t(cmyk.width) * 3);
  std::vector<int> rgb(size_t(cmyk.width) * size_t(cmyk.height) * 3);
  for (int y = 0; y < cmyk.height; ++y) {
    for (int x = 0; x < cmyk.width; ++x)
      for (size_t c = 0; c < 4; ++c) in[size_t(x) * 4 + c] = cmyk.row(inks[c], y)[x];
    conv.Process(in.data(), out.data(), cmyk.width);
    for (size_t i = 0; i < out.size(); ++i) rgb[size_t(y) * size_t(cmyk.width) * 3 + i] = out[i];
  }
  return rgb;
}

// The largest step from each pixel to its right and lower neighbours.
std::vector<int> localSteps(const std::vector<int>& rgb, int w, int h) {
  std::vector<int> steps(size_t(w) * size_t(h), 0);
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      int s = 0;
      for (size_t c = 0; c < 3; ++c) {
        s = std::max(s, std::abs(rgb[i * 3 + c] - rgb[(i + 1) * 3 + c]));
        s = std::max(s, std::abs(rgb[i * 3 + c] - rgb[(i + size_t(w)) * 3 + c]));
      }
      steps[i] = s;
    }
  return steps;
}

// For a person to look at.
void writeView(const std::vector<int>& rgb, int w, int h, const std::string& path) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
      image.setPixel(x, y, qRgb(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
  image.save(QString::fromStdString(path));
}

TEST(CmykInks, RetouchedPixelsKeepTheFilesSeparation) {
  TempDir dir;
  const HostImage rgb = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const HostImage cmyk = inverted(rgb);
  Tavro::Master::writeImageFile(cmyk, dir.file("in.tif"));
  ASSERT_EQ(retouch(dir, dir.file("in.tif"), dir.file("out.tif")), 0) << log(dir);
  ASSERT_EQ(retouch(dir, sourcePath("samples/portrait-512.png"), dir.file("rgb.png")), 0) << log(dir);
  const HostImage out = Tavro::Master::readImageFile(dir.file("out.tif"));
  const HostImage rgbOut = Tavro::Master::readImageFile(dir.file("rgb.png"));
  ASSERT_EQ(out.describe(), cmyk.describe());
  const int w = cmyk.width, h = cmyk.height;
  const uint8_t black = HostImage::colorChannels(Tavro::HostCMYK)[3];

  // Black where the colour stayed within 2 levels of sRGB.
  constexpr int kStill = 2, kFewLevels = 8;
  const std::vector<int> before = colourOf(cmyk), after = colourOf(out);
  int still = 0, blackGrown = 0, changed = 0, maxGrowth = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      int moved = 0;
      for (size_t c = 0; c < 3; ++c) moved = std::max(moved, std::abs(after[i * 3 + c] - before[i * 3 + c]));
      const int growth = int(out.row(black, y)[x]) - int(cmyk.row(black, y)[x]);
      changed += growth != 0 || moved != 0;
      if (moved >= kStill) continue;
      ++still;
      maxGrowth = std::max(maxGrowth, growth);
      blackGrown += growth > kFewLevels;
    }
  std::printf("pixels whose colour moved under %d levels: %d; their black grew by up to %d\n", kStill, still,
              maxGrowth);
  EXPECT_GT(changed, w * h / 10) << "the preset must reach the image";
  EXPECT_GT(still, w * h / 4);
  EXPECT_EQ(blackGrown, 0) << "pixels whose colour hardly moved took more than " << kFewLevels << " levels of black";

  // The naive view steps from pixel to pixel as the RGB run's result does:
  // a blotch of other inks has edges where the RGB result has none.
  constexpr int kEdge = 24;
  const std::vector<int> view = naiveRgb(out);
  writeView(view, w, h, buildPath("retouched/portrait-512-cmyk-inverted-naive.png"));
  const std::vector<int> naive = localSteps(view, w, h), wanted = localSteps(rgbOf(rgbOut), w, h);
  int edges = 0;
  for (size_t i = 0; i < naive.size(); ++i) edges += naive[i] > wanted[i] + kEdge;
  std::printf("naive view steps more than %d levels beyond the RGB run's at %d pixels\n", kEdge, edges);
  EXPECT_LT(edges, w * h / 1000) << "edges in the naive view the RGB run's result does not have";
}

}  // namespace
}  // namespace Tavro::Test::CmykInks
