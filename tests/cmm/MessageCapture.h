/*
 * Redirects Qt's global message handler for the life of one object and gathers the texts logged
 * under lib.cmm; other messages are dropped meanwhile. The handler is a plain function that
 * reaches the object through one static pointer, so only one capture may be alive at a time. The
 * previous handler returns on destruction.
 */
#pragma once
// Collects the messages of the "lib.cmm" category while alive.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <ostream>
#include <string>

namespace Tavro::Test {

class MessageCapture {
public:
  MessageCapture() {
    s_current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
  }
  ~MessageCapture() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
  }
  const QStringList& messages() const { return m_messages; }
  // Matches a whole message, trailing newline included; joined() serves searches for a part.
  bool contains(const QString& text) const { return m_messages.contains(text); }
  std::string joined() const { return m_messages.join(QStringLiteral(" | ")).toStdString(); }

private:
  static void handler(QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
    if (s_current && ctx.category && QString::fromLatin1(ctx.category) == QLatin1String("lib.cmm"))
      s_current->m_messages << msg;
  }
  static inline MessageCapture* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  QStringList m_messages;
};

}  // namespace Tavro::Test

// Readable QString values in test failures.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << '"' << s.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& l) {
  return os << l.join(QStringLiteral(" | ")).toStdString();
}
// GoogleTest finds PrintTo by argument type and prefers it to its own printing.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << s;
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << l;
}
