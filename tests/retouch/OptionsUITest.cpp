// The options dialog: what it reads, what OK writes, Default, and the GPU
// switch with an unavailable GPU layer.
#include "ToolTestSupport.h"
#include "PanelTestSupport.h"
#include "core/AppServices.h"
#include "core/SettingsMap.h"
#include "retouch/window/OptionsUI.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "tests/retouch/MemoryServices.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Services = Tavro::Test::MemoryServices;

struct Fixture {
  Fixture() { Tavro::Test::EnsureApplication(); }
  // The callbacks capture this fixture, so it has to outlive the dialog; each test declares it
  // first, and reverse destruction order does the rest.
  OptionsHost host(bool gpu) {
    OptionsHost h;
    h.languages = {{QStringLiteral("English"), QStringLiteral("en")},
                   {QStringLiteral("Deutsch"), QStringLiteral("de")}};
    h.currentLanguage = QStringLiteral("de");
    h.switchLanguage = [this](const QString& code) { switched << code; };
    // Evaluated at each call, not when the host is built. With gpu false and restartedOk true it
    // answers false until restartGpu has run once, and true from then on.
    h.gpuAvailable = [this, gpu] { return gpu || (restartedOk && restarts > 0); };
    h.restartGpu = [this] {
      ++restarts;
      // Sampled in the middle of the restart because the key can change afterwards: when the
      // restart fails, InitOK is true here and false once OK has finished.
      initOkDuringRestart = services.value("InitOK").toBool();
      return restartedOk;
    };
    return h;
  }
  Services services;
  QStringList switched;
  int restarts = 0;
  // The scripted result of restartGpu; set it before OK is clicked.
  bool restartedOk = false;
  bool initOkDuringRestart = false;
};

TEST(OptionsUI, ReadsTheSettings) {
  Fixture f;
  f.services.set("InitZoom", true);
  f.services.set("Brisel/Option/PreviewSize", 350);
  f.services.set("showHints", "left");
  f.services.set("Topbar/LockPanel", false);
  // The settings are read during construction, so the keys above must be stored before this line.
  OptionsUI dialog(nullptr, f.host(true));
  EXPECT_EQ(dialog.objectName(), "OptionsUIClass");
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_EQ(dialog.options(), 29);
  EXPECT_EQ(dialog.langCombo->count(), 2);
  EXPECT_EQ(dialog.langCombo->currentData().toString(), "de");
  EXPECT_TRUE(dialog.btnZoom100->isChecked());
  EXPECT_FALSE(dialog.btnZoomFit->isChecked());
  EXPECT_EQ(dialog.previewSize->value(), 350);
  EXPECT_EQ(dialog.hintsCombo->count(), 3);
  EXPECT_EQ(dialog.hintsCombo->currentData().toString(), "left");
  EXPECT_EQ(dialog.hintsCombo->itemText(0), "Under Settings Panel");
  EXPECT_FALSE(dialog.chkLockTopPanel->isChecked());
  // The dialog is not shown in this test, so isVisible would be false for every child; isHidden
  // tells whether this one was hidden explicitly.
  EXPECT_TRUE(dialog.widgetRecent->isHidden());
  EXPECT_TRUE(dialog.chkUseGPU->isChecked());
  EXPECT_TRUE(dialog.btnOk->isDefault());
  // The title bar sits over the top of the outer layout.
  EXPECT_EQ(dialog.verticalLayout->contentsMargins().top(), Tavro::GUI::FileOptionsDialog::kTitleBarHeight);
  EXPECT_EQ(dialog.verticalLayout_2->contentsMargins(), QMargins(9, 9, 9, 4));
}

TEST(OptionsUI, UnknownHintsPlaceSelectsNothing) {
  Fixture f;
  // Differs from the valid "right" only in its capital, which shows that the lookup is
  // case-sensitive and does not fall back to a default entry.
  f.services.set("showHints", "Right");
  OptionsUI dialog(nullptr, f.host(true));
  EXPECT_EQ(dialog.hintsCombo->currentIndex(), -1);
  dialog.btnOk->click();
  // OK writes even without a selection: the stored "Right" is gone and the key reads back as an
  // empty string.
  EXPECT_EQ(f.services.value("showHints").toString(), "");
}

