#pragma once
// The process-wide sink of diagnostic messages: decides from the logging
// rules which categories and types are shown, formats each message into one
// line and writes it to standard error and to "TAVRO.log".

#include "core/LogRules.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QTime>

namespace Tavro {

// "lib.kernel": the application object and the logger's own set-up.
Q_DECLARE_LOGGING_CATEGORY(logCategory)

class Logger {
public:
  // Reads the rules (TAVRO_LOG_RULES, then "LogRules.txt" [common] and the
  // product's section), installs the category filter and the message
  // handler and prepares the log header. Later calls do nothing.
  static void init();
  // Writes the closing line and closes the log file; runs at process exit.
  static void shutdown();

  // The pieces init puts together, usable on their own.
  static QByteArray buildHeader(const LogRules& rules, quintptr mainThreadId);
  static QByteArray formatLine(const QByteArray& processPrefix, const QTime& time, quintptr threadId,
                               quintptr mainThreadId, QtMsgType type, const QMessageLogContext& context,
                               const QString& message);
  // Opens the log file for writing: truncated when it is new or was last
  // modified over a day ago, else appended to (appended is then true). A new
  // file gets mode 0644; a symbolic link is refused. Returns the descriptor
  // or -1.
  static int openLogFile(const QString& path, bool* appended);

  // Called while the handler holds its lock; only for tests that check a
  // message raised there does not deadlock.
  static void setHookWhileLocked(void (*hook)());
};

}  // namespace Tavro
