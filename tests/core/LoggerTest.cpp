/*
 * Tests the logger at two levels. Line formatting, the header and the opening of the log file are
 * called directly, while complete runs happen in a child process that calls Logger::init(), logs a
 * fixed set of messages and ends. LoggerRun prepares a home for that child, starts it through
 * runChild(), and afterwards holds its standard error as lines in m_err and its log file in m_log.
 * Files a test needs must therefore be in place before run(), and the directory is kept between
 * two runs in one test.
 */
#include "core/Logger.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Tavro::Logger;
using Tavro::Test::TempDir;

Q_LOGGING_CATEGORY(lcDs, "lib.ds")
Q_LOGGING_CATEGORY(lcDv, "lib.dv")
Q_LOGGING_CATEGORY(lcQt, "qt.brisel.test")
// The name of the toolkit's repaint trace.
Q_LOGGING_CATEGORY(lcPaint, "qt.widgets.painting")

namespace {

const QStringList kDefaultRules = {"*=critical", "qt*=info", "qt.widgets.painting=critical",
                                   "qt.qpa.backingstore=critical"};

// Group 1 is the process ID and group 2 the thread. The pattern is open at the end so that tests
// can append the level, category and text they expect.
const QString kLinePattern = QStringLiteral(R"(^\[(\d+)\] \[\d\d:\d\d:\d\d\] \[(main|[0-9a-f]+)\] )");

// ---- Pieces on their own -------------------------------------------------

struct Ctx {
  const char* file;
  int line;
  const char* function;
  const char* category;
};

// QMessageLogContext cannot be copied, so table rows carry its four values in this form and the
// test builds the real object for each row.
Ctx context(const char* file, int line, const char* function, const char* category) {
  return {file, line, function, category};
}

TEST(Logger, LineFormat) {
  const QTime t(9, 5, 7);
  const QByteArray prefix = "[4242] ";
  // Stands for the main thread's ID: a thread argument equal to it prints as "main", and another
  // value such as 0xabc prints as bare hex.
  const quintptr main = 0x1000;
  const auto ctx = context("a.cpp", 12, "void f()", "lib.ds");
  const auto bare = context(nullptr, 0, nullptr, "lib.ds");
  // The source location appears for critical and fatal, not for the warning that has one too.
  // Without a function it is file and line; without a file, the function alone. A newline at the
  // end of the message does not double the one the format adds, and an unknown type shows its
  // number, as in "#7".
  const struct {
    QtMsgType type;
    quintptr thread;
    Ctx ctx;
    const char* message;
    const char* line;
  } rows[] = {
      {QtDebugMsg, main, bare, "hello", "[4242] [09:05:07] [main] [dbg] [lib.ds] hello\n"},
      {QtInfoMsg, 0xabc, bare, "hello", "[4242] [09:05:07] [abc] [inf] [lib.ds] hello\n"},
      {QtWarningMsg, main, ctx, "hello\n", "[4242] [09:05:07] [main] [wrn] [lib.ds] hello\n"},
      {QtCriticalMsg, main, ctx, "hello", "[4242] [09:05:07] [main] [crt] [lib.ds] [a.cpp:12 void f()] hello\n"},
      {QtFatalMsg, main, ctx, "x", "[4242] [09:05:07] [main] [fatal] [lib.ds] [a.cpp:12 void f()] x\n"},
      {QtCriticalMsg, main, context("b.cpp", 3, nullptr, "c"), "x", "[4242] [09:05:07] [main] [crt] [c] [b.cpp:3] x\n"},
      {QtCriticalMsg, main, context(nullptr, 0, "g()", "c"), "x", "[4242] [09:05:07] [main] [crt] [c] [g()] x\n"},
      {QtMsgType(7), main, bare, "x", "[4242] [09:05:07] [main] [#7] [lib.ds] x\n"},
      {QtWarningMsg, main, bare, "\xc3\xa9t\xc3\xa9", "[4242] [09:05:07] [main] [wrn] [lib.ds] \xc3\xa9t\xc3\xa9\n"},
  };
  for (const auto& row : rows) {
    QMessageLogContext c(row.ctx.file, row.ctx.line, row.ctx.function, row.ctx.category);
    EXPECT_EQ(Logger::formatLine(prefix, t, row.thread, main, row.type, c, QString::fromUtf8(row.message)),
              QByteArray(row.line));
  }
}

QStringList headerLines(const QByteArray& header) {
  return QString::fromUtf8(header).split('\n');
}

TEST(Logger, HeaderLayout) {
  Tavro::LogRules rules = Tavro::LogRuleText::defaults();
  // Zero is not the ID of the calling thread, so the thread line shows hex; further down the real
  // ID is passed and the line reads "main - main".
  const QByteArray header = Logger::buildHeader(rules, 0);
  ASSERT_TRUE(header.endsWith(QByteArray(40, '*') + "\n"));
  const QStringList lines = headerLines(header);
  // Fifteen lines, and an empty piece after the last newline. The four default rules take indexes
  // 10 to 13, so another number of rules shifts what follows.
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], QString(40, '*'));
  EXPECT_TRUE(QRegularExpression(R"(^Started  : \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)").match(lines[1]).hasMatch())
      << lines[1].toStdString();
  EXPECT_EQ(lines[2], "Process  : " + QFileInfo("/proc/self/exe").symLinkTarget());
  EXPECT_EQ(lines[3], "Version  :  / 1.0.0.1 tvb");
  EXPECT_EQ(lines[4], "OS       : " + QSysInfo::prettyProductName());
  EXPECT_TRUE(lines[5].startsWith("CPU      :  Features: SSE2")) << lines[5].toStdString();  // x86-64 baseline
  // Index 11 is the second of the two blanks after the colon; with it removed the line fits a
  // pattern of single blanks. Features are optional but keep this order.
  EXPECT_TRUE(QRegularExpression(R"(^CPU      : Features:( SSE2)?( SSE3)?( SSE4\.1)?( SSE4\.2)?( AVX)?( AVX2)?$)")
                  .match(QString(lines[5]).remove(11, 1))
                  .hasMatch())
      << lines[5].toStdString();
  EXPECT_EQ(lines[6], "PID      : " + QString::number(::getpid()));
  EXPECT_TRUE(QRegularExpression(R"(^Thread ID: [0-9a-f]+ - main$)").match(lines[7]).hasMatch())
      << lines[7].toStdString();
  EXPECT_EQ(lines[8], QString(40, '*'));
  EXPECT_EQ(lines[9], "Active Log Rules:");
  EXPECT_EQ(lines[10], "*=critical");
  EXPECT_EQ(lines[11], "qt*=info");
  EXPECT_EQ(lines[12], "qt.widgets.painting=critical");
  EXPECT_EQ(lines[13], "qt.qpa.backingstore=critical");
  EXPECT_EQ(lines[14], QString(40, '*'));
  EXPECT_EQ(lines[15], "");

  const QStringList withMain = headerLines(Logger::buildHeader({}, quintptr(QThread::currentThreadId())));
  EXPECT_EQ(withMain[7], "Thread ID: main - main");
  Tavro::LogRule odd{"x", 9, Tavro::LogRule::Exact};
  EXPECT_EQ(headerLines(Logger::buildHeader({odd}, 0))[10], "x=<error>");
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// ASSERT_TRUE leaves this helper, not the test that called it. The data is written out at the
// latest when the QFile goes out of scope.
void writeFile(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setAge(const std::string& path, int seconds) {
  const QDateTime when = QDateTime::currentDateTime().addSecs(-seconds);
  QFile f(QString::fromStdString(path));
  // The time can be set only on an open file, and ReadWrite opens it without truncating, so the
  // contents survive.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(Logger, OpenLogFile) {
  TempDir dir;
  const std::string log = dir.file("TAVRO.log");
  // The umask belongs to the whole process, so it is changed for this one call and put back at
  // once. With 0 it masks nothing, and the 0644 checked below is the function's own doing.
  const mode_t oldMask = ::umask(0);
  bool appended = true;
  int fd = Logger::openLogFile(QString::fromStdString(log), &appended);
  ::umask(oldMask);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(appended);
  ::close(fd);
  EXPECT_EQ(modeOf(log), 0644u);  // even with an open umask

  // An hour old: appended to. Two days old: truncated.
  writeFile(log, "old");
  ::chmod(log.c_str(), 0600);
  // 3600 seconds here against 2 * 86400 = 172800 below: one on each side of the age at which the
  // log starts afresh.
  setAge(log, 3600);
  fd = Logger::openLogFile(QString::fromStdString(log), &appended);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(appended);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_EQ(readFile(log), "oldnew");
  EXPECT_EQ(modeOf(log), 0600u);  // an existing file keeps its mode

  setAge(log, 2 * 86400);
  fd = Logger::openLogFile(QString::fromStdString(log), &appended);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(appended);
  ::close(fd);
  EXPECT_EQ(readFile(log), "");

  // A symbolic link in its place is refused and its target left alone.
  const std::string target = dir.file("target");
  writeFile(target, "keep");
  const std::string link = dir.file("linked.log");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(Logger::openLogFile(QString::fromStdString(link), &appended), -1);
  EXPECT_FALSE(appended);
  EXPECT_EQ(readFile(target), "keep");
}

// ---- The whole logger, in a child process per case -------------------------
// Init installs process-wide hooks once, so each case runs this binary again
// with the child test below selected and its own environment.

struct ChildResult {
  // The raw wait status, to be read with WIFEXITED and its relatives; -1 means that there is no
  // result, and err then stays empty.
  int status = -1;
  QByteArray err;
};

ChildResult runChild(const char* scenario, const std::vector<std::pair<std::string, const char*>>& env,
                     const TempDir& dir) {
  Tavro::Test::ChildSpec spec;
  spec.test = "LoggerChild.DISABLED_Run";
  // These variables could change the child's rules, paths or message format if they came through
  // from the environment the tests run in.
  spec.unset = {"TAVRO_LOG_RULES",   "QT_LOGGING_RULES", "container", "FLATPAK_ID", "FLATPAK_SANDBOX_DIR", "SNAP",
                "QT_MESSAGE_PATTERN"};
  spec.env = {{"BRISEL_LOGGER_SCENARIO", scenario}};
  // The scenario goes in first and the case's own variables after it. Their values are plain
  // pointers, so the strings behind them must live until runTestChild() returns.
  spec.env.insert(spec.env.end(), env.begin(), env.end());
  spec.errPath = dir.file("child-stderr-" + std::string(scenario));
  spec.timeoutMs = 60000;  // a deadlocked child is killed rather than hanging the suite
  ChildResult result;
  result.status = Tavro::Test::runTestChild(spec);
  if (result.status != -1) result.err = readFile(spec.errPath);
  return result;
}

// The child: logs a fixed set of messages after init.
TEST(LoggerChild, DISABLED_Run) {
  const char* scenario = std::getenv("BRISEL_LOGGER_SCENARIO");
  // Without the variable the test does nothing, so running disabled tests by hand does not install
  // the logger's hooks in the test process.
  if (!scenario) return;
  const std::string s = scenario;
  Logger::init();
  if (s == "reentrant") {
    // The hook runs inside the message handler while the lock is held. It removes itself first, so
    // the messages it raises do not call it again.
    Logger::setHookWhileLocked([] {
      Logger::setHookWhileLocked(nullptr);
      // Through the toolkit, and straight into the installed handler.
      qCritical("inner message");
      // Installing null returns the current handler, and the next line puts it back. Calling that
      // handler directly gets past Qt's own guard against recursion, so the logger has to cope
      // with the nested call itself.
      const QtMessageHandler handler = qInstallMessageHandler(nullptr);
      qInstallMessageHandler(handler);
      QMessageLogContext context(nullptr, 0, nullptr, "lib.ds");
      handler(QtWarningMsg, context, QStringLiteral("direct inner"));
    });
    qCritical("outer message");
    return;
  }
  if (s == "fatal") qFatal("fatal end");
  qCDebug(Tavro::logCategory, "k-dbg");
  qCInfo(Tavro::logCategory, "k-inf");
  qCWarning(Tavro::logCategory, "k-wrn");
  qCCritical(Tavro::logCategory, "k-crt");
  qCDebug(lcDs, "ds-dbg");
  qCWarning(lcDs, "ds-wrn");
  qCDebug(lcDv, "dv-dbg");
  qCDebug(lcQt, "qt-dbg");
  qCInfo(lcQt, "qt-inf");
  qCInfo(lcPaint, "paint-inf");
  qWarning("def-wrn");
  qCritical("def-crt\n");
  std::thread([] { qCCritical(Tavro::logCategory, "from-thread"); }).join();
  Logger::init();
  qCCritical(Tavro::logCategory, "after-second-init");
}

class LoggerRun : public ::testing::Test {
protected:
  std::string logPath() const { return m_dir.path() + "/home/.local/log/TAVRO/TAVRO.log"; }
  ChildResult run(const char* scenario, const char* rules = nullptr) {
    QDir().mkpath(QString::fromStdString(m_dir.path() + "/home"));
    const std::string home = m_dir.path() + "/home";
    const std::string appDir = m_dir.path() + "/app";
    ChildResult r = runChild(scenario,
                             {{"HOME", home.c_str()},
                              {"APPDIR", appDir.c_str()},
                              {"TAVRO_LOG_RULES", rules},
                              {"XDG_CONFIG_HOME", nullptr},
                              {"XDG_DATA_HOME", nullptr},
                              {"XDG_CACHE_HOME", nullptr}},
                             m_dir);
    m_err = QString::fromUtf8(r.err).split('\n', Qt::SkipEmptyParts);
    m_log = readFile(logPath());
    return r;
  }
  void writeRules(const QByteArray& text) {
    const std::string dir = m_dir.path() + "/home/.local/log/TAVRO";
    QDir().mkpath(QString::fromStdString(dir));
    writeFile(dir + "/LogRules.txt", text);
  }
  // The stderr line carrying the text, or empty.
  QString line(const QString& text) const {
    // The bracket and blank before the text make it the whole message: "dbg" would not find
    // "k-dbg". Output in another form, such as Qt's default handler gives, is not found either.
    for (const QString& l : m_err)
      if (l.endsWith("] " + text)) return l;
    return QString();
  }
  bool shown(const char* text) const { return !line(text).isEmpty(); }
  // The part of the header after "Active Log Rules:".
  QStringList headerRules() const {
    const QStringList lines = QString::fromUtf8(m_log).split('\n');
    const int at = lines.indexOf("Active Log Rules:");
    QStringList rules;
    // Without the heading, at is -1 and the loop does not start, which gives an empty list;
    // otherwise it stops at the row of stars that closes the header.
    for (int i = at + 1; at >= 0 && i < lines.size() && lines[i] != QString(40, '*'); ++i) rules << lines[i];
    return rules;
  }

  TempDir m_dir;
  QStringList m_err;
  QByteArray m_log;
};

TEST_F(LoggerRun, DefaultsShowCriticalOnlyAndQtInfo) {
  const ChildResult r = run("messages");
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err.toStdString();
  EXPECT_EQ(headerRules(), kDefaultRules);
  // The kernel, lib and default messages below critical fall to "*=critical". qt-inf passes
  // through "qt*=info", while paint-inf is also under "qt" but held back by its own default rule.
  for (const char* hidden : {"k-dbg", "k-inf", "k-wrn", "ds-dbg", "ds-wrn", "dv-dbg", "qt-dbg", "paint-inf", "def-wrn"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  for (const char* visible : {"k-crt", "qt-inf", "def-crt", "from-thread", "after-second-init"})
    EXPECT_TRUE(shown(visible)) << visible;

  // Exact line format, the same bytes on stderr and in the file.
  const QString crt = line("k-crt");
  const auto m = QRegularExpression(kLinePattern + R"(\[crt\] \[lib\.kernel\] k-crt$)").match(crt);
  ASSERT_TRUE(m.hasMatch()) << crt.toStdString();
  EXPECT_EQ(m.captured(2), "main");
  const QString pid = m.captured(1);
  EXPECT_TRUE(QRegularExpression(kLinePattern + R"(\[crt\] \[default\] def-crt$)").match(line("def-crt")).hasMatch());
  EXPECT_TRUE(
      QRegularExpression(kLinePattern + R"(\[inf\] \[qt\.brisel\.test\] qt-inf$)").match(line("qt-inf")).hasMatch());
  const auto t = QRegularExpression(kLinePattern).match(line("from-thread"));
  ASSERT_TRUE(t.hasMatch());
  EXPECT_NE(t.captured(2), "main");
  // Every logger line on standard error is in the file too; lines in another
  // form were written before the logger was installed (the test program's
  // own application object may warn at start-up).
  for (const QString& l : m_err) {
    if (!QRegularExpression(kLinePattern).match(l).hasMatch()) continue;
    EXPECT_TRUE(m_log.contains((l + "\n").toUtf8())) << l.toStdString();
  }
  EXPECT_FALSE(m_log.contains("def-crt\n\n"));  // no second newline

  // The file: header, then the lines, then the closing line.
  const QStringList lines = QString::fromUtf8(m_log).split('\n');
  ASSERT_GT(lines.size(), 16);
  EXPECT_EQ(lines[0], QString(40, '*'));
  EXPECT_TRUE(lines[1].startsWith("Started  : "));
  EXPECT_EQ(lines[6], "PID      : " + pid);
  EXPECT_TRUE(QRegularExpression(R"(^Thread ID: [0-9a-f]+ - main$)").match(lines[7]).hasMatch());
  EXPECT_EQ(lines[14], QString(40, '*'));
  // The first line after a header with four rules is index 15. The three kernel messages before it
  // are hidden, so k-crt leads.
  EXPECT_TRUE(lines[15].endsWith("] k-crt"));
  EXPECT_TRUE(m_log.endsWith(("[" + pid + "] *** Logger shutdown ***\n").toUtf8()));
  EXPECT_EQ(modeOf(logPath()) & 0022, 0u);  // never writable by others
}

TEST_F(LoggerRun, CatchAllRuleReplacesTheDefaults) {
  const ChildResult r = run("messages", "*=debug");
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err.toStdString();
  EXPECT_EQ(headerRules(), QStringList({"*=debug"}));
  for (const char* visible : {"k-dbg", "k-inf", "k-wrn", "k-crt", "ds-dbg", "dv-dbg", "qt-dbg", "paint-inf", "def-wrn"})
    EXPECT_TRUE(shown(visible)) << visible;
  EXPECT_TRUE(QRegularExpression(kLinePattern + R"(\[dbg\] \[lib\.kernel\] k-dbg$)").match(line("k-dbg")).hasMatch());
  EXPECT_TRUE(QRegularExpression(kLinePattern + R"(\[inf\] \[lib\.kernel\] k-inf$)").match(line("k-inf")).hasMatch());
  EXPECT_TRUE(QRegularExpression(kLinePattern + R"(\[wrn\] \[default\] def-wrn$)").match(line("def-wrn")).hasMatch());
}

TEST_F(LoggerRun, FileSectionsOverrideTheEnvironment) {
  // Rules are stacked as defaults, environment, [common], then the product's section. So
  // "lib.ds=warning" from the file beats "lib.*=debug" from the environment, and "qt*=off" removes
  // the three default "qt" rules, which leaves the header with a list of four.
  writeRules("lib.dv=off\n"
             "[other]\nlib.kernel=debug\n"
             "[common]\nlib.ds=warning\n"
             "[ BRISEL ]\nqt*=off\n");
  const ChildResult r = run("messages", "lib.*=debug");
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err.toStdString();
  EXPECT_EQ(headerRules(), QStringList({"*=critical", "lib.*=debug", "lib.ds=warning", "qt*=fatal"}));
  EXPECT_FALSE(shown("ds-dbg"));
  EXPECT_TRUE(shown("ds-wrn"));
  EXPECT_TRUE(shown("dv-dbg"));  // the line before any section is ignored
  EXPECT_TRUE(shown("k-dbg"));
  EXPECT_FALSE(shown("qt-inf"));
}

TEST_F(LoggerRun, BadRulesAreReportedFirst) {
  const ChildResult r = run("messages", "lib.ds=Debug;lib.kernel=info;*lib=info");
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err.toStdString();
  EXPECT_TRUE(shown("k-inf"));
  EXPECT_EQ(headerRules(), kDefaultRules + QStringList({"lib.kernel=info"}));
  const QStringList lines = QString::fromUtf8(m_log).split('\n');
  ASSERT_GT(lines.size(), 16);
  // One rule more than the defaults makes the header sixteen lines long, indexes 0 to 15, so this
  // is the first message.
  const QString first = lines[16];
  EXPECT_TRUE(QRegularExpression(kLinePattern + R"(\[crt\] \[default\] Errors during Logger initialization: )")
                  .match(first)
                  .hasMatch())
      << first.toStdString();
  // The raw string contains the backslashes: the log shows the collected text with its quotes
  // escaped.
  EXPECT_TRUE(first.contains(R"(LogRule::parse() failed on \"lib.ds=Debug\")")) << first.toStdString();
  EXPECT_TRUE(first.contains(R"(LogRule::parse() failed on \"*lib=info\")")) << first.toStdString();
}

TEST_F(LoggerRun, OldLogIsTruncatedRecentOneAppended) {
  const std::string dir = m_dir.path() + "/home/.local/log/TAVRO";
  QDir().mkpath(QString::fromStdString(dir));
  writeFile(logPath(), "previous run\n");
  setAge(logPath(), 3600);
  run("messages");
  EXPECT_TRUE(m_log.startsWith("previous run\n\n\n\n" + QByteArray(40, '*') + "\nStarted  : "))
      << m_log.left(80).toStdString();

  writeFile(logPath(), "previous run\n");
  setAge(logPath(), 2 * 86400);
  run("messages");
  EXPECT_TRUE(m_log.startsWith(QByteArray(40, '*') + "\nStarted  : "));
  EXPECT_FALSE(m_log.contains("previous run"));
}

TEST_F(LoggerRun, SymlinkedLogIsNotFollowed) {
  const std::string dir = m_dir.path() + "/home/.local/log/TAVRO";
  QDir().mkpath(QString::fromStdString(dir));
  const std::string target = m_dir.file("elsewhere");
  writeFile(target, "untouched");
  ASSERT_EQ(::symlink(target.c_str(), logPath().c_str()), 0);
  const ChildResult r = run("messages");
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err.toStdString();
  EXPECT_EQ(readFile(target), "untouched");
  // This line has no time or thread prefix, so the list is searched for the exact text instead of
  // using shown().
  EXPECT_TRUE(m_err.contains(QString::fromStdString("*** initLogFile() FAILED: can't open " + logPath())));
  EXPECT_TRUE(shown("k-crt"));  // standard error goes on
}

TEST_F(LoggerRun, MessageRaisedInsideTheHandlerGoesToStandardError) {
  const ChildResult r = run("reentrant");
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "status " << r.status;
  // Qt hands this one to its default handler, whose output lacks the logger's prefix, so line()
  // would miss it. For the other two an absent line gives an empty string, and m_err has no empty
  // entries, so the index becomes -1.
  const int inner = m_err.indexOf(QRegularExpression("inner message$"));
  const int direct = m_err.indexOf(line("direct inner"));
  const int outer = m_err.indexOf(line("outer message"));
  ASSERT_GE(inner, 0);
  ASSERT_GE(direct, 0);
  ASSERT_GE(outer, 0);
  // The hook runs before the outer line is written, so both nested messages come first.
  EXPECT_LT(inner, outer);
  EXPECT_LT(direct, outer);
  EXPECT_TRUE(
      QRegularExpression(kLinePattern + R"(\[wrn\] \[lib\.ds\] direct inner$)").match(m_err[direct]).hasMatch());
  // Only the outer line reaches the file, whose writer held the lock.
  EXPECT_TRUE(m_log.contains("] outer message\n"));
  EXPECT_FALSE(m_log.contains("inner"));
}

TEST_F(LoggerRun, FatalLineReachesTheFile) {
  const ChildResult r = run("fatal");
  // qFatal aborts, which ends the child by a signal, so there is no exit status to check, and the
  // line must already be in the file by then.
  EXPECT_TRUE(WIFSIGNALED(r.status));
  EXPECT_TRUE(
      QRegularExpression(kLinePattern + R"(\[fatal\] \[default\] fatal end$)").match(line("fatal end")).hasMatch());
  EXPECT_TRUE(m_log.contains("[fatal] [default] fatal end\n"));
}

}  // namespace
