// The window's Apply and the batch run of the parameters it stored give the
// same bytes on large images: the real launcher opens the product window
// through the test engine's "apply" script (one slider moved, optionally
// one brush stroke, then Ctrl+S, as scripts/bench-window.sh runs it), and a
// batch run of the stored parameter text on the same file is the oracle.
// The images are the batch benchmark's, made by its image tool. Large sizes
// are the point: the window computes a large image cell by cell, from its
// start-up cache, where the batch goes band by band over the source.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

using namespace Tavro::Test;
using Tavro::Master::HostImage;
using Tavro::Master::readImageFile;

namespace {

// The blur tool's id in the filter's tool table.
constexpr int kBlurTool = 11;
constexpr int kBrushSize = 120;
// Past the stroke's path a blur dab reaches its radius and the blur's own.
constexpr int kStrokeReach = kBrushSize;

struct RoadCase {
  const char* name;
  int width, height, bits;
  bool stroke;
  // The sharpening the window starts from (a blur of the luminance, as the
  // tone mask's feather is one).
  int sharpness = 0;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int run(const std::string& cmd) {
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Across the middle of the image, over the face the sample repeats.
QRect strokePath(const RoadCase& c) {
  return QRect(QPoint(c.width * 9 / 20, c.height * 9 / 20), QPoint(c.width * 11 / 20, c.height * 11 / 20));
}

class WindowBatchRoads : public OnDisplay<::testing::TestWithParam<RoadCase>> {
protected:
  TempDir dir;
};

TEST_P(WindowBatchRoads, AppliedResultEqualsTheBatchOfTheStoredParameters) {
  const RoadCase& c = GetParam();
  const std::string image = dir.file("portrait.tif"), window = dir.file("window.tif"), batch = dir.file("batch.tif"),
                    params = dir.file("params.info");
  ASSERT_EQ(run(quoted(buildPath("brisel-bench-image")) + " " + quoted(sourcePath("samples/portrait-512.png")) + " " +
                std::to_string(c.width) + " " + std::to_string(c.height) + " " + std::to_string(c.bits) + " " +
                quoted(image) + " >/dev/null 2>&1"),
            0);

  if (c.sharpness != 0) {
    std::ofstream text(params);
    text << "z\n{\n    v " << c.sharpness << "\n    n kESh\n    t long\n    f 0\n}\n";
  }
  const QRect path = strokePath(c);
  // The window's pictures, for review.
  std::string env = "env BRISEL_SCRIPT=apply BRISEL_SCREENSHOTS=" +
                    quoted(buildPath("screenshots/window-roads-" + std::string(c.name)));
  if (c.stroke)
    env += " BRISEL_STROKE=" + quoted(std::to_string(kBlurTool) + " " + std::to_string(kBrushSize) + " " +
                                      std::to_string(path.left()) + " " + std::to_string(path.top()) + " " +
                                      std::to_string(path.right()) + " " + std::to_string(path.bottom()));
  const std::string log = dir.file("window.txt");
  ASSERT_EQ(run(env + " " + quoted(buildPath("brisel")) + " --engine " + quoted(buildPath("brisel-scripted-engine")) +
                " -p " + quoted(params) + " " + quoted(image) + " -o " + quoted(window) + " >" + quoted(log) +
                " 2>&1 </dev/null"),
            0)
      << std::ifstream(log).rdbuf();
  ASSERT_EQ(run("env QT_QPA_PLATFORM=offscreen " + quoted(buildPath("brisel")) + " --batch -p " + quoted(params) + " " +
                quoted(image) + " -o " + quoted(batch) + " >/dev/null 2>&1 </dev/null"),
            0);

  if (c.sharpness != 0) {
    // The stored text still sharpens: the batch is sharpened as the window was.
    std::ifstream stored(params);
    const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("v " + std::to_string(c.sharpness) + "\n    n kESh"), std::string::npos) << text;
  }
  const HostImage source = readImageFile(image), back = readImageFile(window), oracle = readImageFile(batch);
  ASSERT_EQ(back.width, c.width);
  ASSERT_EQ(back.height, c.height);
  ASSERT_EQ(oracle.width, c.width);
  ASSERT_EQ(oracle.height, c.height);
  ASSERT_EQ(back.bytesPerChannel, c.bits / 8);
  ASSERT_EQ(oracle.bytesPerChannel, c.bits / 8);
  const QRect stroked = path.adjusted(-kStrokeReach, -kStrokeReach, kStrokeReach, kStrokeReach);
  const int bytes = c.bits / 8;
  int64_t differ = 0, strokeDiffers = 0, retouched = 0;
  int firstX = -1, firstY = -1;
  for (uint8_t code : oracle.channels())
    for (int y = 0; y < c.height; ++y) {
      const uint8_t* a = back.row(code, y);
      const uint8_t* b = oracle.row(code, y);
      const uint8_t* s = source.row(code, y);
      for (int x = 0; x < c.width; ++x) {
        const size_t i = size_t(x) * size_t(bytes);
        bool same = true;
        for (int k = 0; k < bytes; ++k) same = same && a[i + size_t(k)] == b[i + size_t(k)];
        for (int k = 0; k < bytes; ++k) retouched += b[i + size_t(k)] != s[i + size_t(k)];
        if (same) continue;
        if (c.stroke && stroked.contains(x, y)) {
          ++strokeDiffers;
          continue;
        }
        if (differ++ == 0) firstX = x, firstY = y;
      }
    }
  EXPECT_EQ(differ, 0) << "samples of the window's result differ from the batch's, the first at (" << firstX << ", "
                       << firstY << ")";
  EXPECT_GT(retouched, 0) << "the batch changed nothing";
  if (c.stroke) {
    EXPECT_GT(strokeDiffers, 0) << "the stroke changed nothing; the window's log:\n" << std::ifstream(log).rdbuf();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowBatchRoads,
                         ::testing::Values(RoadCase{"Rgb8At6000x4000", 6000, 4000, 8, false},
                                           RoadCase{"Rgb16At4000x3000", 4000, 3000, 16, false},
                                           RoadCase{"Rgb8At6000x4000Sharpened", 6000, 4000, 8, false, 40},
                                           RoadCase{"Rgb16At4000x3000Sharpened", 4000, 3000, 16, false, -30},
                                           RoadCase{"Rgb8At6000x4000WithAStroke", 6000, 4000, 8, true},
                                           RoadCase{"Rgb16At4000x3000WithAStroke", 4000, 3000, 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