// The store starts empty, so the values checked after OK are the dialog's defaults, apart from the
// language, which comes from the host.
TEST(OptionsUI, OkWritesEveryKey) {
  Fixture f;
  OptionsUI dialog(nullptr, f.host(true));
  dialog.btnOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The language is handed to the host exactly once, even though it is already the current one.
  EXPECT_EQ(f.switched, QStringList{"de"});
  // Validity is checked apart from the values because a missing key also converts to false, so the
  // InitZoom check below would pass with nothing written.
  for (const char* key : {"Style", "UIScale", "InitZoom", "Brisel/Option/PreviewSize", "showHints", "Topbar/LockPanel",
                          "Brisel/Option/UseGPU"})
    EXPECT_TRUE(f.services.value(key).isValid()) << key;
  EXPECT_EQ(f.services.value("InitZoom").toBool(), false);
  EXPECT_EQ(f.services.value("Brisel/Option/PreviewSize").toInt(), 600);
  EXPECT_EQ(f.services.value("showHints").toString(), "right");
  EXPECT_EQ(f.services.value("Topbar/LockPanel").toBool(), true);
  EXPECT_EQ(f.services.value("Brisel/Option/UseGPU").toBool(), true);
  EXPECT_EQ(f.restarts, 0);
}

TEST(OptionsUI, CancelWritesNothing) {
  Fixture f;
  OptionsUI dialog(nullptr, f.host(true));
  // Gives Cancel a change to discard; the empty store afterwards also shows that opening the
  // dialog writes nothing.
  dialog.previewSize->setIntValue(900);
  dialog.btnCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(f.services.store.allKeys().isEmpty());
  EXPECT_TRUE(f.switched.isEmpty());
}

// Without a GPU the box is unchecked even though UseGPU is stored as true. InitOK decides whether
// it can be ticked: true disables it, false leaves it enabled.
TEST(OptionsUI, UnavailableGpu) {
  struct Case {
    bool initOk;
    bool enabled;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    Fixture f;
    f.services.set("InitOK", c.initOk);
    f.services.set("Brisel/Option/UseGPU", true);
    OptionsUI dialog(nullptr, f.host(false));
    EXPECT_FALSE(dialog.chkUseGPU->isChecked()) << c.initOk;
    EXPECT_EQ(dialog.chkUseGPU->isEnabled(), c.enabled) << c.initOk;
  }
}

// OK with the box ticked sets InitOK to true before the single restart, then leaves both InitOK
// and UseGPU at the outcome: false after a failed restart, true after a good one.
TEST(OptionsUI, OkWithUnavailableGpuTriesAgain) {
  for (const bool compiles : {false, true}) {
    Fixture f;
    f.restartedOk = compiles;
    OptionsUI dialog(nullptr, f.host(false));
    dialog.chkUseGPU->setChecked(true);
    Tavro::Test::LogCapture log;
    dialog.btnOk->click();
    EXPECT_EQ(f.restarts, 1);
    EXPECT_TRUE(f.initOkDuringRestart);
    EXPECT_EQ(f.services.value("InitOK").toBool(), compiles);
    EXPECT_EQ(f.services.value("Brisel/Option/UseGPU").toBool(), compiles);
    EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Force InitOK; try to reinitialize GPU"));
  }
}

