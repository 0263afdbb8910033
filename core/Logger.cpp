/*
 * Puts the toolkit's category filter and message handler under the control of one shared
 * LoggerState. Logger::init() builds the rules first, then installs the filter, prepares the
 * header and prefix, and installs the handler last, because the handler reads what was prepared.
 * The log file is opened by the first message, not by init(). From then on a message is formatted
 * once and written to standard error and the file under a spin lock. Logger::shutdown() takes the
 * same lock, closes the file and gives the toolkit its former handler back.
 */
#include "core/Logger.h"

#include "core/CpuFeatures.h"
#include "core/Locations.h"
#include "core/Product.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(Tavro::logCategory, "lib.kernel")

namespace Tavro {

namespace {

const QByteArray kStars(40, '*');

// Trivially destructible, so still valid for categories made by exit
// handlers that run after the state below is gone.
QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Set once by shutdown() and not cleared again. The filter reads it before it touches
// loggerState(), and the handler reads it so that no file is opened after the closing line.
std::atomic<bool> loggerShutDown{false};

struct LoggerState {
  // Starts with the defaults; init() appends to them, so a configured rule overrides a default
  // that matches the same category.
  LogRules rules = LogRuleText::defaults();
  QtMessageHandler previousHandler = nullptr;
  bool initialised = false;
  QString initErrors;
  QByteArray processPrefix;
  // Built by init() but written only once the file is open, so that a run without messages leaves
  // the log file untouched.
  QByteArray pendingHeader;
  quintptr mainThreadId = 0;
  QString logPath;
  bool pathComputed = false;
  bool fileCreated = false;  // one attempt to open the file, whatever its outcome
  int fd = -1;
  // Spin lock, 1 while held. It keeps lines of different threads from mixing and guards the file
  // fields, which both the handler and shutdown() change.
  std::atomic<uint8_t> lock{0};
};

// Built on first use, so it exists however early another static object or a category filter asks
// for it.
LoggerState& loggerState() {
  static LoggerState s;
  return s;
}

std::atomic<void (*)()> hookWhileLocked{nullptr};

// Set while this thread runs the handler: a message raised meanwhile (by the
// toolkit, say) must not spin on the lock this thread already holds.
thread_local bool inHandler = false;

quintptr currentThreadId() {
  return reinterpret_cast<quintptr>(QThread::currentThreadId());
}

QByteArray hex(quintptr id) {
  return QByteArray::number(qulonglong(id), 16);
}

// Loops because write() may take only part of the data: if 60 of 100 bytes are taken, the next
// call starts at byte 60 with 40 left. An interrupted call is repeated. After another error the
// rest is dropped without a report, since reporting it would itself need the log.
void writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= n;
  }
}

// Called by the toolkit for each category. Our rules come first, and the filter that was installed
// before ours decides only where no rule matches. After shutdown everything goes to that earlier
// filter, without reading the rules.
void categoryFilter(QLoggingCategory* category) {
  if (loggerShutDown.load()) {
    if (previousFilter) previousFilter(category);
    return;
  }
  if (!LogRuleText::apply(loggerState().rules, category) && previousFilter) previousFilter(category);
}

