#include "TVB/Process.h"

#include "TVB/BrokerLog.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tavro::TVB {

int32_t currentProcessId() {
  return static_cast<int32_t>(::getpid());
}

bool processIsRunning(int64_t pid) {
  if (pid <= 0 || pid > INT32_MAX) return false;
  // Our own child stays in the process table after it ends until reaped;
  // peek at it without reaping so the owner can still collect the status.
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
    if (info.si_pid == pid) return false;
    return true;
  }
  return ::getpgid(static_cast<pid_t>(pid)) >= 0;
}

int32_t startProcess(const std::string& path, const std::string& argument) {
  log_trace("*** Starting process: %s\n", path.c_str());
  log_trace("    with parameters: %s\n", argument.c_str());

  // Everything the child needs is prepared here: after fork it may only make
  // async-signal-safe calls.
  const char* logPath = brokerLogPath();
  char childLine[64];
  int childLineLength = std::snprintf(childLine, sizeof childLine, "[%c]: child process, calling execl\n", logRole());
  const bool trace = rpcLogEnabled();

  pid_t pid = ::fork();
  if (pid < 0) {
    log_trace("fork failed, code %d\n", errno);
    return 0;
  }
  if (pid == 0) {
    if (trace) writeLogText(logPath, childLine, static_cast<size_t>(childLineLength));
    ::execl(path.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  log_trace("fork() called, child pid = %d\n", static_cast<int>(pid));
  return static_cast<int32_t>(pid);
}

}  // namespace Tavro::TVB
