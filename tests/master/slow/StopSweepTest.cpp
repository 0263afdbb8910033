// SIGTERM at moments spread over a whole 48 MP batch run, most of them
// towards its end, where the result is written, and at the moments the
// image's temporary file is made and takes its name: whatever the moment, the
// run either ended with status 0 and the complete files, or by the signal
// with nothing written (no partial file left, an earlier file of the name
// as it was, no link folder left).

#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tavro::Test;

namespace stop_sweep {

// What a file holds, in short: its size and an FNV-1a hash of its bytes;
// size -1 when it is not there.
struct Digest {
  int64_t size = -1;
  uint64_t hash = 0;
  bool operator==(const Digest& o) const { return size == o.size && hash == o.hash; }
};

Digest digest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Digest d;
  if (!in) return d;
  d.size = 0;
  d.hash = 0xcbf29ce484222325ull;
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) d.hash = (d.hash ^ uint8_t(buffer[size_t(i)])) * 0x100000001b3ull;
    d.size += in.gcount();
  }
  return d;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  return names;
}

TEST(StopSweep, EveryRunEndsDoneWithTheFilesOrStoppedWithNothing) {
  TempDir dir, runtime;
  const std::string image = dir.file("big.tif");
  const std::string make = "'" + buildPath("brisel-bench-image") + "' '" + sourcePath("samples/portrait-512.png") +
                           "' 8000 6000 8 '" + image + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "brisel-bench-image (tools/) is needed";
  const std::string outFolder = dir.file("out");
  std::filesystem::create_directory(outFolder);
  const std::string out = outFolder + "/big-out.tif", params = outFolder + "/params.info";
  const std::vector<std::string> args = {"--batch", "--preset", "TAVRO Default", image, "-o", out, "-p", params};

  // The run undisturbed: the files it writes, and how long it takes (the
  // moments below are spread over that; no verdict rests on the time).
  const auto start = std::chrono::steady_clock::now();
  pid_t launcher = spawnLauncher(dir, args, {"XDG_RUNTIME_DIR=" + runtime.path()});
  ASSERT_GT(launcher, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << launchFileText(dir.file("stderr"));
  const Digest written = digest(out), stored = digest(params);
  ASSERT_GT(written.size, 0);
  ASSERT_GT(stored.size, 0);

  // An earlier file of the output's name, kept for every other moment.
  const std::string earlier = "an earlier result";
  int done = 0, stopped = 0;
  constexpr int kSpread = 8, kNearTheEnd = 12;
  for (int k = 0; k < kSpread + kNearTheEnd; ++k) {
    const double at = k < kSpread ? whole * k / kSpread
                                  : whole * (0.85 + 0.2 * double(k - kSpread) / double(kNearTheEnd - 1));
    SCOPED_TRACE("SIGTERM after " + std::to_string(at) + " s of " + std::to_string(whole));
    std::filesystem::remove(out);
    std::filesystem::remove(params);
    const bool hadEarlier = k % 2 == 1;
    if (hadEarlier) std::ofstream(out, std::ios::binary) << earlier;
    launcher = spawnLauncher(dir, args, {"XDG_RUNTIME_DIR=" + runtime.path()});
    ASSERT_GT(launcher, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(at));
    ::kill(launcher, SIGTERM);
    ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++done;
      EXPECT_TRUE(digest(out) == written) << "status 0 with an incomplete image";
      EXPECT_TRUE(digest(params) == stored) << "status 0 without the parameter text";
    } else {
      ++stopped;
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
          << "wait status " << status << ": " << launchFileText(dir.file("stderr"));
      if (hadEarlier)
        EXPECT_EQ(launchFileText(out), earlier) << "the earlier file was touched";
      else
        EXPECT_FALSE(std::filesystem::exists(out)) << "stopped, yet an image is written";
      EXPECT_FALSE(std::filesystem::exists(params)) << "stopped, yet the parameter text is stored";
    }
    const std::vector<std::string> names = namesIn(outFolder);
    EXPECT_EQ(names.size(), std::filesystem::exists(out) + std::filesystem::exists(params)) << "a partial file is left";
    EXPECT_TRUE(namesIn(runtime.path()).empty()) << "a link folder is left";
  }
  // And at the two moments that matter, found as they happen: the image's
  // temporary file made (before the point of no return), and the image
  // taking its name (after it).
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "SIGTERM as the image takes its name" : "SIGTERM as the image's temporary file is made");
    std::filesystem::remove(out);
    std::filesystem::remove(params);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, outFolder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    launcher = spawnLauncher(dir, args, {"XDG_RUNTIME_DIR=" + runtime.path()});
    ASSERT_GT(launcher, 0);
    bool seen = false;
    alignas(inotify_event) char events[4096];
    while (!seen) {
      pollfd p{watch, POLLIN, 0};
      if (::poll(&p, 1, 120 * 1000) != 1) break;  // a guard against a hang
      const ssize_t n = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < n && !seen;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        const std::string name = e->len ? e->name : "";
        seen = named ? (e->mask & IN_MOVED_TO) && name == "big-out.tif"
                     : (e->mask & IN_CREATE) && name.rfind(".brisel-", 0) == 0;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    ::kill(launcher, SIGTERM);
    ::close(watch);
    ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
    ASSERT_TRUE(seen);
    // Once the image has its name, "nothing written" is no longer a way to
    // end: the run finishes. Before, either ending is right.
    if (named || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
      EXPECT_TRUE(digest(out) == written);
      EXPECT_TRUE(digest(params) == stored);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
      EXPECT_FALSE(std::filesystem::exists(out));
      EXPECT_FALSE(std::filesystem::exists(params));
    }
    EXPECT_EQ(namesIn(outFolder).size(), std::filesystem::exists(out) + std::filesystem::exists(params))
        << "a partial file is left";
    EXPECT_TRUE(namesIn(runtime.path()).empty()) << "a link folder is left";
  }
  // Both endings were met (the first moment is at the start, the last past
  // the undisturbed run's end).
  RecordProperty("done", done);
  RecordProperty("stopped", stopped);
  EXPECT_GT(stopped, 0);
}

}  // namespace stop_sweep
