/*
 * Creates folders that only the current user can enter, and reads, writes and deletes regular
 * files without following a link that stands in a file's place. The file methods don't call
 * ensure, so callers prepare the folder first. Failures come back as false, while removeFiles
 * passes over what it can't remove.
 */
#include "GPGPU/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavro::GPGPU {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kOthersBits = 077;

bool writeAll(int fd, const char* data, size_t bytes) {
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
  // interrupted by a signal is repeated.
  while (bytes > 0) {
    const ssize_t n = ::write(fd, data, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    bytes -= size_t(n);
  }
  return true;
}

}  // namespace

bool PrivateFolder::ensure(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray p = QFile::encodeName(path);
  if (::mkdir(p.constData(), kFolderMode) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat reports a link as a link, so only a real directory owned by this user passes. An
  // existing folder with mode 0755 has 055 in kOthersBits and is narrowed to 0700.
  if (::lstat(p.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & kOthersBits) != 0 && ::chmod(p.constData(), kFolderMode) != 0) return false;
  return true;
}

void PrivateFolder::removeFiles(const QString& path, const QString& suffix) {
  const QByteArray p = QFile::encodeName(path);
  DIR* dir = ::opendir(p.constData());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  const QByteArray end = QFile::encodeName(suffix);
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (!name.endsWith(end)) continue;
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

// After a read error content may hold part of the file, so use it only when the result is true.
bool PrivateFolder::readFile(const QString& path, QByteArray& content) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  content.clear();
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    content.append(buffer, int(n));
  }
  ::close(fd);
  return ok;
}

bool PrivateFolder::writeFile(const QString& path, const QByteArray& head, const char* body, size_t bodyBytes) {
  if (path.isEmpty()) return false;
  const QByteArray p = QFile::encodeName(path);
  struct stat st;
  // Whatever stands there goes first (a link itself, never its target).
  if (::lstat(p.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || ::unlink(p.constData()) != 0) return false;
  }
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, head.constData(), size_t(head.size())) && writeAll(fd, body, bodyBytes);
  // close can report a write that failed late; the partial file is removed so that no later read
  // finds it.
  if (::close(fd) != 0 || !ok) {
    ::unlink(p.constData());
    return false;
  }
  return true;
}

}  // namespace Tavro::GPGPU
