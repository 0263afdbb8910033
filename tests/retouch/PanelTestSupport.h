#pragma once
// The settings panel built the way the filter builds it, on a fake filter,
// with every message of the build captured (a failed string connection
// shows up as a "QObject::connect" warning).

#include "PanelFakeFilter.h"
#include "ToolTestSupport.h"
#include "retouch/panel/BriselUIPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QButtonGroup>
#include <QDir>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace PanelTest {

inline int connectWarnings(const Tavro::Test::LogCapture& log) {
  int n = 0;
  for (const auto& line : log.lines())
    if (line.text.find("QObject::connect") != std::string::npos ||
        line.text.find("QObject::disconnect") != std::string::npos)
      ++n;
  return n;
}

inline QString screenshotPath(const char* name) {
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  const QString root = build ? QString::fromLocal8Bit(build)
                             : QString::fromStdString(Tavro::Test::buildPath("")).chopped(1);
  QDir().mkpath(root + QStringLiteral("/screenshots"));
  return root + QStringLiteral("/screenshots/") + QString::fromLatin1(name);
}

struct BuiltPanel {
  explicit BuiltPanel(Tavro::Document::Filters::BriselPanelSetup setup = {}) {
    Tavro::Test::EnsureApplication();
    filter = std::make_unique<PanelFakeFilter>();
    setup.filter = filter.get();
    eyeDrop = std::make_unique<FakeEyeDrop>();
    setup.eyeDropTool = eyeDrop.get();
    {
      Tavro::Test::LogCapture log;
      panel = Tavro::Document::Filters::buildBriselPanel(ui, setup, groups);
      warnings = connectWarnings(log);
    }
  }
  ~BuiltPanel() { delete panel.data(); }

  Ui::BriselUIClass ui{};
  std::unique_ptr<PanelFakeFilter> filter;
  std::unique_ptr<FakeEyeDrop> eyeDrop;
  QPointer<QWidget> panel;
  QButtonGroup* groups[2] = {nullptr, nullptr};
  int warnings = 0;
};

}  // namespace PanelTest
