// A theme chosen in the options dialog reaches the whole top bar at once:
// it looks as it does after the user collapses and expands the top panel.

#include "gui/RollupBar.h"
#include "retouch/OptionsUI.h"
#include "style/StyleRegistry.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using Tavro::Test::settle;

namespace {

// Runs f on the options dialog once it shows.
void whenOptions(std::function<void(OptionsUI&)> f, int tries = 200) {
  QTimer::singleShot(20, [f, tries] {
    if (auto* d = qobject_cast<OptionsUI*>(QApplication::activeModalWidget())) {
      f(*d);
      return;
    }
    if (tries > 0) whenOptions(f, tries - 1);
  });
}

class ThemeSwitch : public Tavro::Test::ProductWindow {
protected:
  void TearDown() override {
    ProductWindow::TearDown();
    // The application's theme goes back to what the other cases expect.
    if (!m_theme.isEmpty())
      if (QStyle* s = Tavro::Style::createStyle(m_theme)) Tavro::Style::installStyleScaled(s, 0.0);
  }

  QImage topBar() {
    settle(200);
    PluginUI& w = *window;
    const QImage shot = Tavro::Test::screenshotOf(w, QStringLiteral("tools/theme-switch.png"));
    const QRect bar(w.topRollup->mapTo(&w, QPoint(0, 0)), w.topRollup->size());
    return shot.copy(bar);
  }

  QString m_theme;
};

TEST_F(ThemeSwitch, TheTopBarTakesTheNewThemeAtOnce) {
  PluginUI& w = open();
  QString chosen;
  whenOptions([&](OptionsUI& d) {
    m_theme = d.styleCombo->currentData().toString();
    // Another theme than the one in force.
    d.styleCombo->setCurrentIndex((d.styleCombo->currentIndex() + 1) % d.styleCombo->count());
    chosen = d.styleCombo->currentData().toString();
    d.btnOk->click();
  });
  w.btnOption->click();
  ASSERT_NE(chosen, m_theme);
  const QImage switched = topBar();
  // What the user saw only after collapsing and expanding the top panel.
  w.topRollup->setExpanded(false);
  settle(100);
  w.topRollup->setExpanded(true);
  const QImage refreshed = topBar();
  ASSERT_EQ(switched.size(), refreshed.size());
  EXPECT_TRUE(switched == refreshed);
}

}  // namespace
