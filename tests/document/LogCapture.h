#pragma once
// Collects the messages of one logging category while alive.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <ostream>
#include <string>

namespace Tavro::Test {

class LogCapture {
public:
  explicit LogCapture(const char* category = "lib.doc") : m_category(QString::fromLatin1(category)) {
    s_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
  }
  ~LogCapture() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
  }
  const QStringList& messages() const { return m_messages; }
  std::string joined() const { return m_messages.join(QStringLiteral(" | ")).toStdString(); }

private:
  static void handler(QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
    if (s_current && ctx.category && QString::fromLatin1(ctx.category) == s_current->m_category)
      s_current->m_messages << msg;
  }
  static inline LogCapture* s_current = nullptr;
  QString m_category;
  QtMessageHandler m_previous = nullptr;
  QStringList m_messages;
};

}  // namespace Tavro::Test

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << s;
}
