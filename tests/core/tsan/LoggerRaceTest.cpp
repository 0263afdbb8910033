/*
 * Starts the logger in a temporary home, logs from eight threads at once, then reads the file back
 * and checks it line by line.
 */
#include "core/Locations.h"
#include "core/Logger.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcRace, "lib.race")

namespace {

// Many threads log at once: every line arrives whole, once, in the file.
TEST(LoggerRace, ConcurrentMessagesStayWhole) {
  Tavro::Test::TempDir dir;
  Tavro::Test::ScopedEnv home("HOME", dir.path().c_str());
  Tavro::Test::ScopedEnv appDir("APPDIR", (dir.path() + "/app").c_str());
  Tavro::Test::ScopedEnv rules("TAVRO_LOG_RULES", "lib.race=warning");
  testing::internal::CaptureStdout();
  // Detection is repeated after HOME and APPDIR are replaced and before the logger starts, because
  // the log file is looked for under the temporary home below.
  Tavro::Locations::redetect();
  testing::internal::GetCapturedStdout();
  Tavro::Logger::init();

  constexpr int kThreads = 8;
  constexpr int kMessages = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i) qCWarning(lcRace, "msg %d-%d", t, i);
    });
  for (auto& th : threads) th.join();

  QFile log(QString::fromStdString(dir.path() + "/.local/log/TAVRO/TAVRO.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The pattern is anchored at both ends, so two messages run together on one line do not match;
  // they still contain "msg" and fail in the else branch.
  const QRegularExpression line(R"(^\[\d+\] \[\d\d:\d\d:\d\d\] \[[0-9a-f]+\] \[wrn\] \[lib\.race\] msg (\d+-\d+)$)");
  QSet<QString> seen;
  for (const QString& l : QString::fromUtf8(log.readAll()).split('\n')) {
    const auto m = line.match(l);
    if (m.hasMatch())
      seen.insert(m.captured(1));
    else
      EXPECT_FALSE(l.contains("msg")) << l.toStdString();
  }
  // Thread and message numbers make each text distinct, so 8 * 50 = 400 entries are due.
  EXPECT_EQ(seen.size(), kThreads * kMessages);
}

}  // namespace
