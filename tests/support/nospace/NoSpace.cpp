// A file system that is full under one folder, for the tests of what a run
// does when its output cannot be written: preloaded into the launcher
// (LD_PRELOAD), it makes every write to a file under
// $BRISEL_TEST_NOSPACE_UNDER fail with ENOSPC once that file holds
// $BRISEL_TEST_NOSPACE_ROOM bytes (0 when unset), as a full disk does.
// Files elsewhere are written as usual.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// How many more bytes the file behind fd may take, or -1 for a file
// outside the full folder.
long long roomFor(int fd, long long offsetEnd) {
  const char* under = std::getenv("BRISEL_TEST_NOSPACE_UNDER");
  if (!under || !*under) return -1;
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return -1;
  path[n] = '\0';
  const size_t u = std::strlen(under);
  if (std::strncmp(path, under, u) != 0 || (path[u] != '/' && path[u] != '\0')) return -1;
  const char* roomText = std::getenv("BRISEL_TEST_NOSPACE_ROOM");
  const long long room = roomText ? std::atoll(roomText) : 0;
  struct stat st;
  const long long size = fstat(fd, &st) == 0 ? (long long)st.st_size : 0;
  // A write at the end (or past it) takes room; one over bytes the file
  // holds does not.
  const long long end = offsetEnd < 0 ? size : offsetEnd;
  return end >= room ? 0 : room - end;
}

// The bytes of a write of `want` that fit, or -1 with ENOSPC for none.
ssize_t fitting(int fd, long long at, size_t want) {
  const long long room = roomFor(fd, at);
  if (room < 0 || (long long)want <= room) return (ssize_t)want;
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  return (ssize_t)room;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t fit = fitting(fd, -1, count);
  return fit < 0 ? -1 : real(fd, buf, size_t(fit));
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const ssize_t fit = fitting(fd, (long long)offset, count);
  return fit < 0 ? -1 : real(fd, buf, size_t(fit), offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  const ssize_t fit = fitting(fd, (long long)offset, count);
  return fit < 0 ? -1 : real(fd, buf, size_t(fit), offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  size_t all = 0;
  for (int i = 0; i < count; ++i) all += iov[i].iov_len;
  if (fitting(fd, -1, all) < ssize_t(all) && all > 0) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, iov, count);
}

int fallocate(int fd, int mode, off_t offset, off_t len) {
  static const auto real = next<int (*)(int, int, off_t, off_t)>("fallocate");
  if (roomFor(fd, (long long)(offset + len)) == 0) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, mode, offset, len);
}
}
