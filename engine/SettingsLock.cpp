#include "engine/SettingsLock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace Tavro {

namespace {

// A lock file this old whose owner holds no lock on it is taken over even
// when its process seems alive: the toolkit's own lock ages the same way.
constexpr qint64 kAbandonedAfterMs = 30000;
constexpr int kLongestPollMs = 20;

QString lockProgramOf(qint64 pid) {
  char buf[PATH_MAX + 1];
  const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
  const ssize_t n = ::readlink(link.constData(), buf, PATH_MAX);
  if (n <= 0) return QString();
  buf[n] = '\0';
  return QFileInfo(QFile::decodeName(buf)).fileName();
}

// The owner's lines, as the toolkit writes them: process id, program,
// host, machine and boot. The id is asked each time: a forked child is
// another owner.
QByteArray lockOwnerText() {
  static const QByteArray rest = '\n' + lockProgramOf(::getpid()).toUtf8() + '\n' +
                                 QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                 QSysInfo::bootUniqueId() + '\n';
  return QByteArray::number(qint64(::getpid())) + rest;
}

bool writeLockBytes(int fd, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString lockErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

SettingsLock::SettingsLock(const QString& path, int waitMs) : m_path(path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  int pollMs = 1;
  for (;;) {
    if (tryCreate()) return;
    if (!m_error.isEmpty()) return;
    if (removeIfAbandoned()) continue;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    pollMs = std::min(pollMs * 2, kLongestPollMs);
  }
  QFile owner(m_path);
  QByteArray pid;
  if (owner.open(QIODevice::ReadOnly)) pid = owner.readLine().trimmed();
  m_error = pid.isEmpty() ? QStringLiteral("its lock %1 is held by another process").arg(m_path)
                          : QStringLiteral("its lock %1 is held by process %2").arg(m_path, QString::fromLatin1(pid));
}

SettingsLock::~SettingsLock() {
  if (m_fd < 0) return;
  // Gone before it is let go: nobody sees it without its owner's lock.
  ::unlink(QFile::encodeName(m_path).constData());
  ::close(m_fd);
}

bool SettingsLock::tryCreate() {
  const QByteArray name = QFile::encodeName(m_path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno != EEXIST) m_error = QStringLiteral("cannot make its lock %1: %2").arg(m_path, lockErrorText(errno));
    return false;
  }
  // The toolkit's lock holds the same kernel lock: neither takes over a
  // lock file whose owner is at work.
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (!writeLockBytes(fd, lockOwnerText())) {
    const int error = errno;
    ::unlink(name.constData());
    ::close(fd);
    m_error = QStringLiteral("cannot write its lock %1: %2").arg(m_path, lockErrorText(error ? error : ENOSPC));
    return false;
  }
  m_fd = fd;
  return true;
}

bool SettingsLock::removeIfAbandoned() {
  const QByteArray name = QFile::encodeName(m_path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;  // let go meanwhile: try again at once
  bool abandoned = false;
  struct stat held {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0) {
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    const QList<QByteArray> lines = QByteArray(buf, n > 0 ? int(n) : 0).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    const bool here = lines.value(2).isEmpty() || QString::fromUtf8(lines.value(2)) == QSysInfo::machineHostName();
    if (ok && pid > 0 && here) {
      if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        abandoned = true;
      else if (const QString program = lockProgramOf(pid);
               !program.isEmpty() && !lines.value(1).isEmpty() &&
               program != QFileInfo(QString::fromUtf8(lines.value(1))).fileName())
        abandoned = true;  // the number went to another program
    }
    const qint64 ageMs = qint64(::time(nullptr) - held.st_mtime) * 1000;
    if (ageMs > kAbandonedAfterMs) abandoned = true;
  }
  bool removed = false;
  struct stat now {};
  // Only the file looked at: another process may have made a new one since.
  if (abandoned && ::stat(name.constData(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
    removed = ::unlink(name.constData()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace Tavro
