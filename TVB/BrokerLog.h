#pragma once
// The link's own log file, written one open-write-close at a time so any
// thread may write without a lock. Trace lines appear only when the
// environment holds TAVRO_RPC_LOG (any value, empty included).

#include <cstddef>

namespace Tavro::TVB {

// The fixed place of the log; TAVRO_RPC_LOG_FILE names another file (tests
// and side-by-side installs use it).
const char* brokerLogPath();

bool rpcLogEnabled();

// The letter in "[%c]: " prefixes: 'S' in the engine; the launcher sets 'M'.
void setLogRole(char role);
char logRole();

// Always written; a line feed is added.
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Written only when tracing is on; prefix, no line feed added.
void log_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Always written; prefix, no line feed added.
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends raw bytes to the log with nothing but open, write and close, so it
// is safe between fork and exec.
void writeLogText(const char* path, const char* text, size_t length);

// Ends the process at once with the code, from any thread: flushes what the
// logs hold and skips static destructors, which must not run beside live
// threads. A flush hook set by the application logger runs first.
[[noreturn]] void exitProcessNow(int code);
void setExitFlushHook(void (*hook)());

// Writes "ASSERTION FAILED: unit:line, function: condition" and aborts, so
// the peer sees a definite signal.
[[noreturn]] void assertionFailed(const char* unit, int line, const char* function, const char* condition);

}  // namespace Tavro::TVB