// Runs under the handler's lock, so the path is computed and the file opened by one thread at a
// time.
void initLogFile(LoggerState& s) {
  if (!s.pathComputed) {
    s.logPath = Locations::join(Locations::writable(Locations::Log), QStringLiteral("TAVRO.log"));
    s.pathComputed = true;
  }
  // Set before the attempt, so a failed open is not repeated for every later message.
  s.fileCreated = true;
  bool appended = false;
  s.fd = Logger::openLogFile(s.logPath, &appended);
  if (s.fd < 0) {
    // Written straight to the descriptor: a logged message would come back into the handler that
    // is running now.
    writeAll(STDERR_FILENO, "*** initLogFile() FAILED: can't open " + s.logPath.toLocal8Bit() + "\n");
    return;
  }
  // Blank lines separate this run's header from the previous run's text in a file that was kept.
  if (appended) writeAll(s.fd, "\n\n\n");
  writeAll(s.fd, s.pendingHeader);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LoggerState& s = loggerState();
  // A nested message goes to standard error only. It takes no lock, because the outer call on this
  // thread may hold it and would never release it while we wait.
  if (inHandler) {
    writeAll(STDERR_FILENO, Logger::formatLine(s.processPrefix, QTime::currentTime(), currentThreadId(), s.mainThreadId,
                                               type, context, message));
    return;
  }
  inHandler = true;
  // The acquire here pairs with the release store below, so this thread sees the descriptor and
  // flags as the previous holder left them.
  while (s.lock.exchange(1, std::memory_order_acquire)) {
  }
  if (!s.fileCreated && !loggerShutDown.load()) {
    try {
      initLogFile(s);
    } catch (const std::exception&) {
      // No log directory: standard error only.
    }
  }
  if (auto hook = hookWhileLocked.load()) hook();
  // Formatted once, so both outputs carry the same text and time. The time is taken under the
  // lock, which keeps the order of times in line with the order of writing.
  const QByteArray line = Logger::formatLine(s.processPrefix, QTime::currentTime(), currentThreadId(), s.mainThreadId,
                                             type, context, message);
  writeAll(STDERR_FILENO, line);
  if (s.fd >= 0) writeAll(s.fd, line);  // unbuffered: on disk before a fatal abort
  s.lock.store(0, std::memory_order_release);
  inHandler = false;
}

QByteArray executablePath() {
  char buf[4096];
  // readlink() adds no terminating zero, so the text's length comes from n; a failed call gives an
  // empty path.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

QByteArray cpuFeatureText() {
  const CpuFeatures& cpu = cpuFeatures();
  QByteArray features;
  if (cpu.sse2) features += " SSE2";
  if (cpu.sse3) features += " SSE3";
  if (cpu.sse41) features += " SSE4.1";
  if (cpu.sse42) features += " SSE4.2";
  if (cpu.avx) features += " AVX";
  if (cpu.avx2) features += " AVX2";
  return features.isEmpty() ? features : " Features:" + features;
}

// Closes the log at process exit.
struct ShutdownAtExit {
  ShutdownAtExit() { loggerState(); }  // the state outlives this object
  ~ShutdownAtExit() { Logger::shutdown(); }
} shutdownAtExit;

}  // namespace

void Logger::init() {
  LoggerState& s = loggerState();
  // Makes repeated calls harmless: a second pass would append the rules again and record our own
  // filter as the previous one, which would then call itself.
  if (s.initialised) return;
  s.initialised = true;

  const QByteArray envRules = qgetenv("TAVRO_LOG_RULES");
  const LogRuleText::FileRules fileRules =
      LogRuleText::readFile(Locations::findFile(Locations::Log, QStringLiteral("LogRules.txt")), s.initErrors);
  // The order sets the priority, because the last matching rule decides: the product's section
  // beats [common], and [common] beats the environment variable.
  for (const QByteArray* text : {&envRules, &fileRules.common, &fileRules.product})
    if (!text->isEmpty()) LogRuleText::parse(*text, s.rules, s.initErrors);
  LogRuleText::reduce(s.rules);

  // Installing a filter makes the toolkit run it over the categories that already exist, so the
  // rules have to be complete by now.
  previousFilter = QLoggingCategory::installFilter(categoryFilter);

  s.pendingHeader = buildHeader(s.rules, s.mainThreadId);
  // The thread that calls init() is the one shown as "main" in the log lines.
  s.mainThreadId = currentThreadId();
  s.processPrefix = "[" + QByteArray::number(qint64(::getpid())) + "] ";

  s.previousHandler = qInstallMessageHandler(messageHandler);

  // Reported only now that the handler is installed, so the errors reach the log file too. Logging
  // through QMessageLogger directly skips the category switches, so no rule can hide them.
  if (!s.initErrors.isEmpty()) {
    const QString errors = s.initErrors;
    s.initErrors.clear();
    QMessageLogger(nullptr, 0, nullptr, "default").critical() << "Errors during Logger initialization:" << errors;
  }
}

