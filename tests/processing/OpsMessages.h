#pragma once
// Collects the critical messages of the storage category "lib.ds" while alive.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace OpsTest {

class DsMessages {
public:
  DsMessages() {
    s_current = this;
    m_previous = qInstallMessageHandler(&DsMessages::handler);
  }
  ~DsMessages() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
    QLoggingCategory::setFilterRules(QString());
  }
  const QStringList& messages() const { return m_messages; }

private:
  static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (s_current && type == QtCriticalMsg && ctx.category && QString::fromLatin1(ctx.category) == "lib.ds")
      s_current->m_messages << msg;
  }
  static inline DsMessages* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  QStringList m_messages;
};

}  // namespace OpsTest
