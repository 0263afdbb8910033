// The interactive run end to end: the real launcher starts the test engine
// (the real engine entry plus a script that drives the product window), on
// the test's X display.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/EngineDriver.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

struct Launch {
  int status = -1;
  std::string out;
  std::string err;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Each case shoots into its own folder, screenshots/interactive-<subject>.
Launch launchScripted(const TempDir& dir, const char* script, const std::string& extra,
                      const std::string& subject = std::string()) {
  const std::string shots = buildPath("screenshots/interactive-" + (subject.empty() ? std::string(script) : subject));
  // Pictures and titles of an earlier run must not stand in for this one's.
  std::error_code ignored;
  std::filesystem::remove_all(shots, ignored);
  const std::string cmd = "env BRISEL_SCRIPT=" + std::string(script) +
                          " BRISEL_SCREENSHOTS=" + quoted(shots) +
                          " " + quoted(buildPath("brisel")) + " --engine " +
                          quoted(buildPath("brisel-scripted-engine")) + " " +
                          quoted(sourcePath("samples/portrait-512.png")) + " " + extra + " >" +
                          quoted(dir.file("stdout")) + " 2>" + quoted(dir.file("stderr")) + " </dev/null";
  Launch r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The share of pixels whose colour moved by more than a couple of levels in
// some component between two pictures of the same size (skin smoothing
// moves most skin pixels by a few levels only).
constexpr int kChangedLevels = 2;

double changedShare(const Tavro::Master::HostImage& a, const Tavro::Master::HostImage& b) {
  if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0) return -1;
  std::vector<uint8_t> moved(size_t(a.width) * size_t(a.height), 0);
  for (uint8_t code : Tavro::Master::HostImage::colorChannels(a.colorMode))
    for (int y = 0; y < a.height; ++y) {
      const uint8_t* p = a.row(code, y);
      const uint8_t* q = b.row(code, y);
      for (int x = 0; x < a.width; ++x)
        if (std::abs(int(p[x]) - int(q[x])) > kChangedLevels) moved[size_t(y) * size_t(a.width) + size_t(x)] = 1;
    }
  return double(std::count(moved.begin(), moved.end(), 1)) / double(moved.size());
}

class Interactive : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  TempDir dir;
};

}  // namespace

TEST_F(Interactive, ApplyWithCtrlSGivesResultZeroAndTheBatchRunsPixels) {
  const std::string out = dir.file("out.png");
  const std::string params = dir.file("params.info");
  const Launch r = launchScripted(dir, "apply", "-o " + quoted(out) + " -p " + quoted(params));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 0 (done) for portrait-512.png"));
  EXPECT_EQ(readTextFile(buildPath("screenshots/interactive-apply/PluginUI-run1-title.txt")),
            "TAVRO Brisel v.1.0 - portrait-512.png (RGB/8, 512x512)");
  ASSERT_TRUE(exists(out));
  ASSERT_TRUE(exists(params));
  // A batch run of the parameter text the window returned gives the pixels
  // the window sent back, within one step.
  const std::string batch = dir.file("batch.png");
  const std::string cmd = "env QT_QPA_PLATFORM=offscreen " + quoted(buildPath("brisel")) + " --batch -p " +
                          quoted(params) + " " + quoted(sourcePath("samples/portrait-512.png")) + " -o " +
                          quoted(batch) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Tavro::Master::HostImage in = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const Tavro::Master::HostImage back = Tavro::Master::readImageFile(out);
  const Tavro::Master::HostImage oracle = Tavro::Master::readImageFile(batch);
  ASSERT_EQ(back.width, oracle.width);
  ASSERT_EQ(back.height, oracle.height);
  int worst = 0;
  bool changed = false;
  for (uint8_t code : oracle.channels())
    for (int y = 0; y < oracle.height; ++y) {
      const uint8_t* a = back.row(code, y);
      const uint8_t* b = oracle.row(code, y);
      const uint8_t* c = in.row(code, y);
      for (size_t i = 0; i < oracle.rowBytes(); ++i) {
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        changed = changed || a[i] != c[i];
      }
    }
  EXPECT_LE(worst, 1);
  EXPECT_TRUE(changed);  // the retouch did something
  // The parameter text carries the slider's smoothing.
  const std::string text = readTextFile(params);
  const size_t code = text.find("kSSm");
  ASSERT_NE(code, std::string::npos) << text;
  const size_t open = text.rfind('{', code);
  ASSERT_NE(open, std::string::npos);
  EXPECT_NE(text.substr(open, code - open).find("v 25"), std::string::npos) << text.substr(open, code - open);
  // Screenshots of the window before and after the slider moved; the After
  // view, shot alone, shows the smoothing on the skin.
  EXPECT_TRUE(exists(buildPath("screenshots/interactive-apply/PluginUI-run1-loaded.png")));
  EXPECT_TRUE(exists(buildPath("screenshots/interactive-apply/PluginUI-run1-smooth25.png")));
  const Tavro::Master::HostImage viewBefore =
      Tavro::Master::readImageFile(buildPath("screenshots/interactive-apply/PluginUI-run1-loaded-after.png"));
  const Tavro::Master::HostImage viewAfter =
      Tavro::Master::readImageFile(buildPath("screenshots/interactive-apply/PluginUI-run1-smooth25-after.png"));
  ASSERT_GT(viewBefore.width, 100);
  ASSERT_GT(viewBefore.height, 100);
  EXPECT_GT(changedShare(viewBefore, viewAfter), 0.03);
}

