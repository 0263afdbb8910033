// The interactive run end to end: the real launcher starts the test engine
// (the real engine entry plus a script that drives the product window), on
// the test's X display.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/ExifFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
#include <vector>

extern char** environ;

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
  const std::string cmd = "env BRISEL_SCRIPT=" + std::string(script) + " BRISEL_SCREENSHOTS=" + quoted(shots) + " " +
                          quoted(buildPath("brisel")) + " --engine " + quoted(buildPath("brisel-scripted-engine")) +
                          " " + quoted(sourcePath("samples/portrait-512.png")) + " " + extra + " >" +
                          quoted(dir.file("stdout")) + " 2>" + quoted(dir.file("stderr")) + " </dev/null";
  Launch r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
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

// The launcher as a child of this process, its environment this one's plus
// `extra`, the three stop signals at their defaults whatever this process
// was started with; its standard output and error go to files in dir.
pid_t spawnLauncher(const TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& extra) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = buildPath("brisel");
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, dir.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, dir.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Whether the process has ended: it is gone from the process table or
// left only as a zombie for its parent to reap.
bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!stat || !std::getline(stat, text)) return true;
  const size_t name = text.rfind(')');
  return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z' || text[name + 2] == 'X';
}

// Polls until ready() holds; false once `seconds` have passed (a guard
// against a hang, never the verdict's measure).
template <class Ready>
bool eventually(Ready ready, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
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
  EXPECT_THAT(r.out,
              HasSubstr("result 1 (cancelled or not saved) for portrait-512.png (512x512 RGB 8-bit) after 1 run"));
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
