#include "master/ReadHold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Tavro::Master {

namespace {

int openRetrying(const char* path, int flags) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

ReadHold::ReadHold() {
  const char* asked = std::getenv("BRISEL_TEST_READ_HOLD");
  if (!asked) return;
  char* end = nullptr;
  errno = 0;
  const unsigned long row = std::strtoul(asked, &end, 10);
  if (end == asked || *end != ':' || errno != 0 || row > 0xFFFFFFFFul || end[1] == '\0') return;
  m_asked = true;
  m_row = uint32_t(row);
  m_fifo = end + 1;
}

void ReadHold::hold() {
  if (m_held.exchange(true)) return;
  // The write's open waits for the test to open its end: the byte tells it
  // the reader is here. The read's open then waits for the test's answer.
  // A FIFO that cannot be opened holds nothing.
  const int told = openRetrying(m_fifo.c_str(), O_WRONLY);
  if (told < 0) return;
  const char here = 'r';
  while (::write(told, &here, 1) < 0 && errno == EINTR) {
  }
  ::close(told);
  const int answer = openRetrying(m_fifo.c_str(), O_RDONLY);
  if (answer < 0) return;
  char byte;
  while (::read(answer, &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(answer);
}

}  // namespace Tavro::Master
