// Runs one test program on a virtual X display of its own.
//
// scripts/test.sh starts a pool of Xvfb servers, one per parallel test job,
// and names their lock files in BRISEL_DISPLAY_POOL (a directory holding one
// empty file per display, named by its number). This launcher takes the first
// display whose lock file it can lock, points DISPLAY at it and runs the
// program with the lock open: the lock is released when the program (and any
// child that kept the descriptor) exits. So no other test's window lies over
// this one's, takes its pointer presses, or gets into its screen captures.
//
// Without a pool (ctest run by hand, under xvfb-run or on a desktop) it runs
// the program as it is, on whatever DISPLAY says. A program of its own rather
// than a script: it starts some six hundred times a run, and a shell with a
// lock tool cost several forks each time.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void run(char** argv) {
  execvp(argv[0], argv);
  std::fprintf(stderr, "test-display: cannot run %s: %s\n", argv[0], std::strerror(errno));
  std::exit(127);
}

// The pool's display numbers, in ascending order.
std::vector<int> poolDisplays(const char* pool) {
  std::vector<int> numbers;
  DIR* dir = opendir(pool);
  if (!dir) return numbers;
  while (const dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (*name < '0' || *name > '9') continue;
    char* end = nullptr;
    const long n = std::strtol(name, &end, 10);
    if (*end == '\0' && n >= 0 && n < 65536) numbers.push_back(int(n));
  }
  closedir(dir);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  char** program = argv + 1;
  const char* pool = std::getenv("BRISEL_DISPLAY_POOL");
  struct stat poolStat {};
  if (!pool || !*pool || stat(pool, &poolStat) != 0 || !S_ISDIR(poolStat.st_mode)) run(program);
  // Listing a program's tests needs no display of its own.
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) run(program);

  const std::vector<int> displays = poolDisplays(pool);
  if (displays.empty()) {
    std::fprintf(stderr, "test-display: no displays in %s\n", pool);
    return 1;
  }
  // Start the search at a place of this process's own, so that processes
  // started together do not all queue on the first display's lock.
  const std::size_t start = std::size_t(getpid()) % displays.size();
  for (;;) {
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const int number = displays[(start + i) % displays.size()];
      const std::string lock = std::string(pool) + "/" + std::to_string(number);
      // Not close-on-exec: the program holds the lock for as long as it runs.
      const int fd = open(lock.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      if (fd < 0) continue;
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::string display = ":" + std::to_string(number);
        setenv("DISPLAY", display.c_str(), 1);
        run(program);
      }
      close(fd);
    }
    // More test processes than displays (ctest run with a larger -j than the
    // pool): wait for one to come free.
    usleep(50 * 1000);
  }
}