void Logger::shutdown() {
  LoggerState& s = loggerState();
  if (!s.initialised || loggerShutDown.load()) return;
  // Waits until a message being written on another thread is finished, so the descriptor is not
  // closed under it.
  while (s.lock.exchange(1, std::memory_order_acquire)) {
  }
  loggerShutDown.store(true);
  if (s.fd >= 0) {
    writeAll(s.fd, s.processPrefix + "*** Logger shutdown ***\n");
    ::close(s.fd);
    // A thread that still enters our handler after this finds no descriptor and writes to standard
    // error only.
    s.fd = -1;
  }
  s.lock.store(0, std::memory_order_release);
  // Messages from later exit handlers go to the toolkit's own handler, which
  // does not need this state to outlive it. The filter stays (the toolkit's
  // registry may already be gone) but hands everything on from now.
  qInstallMessageHandler(s.previousHandler);
}

QByteArray Logger::buildHeader(const LogRules& rules, quintptr mainThreadId) {
  QByteArray h;
  h.reserve(4096);
  h += kStars;
  h += "\nStarted  : " + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
  h += "\nProcess  : " + executablePath();
  h += "\nVersion  : " + QCoreApplication::applicationVersion().toUtf8() + " / " + productFullVersion;
  h += "\nOS       : " + QSysInfo::prettyProductName().toUtf8();
  h += "\nCPU      : " + cpuFeatureText();
  h += "\nPID      : " + QByteArray::number(qint64(::getpid()));
  const quintptr self = currentThreadId();
  h += "\nThread ID: " + (self == mainThreadId ? QByteArray("main") : hex(self)) + " - main";
  h += "\n" + kStars + "\nActive Log Rules:\n";
  for (const LogRule& rule : rules) h += rule.text() + "\n";
  h += kStars + "\n";
  return h;
}

// Uses nothing but its arguments, so it needs no lock. A warning from the main thread becomes
// "[4711] [12:34:56] [main] [wrn] [lib.ds] text" when the prefix is "[4711] "; other threads show
// their id in hexadecimal.
QByteArray Logger::formatLine(const QByteArray& processPrefix, const QTime& time, quintptr threadId,
                              quintptr mainThreadId, QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  QString line;
  line.reserve(1024);
  line += QString::fromLatin1(processPrefix);
  line += time.toString(QStringLiteral("[hh:mm:ss] "));
  line += QLatin1Char('[');
  line += threadId == mainThreadId ? QStringLiteral("main") : QString::number(qulonglong(threadId), 16);
  line += QLatin1String("] ");
  switch (type) {
  case QtDebugMsg: line += QLatin1String("[dbg] ["); break;
  case QtInfoMsg: line += QLatin1String("[inf] ["); break;
  case QtWarningMsg: line += QLatin1String("[wrn] ["); break;
  case QtCriticalMsg: line += QLatin1String("[crt] ["); break;
  case QtFatalMsg: line += QLatin1String("[fatal] ["); break;
  default: line += QStringLiteral("[#%1] [").arg(int(type)); break;
  }
  line += QString::fromLatin1(context.category ? context.category : "default");
  line += QLatin1String("] ");
  // The source position is added for the two gravest types only. File and function are tested
  // separately because the toolkit may leave either null, as it does by default in release builds.
  if ((type == QtCriticalMsg || type == QtFatalMsg) && (context.file || context.function)) {
    line += QLatin1Char('[');
    if (context.file) line += QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line);
    if (context.file && context.function) line += QLatin1Char(' ');
    if (context.function) line += QString::fromUtf8(context.function);
    line += QLatin1String("] ");
  }
  line += message;
  // A message that brings its own line end gets no second one.
  if (!message.endsWith(QLatin1Char('\n'))) line += QLatin1Char('\n');
  return line.toUtf8();
}

int Logger::openLogFile(const QString& path, bool* appended) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  bool truncate = true;
  // lstat() looks at a link itself and not at its target. When nothing is found, truncate stays
  // true, which does no harm to a new file.
  if (::lstat(native.constData(), &st) == 0) {
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    // A file modified 23 hours ago is continued, one modified 25 hours ago is emptied.
    truncate = modified < QDateTime::currentDateTime().addDays(-1);
  }
  // Never through a symbolic link, and never writable by others.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
  const int fd = ::open(native.constData(), flags, 0644);
  // False after a failed open as well, so the caller can rely on it without checking the
  // descriptor first.
  if (appended) *appended = fd >= 0 && !truncate;
  return fd;
}

void Logger::setHookWhileLocked(void (*hook)()) {
  hookWhileLocked.store(hook);
}

}  // namespace Tavro
