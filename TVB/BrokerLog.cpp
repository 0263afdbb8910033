/*
 * Formats log messages into fixed stack buffers and appends them to one file, opened anew for each
 * message. Overlong text is cut, and text that cannot be written is dropped, so logging does not
 * report failure to its caller. The two process-ending functions run the flush hook and flush
 * stdio before the process goes.
 */
#include "TVB/BrokerLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cerrno>

namespace Tavro::TVB {

namespace {

// Read once during static initialisation, so later changes of the environment have no effect; the
// log path is looked up on each call.
const bool kRpcLogEnabled = std::getenv("TAVRO_RPC_LOG") != nullptr;
std::atomic<char> g_role{'S'};
std::atomic<void (*)()> g_flushHook{nullptr};

constexpr size_t kBufferSize = 4096;
constexpr size_t kLineLimit = 4093;     // log_line text before its line feed
// The prefix "[S]: " takes 5 bytes; 5 + 4090 + the closing null fill the 4096-byte buffer exactly.
constexpr size_t kMessageLimit = 4090;  // log_trace and log_error text after the prefix

void writeText(const char* text, size_t length) {
  writeLogText(brokerLogPath(), text, length);
}

void writePrefixed(const char* format, va_list args) {
  char buffer[kBufferSize];
  int prefix = std::snprintf(buffer, sizeof buffer, "[%c]: ", g_role.load(std::memory_order_relaxed));
  int n = std::vsnprintf(buffer + prefix, kMessageLimit + 1, format, args);
  if (n < 0) return;
  // vsnprintf returns the untruncated length: for a 5000-character message n is 5000, but 5 + 4090
  // bytes are written.
  size_t length = prefix + std::min<size_t>(static_cast<size_t>(n), kMessageLimit);
  writeText(buffer, length);
}

}  // namespace

const char* brokerLogPath() {
  const char* path = std::getenv("TAVRO_RPC_LOG_FILE");
  // An empty variable counts as unset.
  return path && *path ? path : "/var/log/TAVRO/tavro_tvb.log";
}

bool rpcLogEnabled() {
  return kRpcLogEnabled;
}

void setLogRole(char role) {
  g_role.store(role, std::memory_order_relaxed);
}
char logRole() {
  return g_role.load(std::memory_order_relaxed);
}

// O_APPEND places each write at the current end of the file, so processes sharing the log do not
// overwrite one another.
void writeLogText(const char* path, const char* text, size_t length) {
  // O_NOFOLLOW: a planted link must not turn our writes onto another file.
  // A missing directory or a refused open drops the text without a word.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (length > 0) {
    ssize_t w = ::write(fd, text, length);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A short write moves on to the rest of the text.
    text += w;
    length -= static_cast<size_t>(w);
  }
  ::close(fd);
}

void log_line(const char* format, ...) {
  char buffer[kBufferSize];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, kLineLimit + 1, format, args);
  va_end(args);
  if (n < 0) return;
  size_t length = std::min<size_t>(static_cast<size_t>(n), kLineLimit);
  // The line feed replaces the closing null, which is not needed since the length is passed on.
  buffer[length++] = '\n';
  writeText(buffer, length);
}

void log_trace(const char* format, ...) {
  if (!kRpcLogEnabled) return;
  va_list args;
  va_start(args, format);
  writePrefixed(format, args);
  va_end(args);
}

void log_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writePrefixed(format, args);
  va_end(args);
}

void setExitFlushHook(void (*hook)()) {
  g_flushHook.store(hook);
}

void exitProcessNow(int code) {
  if (auto hook = g_flushHook.load()) hook();
  // _exit does not flush stdio buffers, so it is done here.
  std::fflush(nullptr);
  ::_exit(code);
}

void assertionFailed(const char* unit, int line, const char* function, const char* condition) {
  log_error("ASSERTION FAILED: %s:%d, %s: %s\n", unit, line, function, condition);
  if (auto hook = g_flushHook.load()) hook();
  std::fflush(nullptr);
  std::abort();
}

}  // namespace Tavro::TVB
