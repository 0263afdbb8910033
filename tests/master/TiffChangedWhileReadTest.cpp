// A TIFF that another program cuts, writes or replaces while the launcher
// reads it: the launcher, held at a row of the first page through its read
// hold, is refused with the change named (status 4), never ended by a
// signal, and writes nothing. The file is made with libtiff; the change is
// made while the reader waits at the row.

#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace tiff_changed_while_read {

constexpr const char* kNeutral = "z\n{\n    n kSSm\n    v 0\n}\n";
constexpr int kWidth = 64, kHeight = 64, kHeldRow = 10;
// Only a guard against a launcher that never comes to the row or never
// ends; no verdict depends on it.
constexpr auto kHangGuard = std::chrono::seconds(120);

// Whether the child has ended; its raw status then in status.
bool ended(pid_t pid, int& status) {
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

// The launcher reading in, held at kHeldRow of the first page: change runs
// while it waits there. Its exit status, -1 when a signal ended it; the
// run's error text into err.
int runHeld(const TempDir& dir, const std::string& in, const std::string& out, const std::function<void()>& change,
            std::string& err) {
  const std::string fifo = dir.file("hold");
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid =
      spawnLauncher(dir, {"--batch", in, "-p", dir.file("neutral.info"), "-o", out},
                    {"QT_QPA_PLATFORM=offscreen", "BRISEL_TEST_READ_HOLD=" + std::to_string(kHeldRow) + ":" + fifo});
  EXPECT_GT(pid, 0);
  if (pid <= 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  int raw = 0;
  bool gone = false;
  // The reader's byte: it is at the row.
  const int told = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(told, 0);
  bool held = false;
  while (!held && !(gone = ended(pid, raw)) && std::chrono::steady_clock::now() < deadline) {
    pollfd p{told, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
      char byte;
      held = ::read(told, &byte, 1) == 1;
    }
  }
  ::close(told);
  EXPECT_TRUE(held) << "the launcher never came to row " << kHeldRow;
  if (held) {
    change();
    // The answer lets it go on: an open for writing finds the reader's end
    // once it waits on it.
    int answer = -1;
    while (answer < 0 && !(gone = ended(pid, raw)) && std::chrono::steady_clock::now() < deadline) {
      answer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (answer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (answer >= 0) {
      EXPECT_EQ(::write(answer, "g", 1), 1);
      ::close(answer);
    }
  }
  while (!gone && !(gone = ended(pid, raw)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!gone) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
    ADD_FAILURE() << "the launcher did not end";
  }
  err = launchFileText(dir.file("stderr"));
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Grey rows of one strip each, uncompressed: the rows after the held one
// lie in the file's bytes after it.
void writeScan(const std::string& path) {
  TiffSpec spec;
  spec.photometric = PHOTOMETRIC_MINISBLACK;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.rowsPerStrip = 1;
  writeTiff(path, spec, [](int x, int y, int) { return uint32_t(x * 3 + y * 5); });
}

uint64_t stripOffset(const std::string& path, uint32_t strip) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return 0;
  const uint64_t at = TIFFGetStrileOffset(t, strip);
  TIFFClose(t);
  return at;
}

TEST(TiffChangedWhileRead, RefusedWithTheChangeNamedNeverASignal) {
  struct Case {
    const char* what;
    // The change, given the file, its size and where the rows after the
    // held one start.
    std::function<void(const std::string& path, off_t size, uint64_t later)> change;
    std::string said;  // after "brisel: IN: "; %a the size before, %b after
  };
  const Case cases[] = {
      {"cut in the midst of the rows not yet read",
       [](const std::string& path, off_t, uint64_t later) { ASSERT_EQ(::truncate(path.c_str(), off_t(later)), 0); },
       "the file was cut while it was read (from %a to %b bytes); read it again once no other program writes to it"},
      {"cut by its last bytes only, after every row",
       [](const std::string& path, off_t size, uint64_t) { ASSERT_EQ(::truncate(path.c_str(), size - 6), 0); },
       "the file was cut while it was read (from %a to %b bytes)"},
      {"grown",
       [](const std::string& path, off_t, uint64_t) {
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
       },
       "the file grew while it was read (from %a to %b bytes)"},
      {"a row already read written over, the size the same",
       [](const std::string& path, off_t, uint64_t) {
         std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(std::streamoff(stripOffset(path, 0)));
         f.put('\x7F');
       },
       "the file was written to while it was read; read it again once no other program writes to it"},
      {"another file of the same size put in its place",
       [](const std::string& path, off_t, uint64_t) {
         const std::string other = path + ".new";
         writeScan(other);
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       },
       "another file took the file's name while it was read; read it again once no other program writes to it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
    writeScan(in);
    // A time of its own in the past, so that a write now is seen whatever
    // the clock's step.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), past, 0), 0);
    std::ofstream(dir.file("neutral.info")) << kNeutral;
    struct stat st;
    ASSERT_EQ(::stat(in.c_str(), &st), 0);
    const off_t size = st.st_size;
    const uint64_t later = stripOffset(in, kHeldRow + 3);
    std::string err;
    const int status = runHeld(
        dir, in, out, [&] { c.change(in, size, later); }, err);
    ASSERT_NE(status, -1) << "ended by a signal: " << err;
    EXPECT_EQ(status, 4) << err;
    struct stat now;
    ASSERT_EQ(::stat(in.c_str(), &now), 0);
    std::string said = c.said;
    for (const auto& [mark, value] : {std::pair{"%a", size}, std::pair{"%b", now.st_size}})
      if (const size_t at = said.find(mark); at != std::string::npos) said.replace(at, 2, std::to_string(value));
    EXPECT_THAT(err, HasSubstr("brisel: " + in + ": " + said)) << err;
    EXPECT_FALSE(std::ifstream(out).good()) << "a result was written";
  }
}

// Held and let go without a change, the same file is read and written as
// ever: the hold itself changes nothing.
TEST(TiffChangedWhileRead, HeldWithoutAChangeTheRunGoesOn) {
  TempDir dir;
  const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
  writeScan(in);
  std::ofstream(dir.file("neutral.info")) << kNeutral;
  std::string err;
  EXPECT_EQ(runHeld(
                dir, in, out, [] {}, err),
            0)
      << err;
  EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
}

}  // namespace tiff_changed_while_read
