// The interactive run end to end: the real launcher starts the test engine
// (the real engine entry plus a script that drives the product window), on
// the test's X display.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "presets/BuiltInPresets.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/ExifFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

using Launch = LaunchResult;

// Each case shoots into its own folder, screenshots/interactive-<subject>.
Launch launchScripted(const TempDir& dir, const char* script, const std::string& extra,
                      const std::string& subject = std::string()) {
  const std::string shots = buildPath("screenshots/interactive-" + (subject.empty() ? std::string(script) : subject));
  // Pictures and titles of an earlier run must not stand in for this one's.
  std::error_code ignored;
  std::filesystem::remove_all(shots, ignored);
  return launchBrisel(dir, "env BRISEL_SCRIPT=" + std::string(script) + " BRISEL_SCREENSHOTS=" + shellQuote(shots),
                      "--engine " + shellQuote(buildPath("brisel-scripted-engine")) + " " +
                          shellQuote(sourcePath("samples/portrait-512.png")) + " " + extra);
}

bool exists(const std::string& path) {
  return std::ifstream(path).good();
}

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

// The portrait as a batch run of the parameter text gives it.
Tavro::Master::HostImage batchRunOf(const TempDir& dir, const std::string& params) {
  const std::string batch = dir.file("batch.png");
  const std::string cmd = "env QT_QPA_PLATFORM=offscreen " + shellQuote(buildPath("brisel")) + " --batch -p " +
                          shellQuote(params) + " " + shellQuote(sourcePath("samples/portrait-512.png")) + " -o " +
                          shellQuote(batch) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return Tavro::Master::readImageFile(batch);
}

class Interactive : public OnDisplay<> {
protected:
  TempDir dir;
};

}  // namespace

TEST_F(Interactive, ApplyWithCtrlSGivesResultZeroAndTheBatchRunsPixels) {
  const std::string out = dir.file("out.png");
  const std::string params = dir.file("params.info");
  const Launch r = launchScripted(dir, "apply", "-o " + shellQuote(out) + " -p " + shellQuote(params));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 0 (done) for portrait-512.png"));
  EXPECT_THAT(r.out, HasSubstr("; parameters updated;"));
  EXPECT_EQ(readTextFile(buildPath("screenshots/interactive-apply/PluginUI-run1-title.txt")),
            "TAVRO Brisel v.1.0 - portrait-512.png (RGB/8, 512x512)");
  ASSERT_TRUE(exists(out));
  ASSERT_TRUE(exists(params));
  // A batch run of the parameter text the window returned gives the pixels
  // the window sent back, within one step.
  const Tavro::Master::HostImage oracle = batchRunOf(dir, params);
  const Tavro::Master::HostImage in = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const Tavro::Master::HostImage back = Tavro::Master::readImageFile(out);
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

// An Apply whose output cannot be written (its disk full: a preloaded shim
// makes the folder so) keeps the window's work, slider and stroke alike: the
// retouched image lands in the data folder, named, and equals a batch run of
// the parameters the window gave back.
TEST_F(Interactive, ApplyOnAFullDiskKeepsTheRetouchAndSaysWhere) {
  namespace fs = std::filesystem;
  for (const char* sub : {"full", "data"}) fs::create_directories(dir.file(sub));
  const std::string params = dir.file("params.info");
  const std::string shots = buildPath("screenshots/interactive-apply-full-disk");
  const Launch r = launchBrisel(dir,
                                "env BRISEL_SCRIPT=apply BRISEL_SCREENSHOTS=" + shellQuote(shots) +
                                    " BRISEL_STROKE=" + shellQuote("11 60 200 300 260 300") +
                                    " LD_PRELOAD=" + shellQuote(buildPath("libbrisel-test-nospace.so")) +
                                    " BRISEL_TEST_NOSPACE_UNDER=" + shellQuote(dir.file("full")) +
                                    " XDG_DATA_HOME=" + shellQuote(dir.file("data")),
                                "--engine " + shellQuote(buildPath("brisel-scripted-engine")) + " " +
                                    shellQuote(sourcePath("samples/portrait-512.png")) + " -o " +
                                    shellQuote(dir.file("full/out.png")) + " -p " + shellQuote(params));
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  const std::string kept = dir.file("data/TAVRO/Brisel/Kept/out.kept.png");
  EXPECT_THAT(r.err, HasSubstr("No space left on device"));
  EXPECT_THAT(r.err, HasSubstr("the retouched image is kept in " + kept));
  EXPECT_THAT(r.out, HasSubstr("brisel: result 4 (not written) for portrait-512.png"));
  ASSERT_TRUE(exists(kept)) << r.err;
  ASSERT_TRUE(exists(params));
  const Tavro::Master::HostImage oracle = batchRunOf(dir, params);
  const Tavro::Master::HostImage in = Tavro::Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const Tavro::Master::HostImage back = Tavro::Master::readImageFile(kept);
  ASSERT_EQ(back.width, oracle.width);
  ASSERT_EQ(back.height, oracle.height);
  // The parameter text holds the sliders, not the stroke (a mask of the
  // window's): off the stroke's reach the two agree within one step, on it
  // the kept image holds the stroke the batch has not.
  constexpr int kReach = 60;
  int worst = 0;
  long changed = 0, stroked = 0;
  for (uint8_t code : oracle.channels())
    for (int y = 0; y < oracle.height; ++y) {
      const uint8_t* a = back.row(code, y);
      const uint8_t* b = oracle.row(code, y);
      const uint8_t* c = in.row(code, y);
      for (int x = 0; x < oracle.width; ++x) {
        changed += a[x] != c[x];
        if (x >= 200 - kReach && x <= 260 + kReach && y >= 300 - kReach && y <= 300 + kReach)
          stroked += std::abs(int(a[x]) - int(b[x])) > 1;
        else
          worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
      }
    }
  EXPECT_LE(worst, 1);
  EXPECT_GT(changed, 1000);  // the retouch is in it
  EXPECT_GT(stroked, 100);   // and so is the stroke
}

// Apply in a window whose controls nobody touched gives back the settings
// it was sent, in the window's own words (its order, the neutral groups
// left out, 20 for 20.0): the report says so.
TEST_F(Interactive, ApplyWithNothingTouchedSaysTheParametersAreUnchanged) {
  std::string edited = *Tavro::XmlTools::builtInPresetParamText(QStringLiteral("TAVRO Default"));
  ASSERT_EQ(edited.compare(0, 13, "z\n{\n    v 20\n"), 0);
  edited.replace(10, 2, "20.0");
  const std::string params = dir.file("params.info");
  std::ofstream(params, std::ios::binary) << edited;
  const std::pair<const char*, std::string> cases[] = {
      {"the first built-in preset", ""},
      {"a parameter file in other words", "-p " + shellQuote(params)},
  };
  for (const auto& [label, extra] : cases) {
    SCOPED_TRACE(label);
    const std::string out = dir.file("out.png");
    const Launch r = launchScripted(dir, "untouched", "-o " + shellQuote(out) + " " + extra);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("result 0 (done) for portrait-512.png (512x512 RGB 8-bit); parameters unchanged;"));
  }
}

