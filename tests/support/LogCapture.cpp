#include "tests/support/LogCapture.h"

namespace Tavro::Test {

LogCapture::LogCapture() {
  s_current = this;
  m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(m_previous);
  s_current = nullptr;
}

QStringList LogCapture::texts(QtMsgType type, const char* category) const {
  QStringList out;
  for (const Line& l : m_lines)
    if (l.type == type && l.category == category) out << QString::fromStdString(l.text);
  return out;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  LogCapture* self = s_current;
  if (!self) return;
  const std::lock_guard<std::mutex> lock(self->m_mutex);
  self->m_lines.push_back({type, ctx.category ? ctx.category : "", msg.toStdString()});
}

}  // namespace Tavro::Test
