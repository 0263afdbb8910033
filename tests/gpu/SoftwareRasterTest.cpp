// How many rasteriser threads the software GL driver starts for a process:
// at most eight, no more than the processors the process may use, and what
// the user chose when LP_NUM_THREADS is set.
#include "GLTestWindow.h"
#include "gpu/OGL.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tavro::GPU {
namespace {

TEST(SoftwareRaster, ThreadsFollowTheUsableProcessorsUpToEight) {
  const struct {
    unsigned usable, expected;
  } rows[] = {{0, 1}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {9, 8}, {15, 8}, {64, 8}};
  for (const auto& row : rows) EXPECT_EQ(SoftwareRasterThreads(row.usable), row.expected) << row.usable;
}

int rasterThreadsOfThisProcess() {
  int n = 0;
  for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm("/proc/self/task/" + task + "/comm");
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("llvmpipe")) ++n;
  }
  return n;
}

// Run as a child whose main set the count before the application existed:
// makes a context of our own and prints how many rasteriser threads run.
TEST(SoftwareRasterChild, DISABLED_PrintsItsRasterThreads) {
  Tavro::Test::GLTestWindow win(64, 64);
  ASSERT_TRUE(win.showAndWait());
  win.paintAndRead();
  std::printf("raster threads: %d\n", rasterThreadsOfThisProcess());
}

// The child's thread count when it may run on `cpus` only; -1 on failure.
int childRasterThreads(const std::vector<int>& cpus, const char* userChoice) {
  cpu_set_t old, set;
  if (sched_getaffinity(0, sizeof old, &old) != 0) return -1;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  // The child is spawned from this thread and inherits its mask.
  if (sched_setaffinity(0, sizeof set, &set) != 0) return -1;
  Tavro::Test::ChildSpec spec;
  spec.test = "SoftwareRasterChild.DISABLED_PrintsItsRasterThreads";
  spec.env = {{"BRISEL_LIMIT_RASTER_THREADS", "1"}, {"LP_NUM_THREADS", userChoice}};
  spec.outPath = Tavro::Test::buildPath("raster-threads-child.out");
  spec.errPath = Tavro::Test::buildPath("raster-threads-child.err");
  const int status = Tavro::Test::runTestChild(spec);
  sched_setaffinity(0, sizeof old, &old);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  QFile out(QString::fromStdString(spec.outPath));
  if (!out.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = out.readAll();
  const int at = text.indexOf("raster threads: ");
  return at < 0 ? -1 : text.mid(at + 16).split('\n').first().toInt();
}

TEST(SoftwareRaster, AProcessPinnedToFewProcessorsStartsThatManyThreadsAndAUserChoiceHolds) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  const int chosen = childRasterThreads({cpus.front()}, "3");
  if (chosen == 0) GTEST_SKIP() << "the GL driver here is not the software rasteriser";
  EXPECT_EQ(chosen, 3);
  for (size_t n : {size_t(1), size_t(2), size_t(10)}) {
    if (n > cpus.size()) break;
    const std::vector<int> mask(cpus.begin(), cpus.begin() + long(n));
    EXPECT_EQ(childRasterThreads(mask, nullptr), int(SoftwareRasterThreads(unsigned(n)))) << n << " processors";
  }
}

}  // namespace
}  // namespace Tavro::GPU