TEST_F(Interactive, ClosingTheWindowGivesResultOneAndWritesNothing) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "close", "-o " + shellQuote(out));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("result 1 (cancelled or not saved)"));
  EXPECT_FALSE(exists(out));
}

TEST_F(Interactive, RunsCutShortByClosingCountInTheSingular) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "close", "--runs 3 -o " + shellQuote(out), "close-runs3");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out,
              HasSubstr("result 1 (cancelled or not saved) for portrait-512.png (512x512 RGB 8-bit) after 1 run"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("1 runs")));
  EXPECT_FALSE(exists(out));
}

TEST_F(Interactive, SecondRunOpensASecondWindowThatAppliesToo) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "apply", "--runs 2 -o " + shellQuote(out), "apply-runs2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("after 2 runs"));
  EXPECT_EQ(readTextFile(buildPath("screenshots/interactive-apply-runs2/PluginUI-run2-title.txt")),
            "TAVRO Brisel v.1.0 - portrait-512.png (RGB/8, 512x512)");
  EXPECT_TRUE(exists(out));
}

TEST_F(Interactive, FailedFetchShowsTheBoxAndEndsWithoutAResult) {
  const std::string out = dir.file("out.png");
  const Launch r = launchScripted(dir, "fail", "-o " + shellQuote(out));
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

// A launcher stopped by a signal while its window is open takes the engine
// and the window with it, and leaves no link folder and no output; one
// killed outright, with no chance to act, leaves an engine that finds its
// host gone and ends by itself.
TEST_F(Interactive, StoppedLauncherTakesTheEngineAndItsWindowWithIt) {
  for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir runtime;
    const std::string mark = dir.file("engine-" + std::to_string(sig));
    const std::string out = dir.file("out.png");
    const pid_t launcher = spawnLauncher(
        dir, {"--engine", buildPath("brisel-scripted-engine"), sourcePath("samples/portrait-512.png"), "-o", out},
        {"BRISEL_SCRIPT=hold", "BRISEL_MARK=" + mark, "BRISEL_SCREENSHOTS=" + buildPath("screenshots/interactive-hold"),
         "XDG_RUNTIME_DIR=" + runtime.path()});
    ASSERT_GT(launcher, 0);
    // The window holds the image: the engine wrote its process id.
    const bool shown = eventually([&] { return exists(mark) || waitpid(launcher, nullptr, WNOHANG) != 0; }, 120);
    ASSERT_TRUE(shown && exists(mark)) << readTextFile(dir.file("stderr"));
    const pid_t engine = pid_t(std::stol(readTextFile(mark)));
    ASSERT_GT(engine, 0);
    ASSERT_EQ(::kill(launcher, sig), 0);
    int status = 0;
    const bool ended = eventually([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 60);
    if (!ended) {
      ADD_FAILURE() << "the launcher is still running";
      ::kill(launcher, SIGKILL);
      waitpid(launcher, &status, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
    EXPECT_TRUE(eventually([&] { return processEnded(engine); }, 60)) << "the engine is still running";
    if (!processEnded(engine)) ::kill(engine, SIGKILL);
    EXPECT_FALSE(exists(out));
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(runtime.path(), ec)) << "a link folder is left";
  }
}

// A phone's picture stored on its side (EXIF orientation 6): the window
// shows it upright, as the toolkit's own reader turns it.
TEST_F(Interactive, WindowShowsAPictureStoredOnItsSideUpright) {
  const QImage upright = QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
                             .copy(0, 64, 512, 384)
                             .convertToFormat(QImage::Format_RGB888);
  const std::string in = dir.file("phone.jpg"), mark = dir.file("shown");
  std::ofstream(in, std::ios::binary) << jpegWithExif(storedFor(upright, 6), 6, false);
  const std::string shots = buildPath("screenshots/interactive-upright");
  std::error_code ignored;
  std::filesystem::remove_all(shots, ignored);
  const pid_t launcher = spawnLauncher(dir, {"--engine", buildPath("brisel-scripted-engine"), in},
                                       {"BRISEL_SCRIPT=hold", "BRISEL_MARK=" + mark, "BRISEL_SCREENSHOTS=" + shots});
  ASSERT_GT(launcher, 0);
  const bool shown = eventually([&] { return exists(mark) || waitpid(launcher, nullptr, WNOHANG) != 0; }, 120);
  ::kill(launcher, SIGTERM);
  int status = 0;
  waitpid(launcher, &status, 0);
  ASSERT_TRUE(shown && exists(mark)) << readTextFile(dir.file("stderr"));
  EXPECT_EQ(readTextFile(shots + "/PluginUI-run1-title.txt"), "TAVRO Brisel v.1.0 - phone.jpg (RGB/8, 512x384)");

  // The picture's place in the view: what differs from the view's grey.
  const QImage view =
      QImage(QString::fromStdString(shots + "/PluginUI-run1-loaded-after.png")).convertToFormat(QImage::Format_RGB888);
  ASSERT_FALSE(view.isNull());
  const QRgb grey = view.pixel(2, 2);
  QRect picture;
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) {
      const QRgb p = view.pixel(x, y);
      if (std::abs(qRed(p) - qRed(grey)) + std::abs(qGreen(p) - qGreen(grey)) + std::abs(qBlue(p) - qBlue(grey)) > 40)
        picture |= QRect(x, y, 1, 1);
    }
  ASSERT_GT(picture.width(), 100);
  EXPECT_GT(picture.width(), picture.height()) << "the picture lies on its side";
  // Inside its outline, the view against the upright picture and against
  // the picture as stored, both brought to the view's size.
  const QRect inside = picture.adjusted(4, 4, -4, -4);
  const QImage inView = view.copy(inside);
  QImageReader reader(QString::fromStdString(in));
  reader.setAutoTransform(true);
  const QImage oracle = reader.read().convertToFormat(QImage::Format_RGB888);
  auto meanDifference = [&](const QImage& reference) {
    const QImage scaled = reference.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .copy(4, 4, inside.width(), inside.height());
    double sum = 0;
    for (int y = 0; y < inside.height(); ++y)
      for (int x = 0; x < inside.width(); ++x) {
        const QRgb a = inView.pixel(x, y), b = scaled.pixel(x, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    return sum / (3.0 * inside.width() * inside.height());
  };
  const double asUpright = meanDifference(oracle);
  const double asStored = meanDifference(storedFor(upright, 6));
  EXPECT_LT(asUpright, 12.0);
  EXPECT_LT(asUpright * 3, asStored) << "upright " << asUpright << ", as stored " << asStored;
}
