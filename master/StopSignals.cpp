#include "master/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

namespace Tavro::Master::StopSignals {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::recursive_mutex g_mutex;
std::vector<std::pair<int, std::function<void()>>> g_cleanups;
int g_nextId = 0;
bool g_resultWritten = false;  // under g_mutex
// The handler only writes the signal's number here (write is among the
// calls a handler may make); the stop thread does the rest.
int g_pipe[2] = {-1, -1};

void onSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
  errno = saved;
}

[[noreturn]] void stopThread() {
  unsigned char number = 0;
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], &number, 1);
    if (n < 0 && errno == EINTR) continue;
    // The pipe cannot fail while the process runs; without it there is
    // nothing to wait for.
    if (n != 1)
      for (;;) ::pause();
    // Held to the end: nothing is made, and no cleanup is withdrawn, after
    // the cleanups ran.
    g_mutex.lock();
    if (!g_resultWritten) break;
    g_mutex.unlock();
  }
  const int signal = number;
  for (auto it = g_cleanups.rbegin(); it != g_cleanups.rend(); ++it) it->second();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

}  // namespace

void install() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    std::thread(stopThread).detach();
    for (const int signal : kStopSignals) {
      struct sigaction old {};
      if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = onSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      ::sigaction(signal, &action, nullptr);
    }
  });
}

Cleanup::Cleanup(std::function<void()> undo) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  m_id = g_nextId++;
  g_cleanups.emplace_back(m_id, std::move(undo));
}

Cleanup::~Cleanup() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (auto it = g_cleanups.begin(); it != g_cleanups.end(); ++it)
    if (it->first == m_id) {
      g_cleanups.erase(it);
      break;
    }
}

void resultWritten() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_resultWritten = true;
}

std::unique_lock<std::recursive_mutex> hold() {
  return std::unique_lock<std::recursive_mutex>(g_mutex);
}

}  // namespace Tavro::Master::StopSignals
