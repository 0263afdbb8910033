#pragma once
// The settings panel built the way the filter builds it, on its own, with
// every message of the build captured (a connection Qt refuses shows up as
// a "QObject::connect" warning).

#include "ToolTestSupport.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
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
  explicit BuiltPanel(const Tavro::Document::Filters::BriselPanelSetup& setup = {})
      : panel(build(setup)), ui(owner.form()) {}
  ~BuiltPanel() { delete panel.data(); }

  Tavro::Document::Filters::BriselPanel owner;
  int warnings = 0;
  // The built panel widget and its form.
  QPointer<QWidget> panel;
  Ui::BriselUIClass& ui;

private:
  QWidget* build(const Tavro::Document::Filters::BriselPanelSetup& setup) {
    Tavro::Test::EnsureApplication();
    Tavro::Test::LogCapture log;
    QWidget* built = owner.build(setup);
    warnings = connectWarnings(log);
    return built;
  }
};

}  // namespace PanelTest
