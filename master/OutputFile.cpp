#include "master/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace Tavro::Master {

namespace {

[[noreturn]] void failOn(const std::string& name, const std::string& what) {
  throw std::runtime_error(name + ": " + what);
}

// The temporary file's name: short and fixed in length, so that any name
// the folder can hold as the target's, up to the longest, leaves room for
// it; random, so that writers side by side never meet.
constexpr char kPartPrefix[] = ".brisel-";
constexpr char kPartSuffix[] = ".part";
constexpr int kPartRandomChars = 10;

std::string randomChars(std::random_device& random) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string chars;
  for (int i = 0; i < kPartRandomChars; ++i) chars += kChars[random() % (sizeof kChars - 1)];
  return chars;
}

// A new file beside target, made only by this call (0666 less the umask,
// like any new file) and hidden.
std::string makePartFile(const std::string& target, const std::string& name) {
  const std::filesystem::path file(target);
  const std::string folder = file.parent_path().string();
  const std::string prefix = (folder.empty() ? std::string() : folder + "/") + kPartPrefix;
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string part = prefix + randomChars(random) + kPartSuffix;
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return part;
    }
    if (errno != EEXIST) failOn(name, std::string("cannot create a file in its folder: ") + std::strerror(errno));
  }
  failOn(name, "cannot create a file in its folder: too many files of earlier writes left there");
}

}  // namespace

int openFileForWriting(const std::string& path, bool readToo) {
  const int fd = ::open(path.c_str(), (readToo ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return -1;
  }
  return fd;
}

OutputFile::OutputFile(const std::string& target) : OutputFile(target, Place::Beside) {}

OutputFile::OutputFile(const std::string& target, Place place) : m_name(target), m_target(target), m_path(target) {
  if (place == Place::InPlace) return;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    const std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
    if (!ec) m_target = real.string();
  }
  m_replaces = place != Place::New;
  const auto held = StopSignals::hold();
  m_path = makePartFile(m_target, m_name);
  m_beside = true;
  m_onStop.emplace([part = m_path] { ::unlink(part.c_str()); });
}

OutputFile::~OutputFile() {
  if (m_beside && !m_committed) ::unlink(m_path.c_str());
  m_onStop.reset();
}

int OutputFile::open(bool readToo) const {
  return openFileForWriting(m_path, readToo);
}

void OutputFile::commit() {
  if (m_committed) return;
  // A stop signal finds the file either not yet there (and its temporary
  // removed) or complete and the launcher finishing.
  const auto held = StopSignals::hold();
  if (m_beside && !m_replaces) {
    // Where the file system has no such rename, a hard link fails as
    // surely on a name taken.
    bool named = ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) == 0;
    if (!named && (errno == EINVAL || errno == ENOSYS) && ::link(m_path.c_str(), m_target.c_str()) == 0) {
      ::unlink(m_path.c_str());
      named = true;
    }
    if (!named) failOn(m_name, std::string("cannot give the file its name: ") + std::strerror(errno));
    m_onStop.reset();
  } else if (m_beside) {
    struct stat st;
    if (::stat(m_target.c_str(), &st) == 0) ::chmod(m_path.c_str(), st.st_mode & 07777);
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0)
      failOn(m_name, std::string("cannot replace the file: ") + std::strerror(errno));
    m_onStop.reset();
  }
  m_committed = true;
  StopSignals::resultWritten();
}

void OutputFile::writeAll(const std::string& bytes) {
  write(bytes);
  commit();
}

void OutputFile::write(const std::string& text) {
  const int fd = open(false);
  if (fd < 0) failOn(m_name, std::string("cannot create: ") + std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int cause = n == 0 ? EIO : errno;
      ::close(fd);
      failOn(m_name, std::string("cannot write: ") + std::strerror(cause));
    }
    done += size_t(n);
  }
  if (::close(fd) != 0) failOn(m_name, std::string("cannot write: ") + std::strerror(errno));
}

}  // namespace Tavro::Master
