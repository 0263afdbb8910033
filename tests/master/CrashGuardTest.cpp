// The GPU start-up's crash guard through the real launcher: an engine
// killed while the guard is armed (held there by the scripted engine) leaves
// "InitOK" false in the settings file, and the next start finds it so and
// skips the guarded steps.
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::CrashGuard {
namespace {

// The exit status of the launcher, or -1 when it did not end by itself.
int reap(pid_t pid) {
  int status = 0;
  if (!eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 120)) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CrashGuard, AnEngineKilledWhileTheGuardIsArmedLeavesItFalseForTheNextStart) {
  TempDir dir, config;
  const std::string image = dir.file("small.png"), mark = dir.file("armed");
  QImage ramp(48, 32, QImage::Format_RGB888);
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(120 + x * 2, 90 + y * 2, 80 + x + y));
  ASSERT_TRUE(ramp.save(QString::fromStdString(image)));
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.path(), "QT_QPA_PLATFORM=offscreen"};
  const QString settings = QString::fromStdString(config.path() + "/TAVRO/Quenwick.conf");
  const QString guard = QStringLiteral("Filters/TVB/Brisel/InitOK");

  std::vector<std::string> held = env;
  held.push_back("BRISEL_SCRIPT=gpu-guard");
  held.push_back("BRISEL_MARK=" + mark);
  const pid_t launcher = spawnLauncher(
      dir, {"--engine", buildPath("brisel-scripted-engine"), "--batch", "--preset", "TAVRO Default", image}, held);
  ASSERT_GT(launcher, 0);
  // The engine stands at the armed guard: it wrote its process id.
  const bool armed =
      eventually([&] { return std::filesystem::exists(mark) || waitpid(launcher, nullptr, WNOHANG) != 0; }, 120);
  if (!armed || !std::filesystem::exists(mark)) {
    ::kill(launcher, SIGKILL);
    waitpid(launcher, nullptr, 0);
    FAIL() << "the engine never armed the guard: " << launchFileText(dir.file("stderr"));
  }
  const pid_t engine = pid_t(std::stol(launchFileText(mark)));
  ASSERT_GT(engine, 0);
  ASSERT_EQ(::kill(engine, SIGKILL), 0);
  EXPECT_EQ(reap(launcher), 3) << launchFileText(dir.file("stderr"));
  {
    QSettings file(settings, QSettings::IniFormat);
    ASSERT_TRUE(file.contains(guard)) << "the armed guard never reached the file";
    EXPECT_FALSE(file.value(guard).toBool());
  }

  // The next start finds the guard false and skips the guarded steps: had
  // it found it true, it would have armed and cleared it, leaving it true.
  const pid_t next =
      spawnLauncher(dir, {"--batch", "--preset", "TAVRO Default", image, "-o", dir.file("out.png")}, env);
  ASSERT_GT(next, 0);
  EXPECT_EQ(reap(next), 0) << launchFileText(dir.file("stderr"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));
  QSettings file(settings, QSettings::IniFormat);
  EXPECT_EQ(file.value(guard, "none"), QVariant(false)) << "the next start ran the guarded steps";
}

}  // namespace
}  // namespace Tavro::Test::CrashGuard