TEST(OptionsUI, DefaultResetsAllButLanguageAndHints) {
  for (const bool gpu : {false, true}) {
    Fixture f;
    f.services.set("showHints", "hide");
    OptionsUI dialog(nullptr, f.host(gpu));
    // Each control is first moved off its default, so that a reset which skipped one would show.
    dialog.btnZoom100->setChecked(true);
    dialog.previewSize->setIntValue(800);
    dialog.chkLockTopPanel->setChecked(false);
    dialog.chkUseGPU->setChecked(!gpu);
    dialog.scaleCombo->setCurrentIndex(dialog.scaleCombo->count() - 1);
    // Moves from "de" at index 1 to English at index 0; the reset must keep this choice and not
    // return to the host's language.
    dialog.langCombo->setCurrentIndex(0);
    dialog.btnReset->click();
    EXPECT_TRUE(dialog.btnZoomFit->isChecked());
    EXPECT_EQ(dialog.previewSize->value(), 600);
    EXPECT_TRUE(dialog.chkLockTopPanel->isChecked());
    // The GPU default follows availability: ticked when the host reports a GPU, unticked
    // otherwise.
    EXPECT_EQ(dialog.chkUseGPU->isChecked(), gpu);
    EXPECT_EQ(dialog.scaleCombo->currentIndex(), 0);
    // findData gives -1 when this style is not in the list, and the check is then skipped.
    const int modern = dialog.styleCombo->findData(QStringLiteral("ModernGray"));
    if (modern >= 0) {
      EXPECT_EQ(dialog.styleCombo->currentIndex(), modern);
    }
    EXPECT_EQ(dialog.langCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.hintsCombo->currentData().toString(), "hide");
    // Nothing is written until OK.
    EXPECT_FALSE(f.services.value("Brisel/Option/PreviewSize").isValid());
  }
}

TEST(OptionsUI, Screenshot) {
  // The style needs the application object.
  Tavro::Test::EnsureApplication();
  WidgetTest::ProductStyle style(1.0);
  Fixture f;
  OptionsUI dialog(nullptr, f.host(false));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Tavro::Test::savePicture(dialog.grab().toImage(), PanelTest::screenshotPath("OptionsUI-dialog.png")));
}

// The dialog opens over the middle of the window that asked for it, at
// every interface scale the dialog itself offers: at a large scale it grows
// past its design size as it is polished and laid out.
class OptionsPlacement : public ::testing::TestWithParam<double> {
protected:
  void SetUp() override { Tavro::Test::EnsureApplication(); }
  // Scale, palette and style belong to the whole application and would carry over into later
  // tests. The application takes ownership of the style passed to setStyle, so it is not deleted
  // here.
  void TearDown() override {
    Tavro::Style::setApplicationScale(0.0);
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
  }
};

TEST_P(OptionsPlacement, OpensCentredOverItsWindow) {
  // The screen caps a scale as it caps the one chosen in the dialog: the
  // tests' 1280x1024 displays take up to 150 %.
  const double scale = std::min(GetParam(), Tavro::Style::screenScaleLimit());
  Fixture f;
  QWidget owner;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size(1100, 760);
  owner.setGeometry(QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size));
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 60000));
  // As the options dialog applies a scale chosen in it.
  Tavro::Style::installStyleScaled(Tavro::Style::createStyle(QStringLiteral("ModernGray")), scale);
  // Stops here if the scale did not take effect, since the placement would otherwise be measured
  // at another one.
  ASSERT_DOUBLE_EQ(Tavro::Style::uiScale(), scale);
  QCoreApplication::processEvents();

  OptionsUI dialog(&owner, f.host(true));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  // Exposure can come before the last layout and move events, so the loop handles events for at
  // least 100 ms before anything is measured.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(10);
  }
  // Named after the capped scale: where the limit is 1.5, the 1.75 run writes to the same
  // "placed-150" picture as the 1.5 run.
  const QString shot = QStringLiteral("OptionsUI-placed-%1.png").arg(int(scale * 100));
  Tavro::Test::savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                           PanelTest::screenshotPath(shot.toLatin1().constData()));
  const QPoint off = dialog.geometry().center() - owner.geometry().center();
  const std::string placed = QStringLiteral("dialog at %1,%2 size %3x%4")
                                 .arg(dialog.x())
                                 .arg(dialog.y())
                                 .arg(dialog.width())
                                 .arg(dialog.height())
                                 .toStdString();
  // QRect::center rounds to whole pixels, so an odd and an even extent can differ by one even when
  // the dialog is centred.
  EXPECT_LE(std::abs(off.x()), 1) << placed;
  EXPECT_LE(std::abs(off.y()), 1) << placed;
}

INSTANTIATE_TEST_SUITE_P(Scales, OptionsPlacement, ::testing::Values(1.0, 1.25, 1.5, 1.75));

}  // namespace
