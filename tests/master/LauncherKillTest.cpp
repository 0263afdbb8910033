// The launcher killed outright (SIGKILL: no handler of its own runs) before
// the engine's start, at its handshake and during a run with the real engine: the engine ends with it and the
// link folder goes, instead of an engine left to its parent's successor and
// a folder left for good.

#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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

using namespace Tavro::Test;

namespace launcher_kill {

// The waits look every 2 ms, to catch the engine between its handshake and
// the run; their limits stay below the link's own 10-second looks for a peer
// gone.
constexpr std::chrono::milliseconds kLook(2);

// The first child of pid, or 0.
pid_t firstChild(pid_t pid) {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream children(task.path() / "children");
    pid_t child = 0;
    if (children >> child) return child;
  }
  return 0;
}

bool emptyFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_empty(path, ec) && !ec;
}

std::string listing(const std::string& path) {
  std::ostringstream s;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec)) s << e.path().string() << " ";
  return s.str();
}

bool mapsTheLink(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/brisel-link-") != std::string::npos) return true;
  return false;
}

enum class Moment {
  BeforeTheEnginesMain,  // the launcher gone before the engine could watch it
  AtTheHandshake,        // the engine has the pad mapped, the launcher no run sent
  DuringTheRun,          // the run sent, its window waiting for Apply
};

class LauncherKilled : public ::testing::TestWithParam<Moment> {};

TEST_P(LauncherKilled, EngineEndsWithItAndNoLinkFolderIsLeft) {
  const Moment moment = GetParam();
  TempDir dir, runtime;
  const std::string out = dir.file("out.png"), mark = dir.file("engine-pid");
  std::vector<std::string> args = {sourcePath("samples/portrait-512.png"), "-o", out};
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.path()};
  // Interactive on the offscreen platform: the window waits for Apply for
  // ever, so a run under way stays under way.
  if (moment != Moment::DuringTheRun) {
    // The scripted engine (the real engine's entry) holds the launcher
    // before the handshake: it stops it, then says so.
    args.insert(args.begin(), {"--batch", "--engine", buildPath("brisel-scripted-engine")});
    env.push_back(std::string("BRISEL_SCRIPT=") + (moment == Moment::AtTheHandshake ? "stop-host" : "stop-host-late"));
    env.push_back("BRISEL_MARK=" + mark);
  }
  const pid_t launcher = spawnLauncher(dir, args, env);
  ASSERT_GT(launcher, 0);
  pid_t engine = 0;
  if (moment == Moment::DuringTheRun) {
    ASSERT_TRUE(eventually([&] { return (engine = firstChild(launcher)) > 0 || processEnded(launcher); }, 60, kLook));
    // The launcher removes the folder once both sides have the pad mapped;
    // held from then on, it leaves the engine waiting on it.
    ASSERT_TRUE(eventually([&] { return emptyFolder(runtime.path()) || processEnded(launcher); }, 60, kLook));
    ASSERT_EQ(::kill(launcher, SIGSTOP), 0);
  } else {
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(mark) || processEnded(launcher); }, 60, kLook));
    engine = pid_t(std::atol(launchFileText(mark).c_str()));
    if (moment == Moment::AtTheHandshake) {
      ASSERT_TRUE(eventually([&] { return mapsTheLink(engine) || processEnded(engine); }, 60, kLook));
    }
    ASSERT_FALSE(emptyFolder(runtime.path()));
  }
  ASSERT_GT(engine, 0) << launchFileText(dir.file("stderr"));
  ASSERT_FALSE(processEnded(launcher)) << launchFileText(dir.file("stderr"));
  ASSERT_FALSE(processEnded(engine)) << launchFileText(dir.file("stderr"));
  ASSERT_EQ(::kill(launcher, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const bool gone = eventually([&] { return processEnded(engine); }, 5, kLook);
  EXPECT_TRUE(gone) << "the engine outlived its launcher";
  if (!gone) ::kill(engine, SIGKILL);
  EXPECT_TRUE(eventually([&] { return emptyFolder(runtime.path()); }, 5, kLook))
      << "left in the runtime folder: " << listing(runtime.path());
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Moments, LauncherKilled,
                         ::testing::Values(Moment::BeforeTheEnginesMain, Moment::AtTheHandshake, Moment::DuringTheRun),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                           switch (info.param) {
                           case Moment::BeforeTheEnginesMain: return std::string("BeforeTheEnginesMain");
                           case Moment::AtTheHandshake: return std::string("AtTheHandshake");
                           default: return std::string("DuringTheRun");
                           }
                         });

}  // namespace launcher_kill
