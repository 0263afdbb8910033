// The launcher killed outright (SIGKILL: no handler of its own runs) before
// the engine's start, at its handshake and during a run with the real engine: the engine ends with it and the
// link folder goes, instead of an engine left to its parent's successor and
// a folder left for good.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace Tavro::Test;

namespace launcher_kill {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The launcher as a child of this process with the stop signals at their
// defaults, its environment this one's plus extra.
pid_t spawnLauncher(const TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& extra) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all = {buildPath("brisel")};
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
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Gone from the process table, or left only as a zombie.
bool processGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!stat || !std::getline(stat, text)) return true;
  const size_t name = text.rfind(')');
  return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z' || text[name + 2] == 'X';
}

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

// Polls until ready() holds; false after `seconds` (a guard against a hang,
// below the link's own 10-second looks for a peer gone, never the
// verdict's measure).
template <class Ready>
bool eventually(Ready ready, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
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
    ASSERT_TRUE(eventually([&] { return (engine = firstChild(launcher)) > 0 || processGone(launcher); }, 60));
    // The launcher removes the folder once both sides have the pad mapped;
    // held from then on, it leaves the engine waiting on it.
    ASSERT_TRUE(eventually([&] { return emptyFolder(runtime.path()) || processGone(launcher); }, 60));
    ASSERT_EQ(::kill(launcher, SIGSTOP), 0);
  } else {
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(mark) || processGone(launcher); }, 60));
    engine = pid_t(std::atol(fileBytes(mark).c_str()));
    if (moment == Moment::AtTheHandshake) {
      ASSERT_TRUE(eventually([&] { return mapsTheLink(engine) || processGone(engine); }, 60));
    }
    ASSERT_FALSE(emptyFolder(runtime.path()));
  }
  ASSERT_GT(engine, 0) << fileBytes(dir.file("stderr"));
  ASSERT_FALSE(processGone(launcher)) << fileBytes(dir.file("stderr"));
  ASSERT_FALSE(processGone(engine)) << fileBytes(dir.file("stderr"));
  ASSERT_EQ(::kill(launcher, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const bool gone = eventually([&] { return processGone(engine); }, 5);
  EXPECT_TRUE(gone) << "the engine outlived its launcher";
  if (!gone) ::kill(engine, SIGKILL);
  EXPECT_TRUE(eventually([&] { return emptyFolder(runtime.path()); }, 5))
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
