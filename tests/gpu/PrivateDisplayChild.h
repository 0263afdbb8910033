#pragma once
// Runs one disabled case of this test program again in a child process on
// an X server of its own (so the child may set the screen's properties
// without touching the shared display) and expects the case to pass.

#include "tests/support/PrivateDisplay.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace Tavro::Test {

// test: the case's full name, "Suite.DISABLED_Name".
inline void expectChildPassesOnPrivateDisplay(const char* test) {
  const PrivateDisplay server;
  ASSERT_FALSE(server.name().empty()) << server.error();
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.name()));
  env.remove(QStringLiteral("XAUTHORITY"));
  child.setProcessEnvironment(env);
  child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
              {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test),
               QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray log = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains("[  PASSED  ] 1 test.")) << log.toStdString();
}

}  // namespace Tavro::Test
