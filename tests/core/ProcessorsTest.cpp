/*
 * Checks how the number of workers is worked out: quota figures become a processor count, and that
 * count is combined with the affinity and hardware counts. The first three tests are plain tables
 * over those functions. The last test starts this program again under a narrowed processor mask
 * and compares the pool size the child prints with the size of the mask.
 */
#include "core/JobsPool.h"
#include "core/Processors.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

using namespace Tavro::MT;

// A result of 0 means no usable quota. Part of a processor counts as a whole one: 150000 of 100000
// is 1.5 and gives 2, and 1 of 1000000 still gives 1.
TEST(Processors, QuotaTextOfTheUnifiedHierarchy) {
  const struct {
    const char* text;
    unsigned expected;
  } rows[] = {
      {"max 100000", 0}, {"200000 100000", 2}, {"150000 100000", 2}, {"50000 100000", 1}, {"400000 100000\n", 4},
      {"", 0},           {"max", 0},           {"abc 100000", 0},    {"200000 0", 0},     {"-1 100000", 0},
      {"12x 100000", 0}, {"1 1000000", 1},
  };
  for (const auto& row : rows) EXPECT_EQ(Detail::quotaProcessors(std::string(row.text)), row.expected) << row.text;
}

// The largest quota over a period of 1 must stop at UINT_MAX, so neither the rounding up nor the
// narrowing to unsigned may wrap.
TEST(Processors, QuotaNumbersOfTheFirstHierarchy) {
  const struct {
    long long quota, period;
    unsigned expected;
  } rows[] = {{-1, 100000, 0}, {300000, 100000, 3}, {250000, 100000, 3}, {100000, 0, 0}, {LLONG_MAX, 1, UINT_MAX}};
  for (const auto& row : rows) EXPECT_EQ(Detail::quotaProcessors(row.quota, row.period), row.expected) << row.quota;
}

// A limit of 0 is unknown and drops out instead of winning as the smallest: 8, 15 and 2 give 2,
// while 0, 15 and 0 give 15. With nothing known the answer is 1.
TEST(Processors, TheTightestLimitWins) {
  const struct {
    unsigned affinity, hardware, quota, expected;
  } rows[] = {{4, 15, 0, 4}, {8, 15, 2, 2}, {0, 15, 0, 15}, {0, 0, 0, 1}, {2, 15, 6, 2}, {0, 0, 3, 3}};
  for (const auto& row : rows)
    EXPECT_EQ(Detail::combineProcessorLimits(row.affinity, row.hardware, row.quota), row.expected)
        << row.affinity << " " << row.quota;
}

namespace {

// Runs this test program as a child whose processor mask holds only `cpus`
// and returns the size of the pool it starts (see main.cpp), -1 on failure.
int childPoolSize(const std::vector<int>& cpus) {
  int out[2];
  if (pipe(out) != 0) return -1;
  // Everything the child needs is made before the fork: after it, only calls
  // that are safe in a copy of a threaded process.
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  std::vector<std::string> env{"BRISEL_PRINT_POOL_SIZE=1", "QT_QPA_PLATFORM=offscreen"};
  // Points into the strings of env, so env must not grow once these pointers are taken.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    // The mask survives execve, so the new program starts with it already in force.
    if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(90);
    execve(self, argv, envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(91);
  }
  // The parent's own write end must go first, or the read loop would never see the end of the
  // pipe.
  close(out[1]);
  std::string text;
  char buf[64];
  // Reads to the end before waiting: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

TEST(Processors, APoolStartsOneWorkerPerProcessorOfItsMask) {
  // The masks are built from processors this process may use, since the numbers need not start at
  // 0 or be contiguous.
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  for (size_t n : {size_t(1), size_t(2), size_t(4)}) {
    // On a machine with fewer processors the larger sizes are left out, not failed.
    if (n > cpus.size()) break;
    const std::vector<int> mask(cpus.begin(), cpus.begin() + long(n));
    EXPECT_EQ(childPoolSize(mask), int(n)) << n << " processors";
  }
}
