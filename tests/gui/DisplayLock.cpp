#include "DisplayLock.h"

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace DockingTest {

namespace {
int lockFile() {
  static int fd = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display)
      return -1;
    std::string name = "/tmp/brisel-display-lock-";
    for (const char* c = display; *c; ++c)
      name += (*c == '/' ? '_' : *c);
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  }();
  return fd;
}
}  // namespace

void lockDisplayShared() {
  if (lockFile() >= 0)
    ::flock(lockFile(), LOCK_SH);
}

void lockDisplayExclusive() {
  if (lockFile() >= 0)
    ::flock(lockFile(), LOCK_EX);
}

}  // namespace DockingTest
