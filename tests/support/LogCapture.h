#pragma once
// Collects every message logged while it lives, in order, instead of
// passing it on; the handler before it comes back when it goes. One at a
// time.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

namespace Tavro::Test {

class LogCapture {
public:
  struct Line {
    QtMsgType type;
    std::string category;  // empty when the message had none
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return m_lines; }
  // The texts of the messages of one type in one category.
  QStringList texts(QtMsgType type, const char* category) const;

private:
  static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg);
  static inline LogCapture* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  std::mutex m_mutex;  // messages may come from worker threads
  std::vector<Line> m_lines;
};

}  // namespace Tavro::Test
