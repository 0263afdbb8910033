// Whether a process still exists, including our own ended children, and
// starting a process with a single argument.

#include "TVB/Process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace Tavro::TVB;

TEST(Process, OwnProcessRuns) {
  EXPECT_TRUE(processIsRunning(currentProcessId()));
  EXPECT_EQ(currentProcessId(), int32_t(getpid()));
}

TEST(Process, InvalidIdsDoNotRun) {
  EXPECT_FALSE(processIsRunning(0));
  EXPECT_FALSE(processIsRunning(-1));
  EXPECT_FALSE(processIsRunning(int64_t(1) << 40));
}

TEST(Process, EndedChildIsGoneButStillReapable) {
  pid_t child = fork();
  if (child == 0) _exit(7);
  ASSERT_GT(child, 0);
  // Until it has ended it may count as running; afterwards it must not,
  // even though nobody has reaped it yet.
  for (int i = 0; i < 6000 && processIsRunning(child); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(processIsRunning(child));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_FALSE(processIsRunning(child));
}

TEST(Process, StartProcessRunsTheProgram) {
  const int32_t pid = startProcess("/bin/true", "--master-link=/nowhere");
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Process, ProgramThatCannotStartEndsTheChild) {
  const int32_t pid = startProcess("/nonexistent/program", "x");
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 127);
}
