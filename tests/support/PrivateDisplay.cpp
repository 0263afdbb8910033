#include "tests/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace Tavro::Test {

namespace {
// Only a server that never comes up is waited out.
constexpr int kStartLimitMs = 60000;
// How often an ending server is looked at and asked again, and how long it
// may take before it is killed.
constexpr int kEndPollMs = 10;
constexpr int kEndRepeatMs = 200;
constexpr int kEndLimitMs = 10000;
}  // namespace

PrivateDisplay::PrivateDisplay(const std::string& screen, const std::vector<std::string>& extra) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    m_error = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // The server writes its display number to the write end, the one
  // descriptor it inherits besides the standard ones.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    m_pid = -1;
    ::close(fds[0]);
    m_error = std::string("cannot start Xvfb: ") + std::strerror(rc);
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, kStartLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      m_error = "Xvfb reported no display number";
      break;
    }
    char c = 0;
    const ssize_t n = ::read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_error = "Xvfb ended before it reported a display number";
      break;
    }
    if (c == '\n') {
      if (!number.empty()) m_name = ":" + number;
      break;
    }
    number += c;
  }
  ::close(fds[0]);
}

PrivateDisplay::~PrivateDisplay() {
  if (m_pid <= 0) return;
  // Xvfb misses a SIGTERM that lands between its last look at the flag the
  // handler sets and its wait for clients, and then sleeps until its next
  // timer, ten minutes on: the request is repeated until the server has
  // ended, and one that still runs after kEndLimitMs is killed.
  int status = 0;
  for (int waitedMs = 0; waitedMs < kEndLimitMs; waitedMs += kEndPollMs) {
    if (waitedMs % kEndRepeatMs == 0) ::kill(m_pid, SIGTERM);
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid || (r < 0 && errno != EINTR)) return;
    ::usleep(kEndPollMs * 1000);
  }
  ::kill(m_pid, SIGKILL);
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace Tavro::Test