TEST_F(Interactive, ClosingTheWindowGivesResultOneAndWritesNothing) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "close", "-o " + quoted(out));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 1 (cancelled or not saved)"));
  EXPECT_FALSE(exists(out));
}

TEST_F(Interactive, RunsCutShortByClosingCountInTheSingular) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "close", "--runs 3 -o " + quoted(out), "close-runs3");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 1 (cancelled or not saved) for portrait-512.png (512x512 RGB 8-bit) after 1 run"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("1 runs")));
  EXPECT_FALSE(exists(out));
}

TEST_F(Interactive, SecondRunOpensASecondWindowThatAppliesToo) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "apply", "--runs 2 -o " + quoted(out), "apply-runs2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("after 2 runs"));
  EXPECT_EQ(readTextFile(buildPath("screenshots/interactive-apply-runs2/PluginUI-run2-title.txt")),
            "TAVRO Brisel v.1.0 - portrait-512.png (RGB/8, 512x512)");
  EXPECT_TRUE(exists(out));
}

TEST_F(Interactive, FailedFetchShowsTheBoxAndEndsWithoutAResult) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "fail", "-o " + quoted(out));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_THAT(r.err, HasSubstr("the engine gave no result"));
  EXPECT_THAT(r.err, HasSubstr("exit status 3"));
  EXPECT_FALSE(exists(out));
  // The picture is the box itself: its size and pixels are those of the
  // box's own drawing, which holds the message.
  const std::string dirShots = buildPath("screenshots/interactive-fail/");
  EXPECT_EQ(readTextFile(dirShots + "PluginUI-load-failed-box.txt"), "Error loading image data from host application");
  const QImage shot(QString::fromStdString(dirShots + "PluginUI-load-failed-box.png"));
  const QImage drawn(QString::fromStdString(dirShots + "PluginUI-load-failed-box-drawn.png"));
  ASSERT_FALSE(shot.isNull());
  ASSERT_FALSE(drawn.isNull());
  ASSERT_EQ(shot.size(), drawn.size());
  EXPECT_GT(shot.width(), 200);
  int same = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb a = shot.pixel(x, y), b = drawn.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <= 12) ++same;
    }
  EXPECT_GT(same, shot.width() * shot.height() * 95 / 100) << "the picture is not the box";
}
