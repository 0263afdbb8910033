// The tool context popup (rows per tool, Escape and Return, reset, what it
// reports, edge placement) and the vignette controls reader.
#include "PanelTestSupport.h"
#include "retouch/tools/BriselPopups.h"
#include "retouch/tools/BriselToolTable.h"
#include "retouch/panel/VignetteControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace Tavro::Document::Filters;
using PanelTest::BuiltPanel;

struct PopupFixture {
  PopupFixture() {
    buildToolTable(table, panel.owner.toolControls(), tools, &actions);
    window.resize(400, 300);
  }
  void check(int id) { table.at(id).action->setChecked(true); }
  QStringList rowNames() const {
    QStringList names;
    for (QWidget* c : popups.clones()) names << (c ? c->objectName() : QStringLiteral("-"));
    return names;
  }
  BuiltPanel panel;
  QObject actions;
  ToolTableTools tools;
  ToolTable table;
  QWidget window;
  BriselPopups popups;
};

TEST(BriselPopups, RowsPerTool) {
  struct Case {
    int tool;
    QStringList rows;
  };
  const Case cases[] = {
      {2, {"toolsPenSize", "toolsPenHard", "toolsPenPress"}},
      {3, {"toolsPenSize", "toolsPenHard", "toolsPenPress"}},
      {4, {"toolsPenSize", "toolsPenHard", "toolsPenPress"}},
      {6, {"toolsPenSize", "toolsEdgeSmooth", "toolsTolerance", "toolsPenOpacity"}},
      {7, {"toolsPatchSize"}},
      {8, {"toolsPatchSize"}},
      {10, {"toolsPenSize", "toolsUselast", "toolsFlipH", "toolsFlipV", "toolsPenScale"}},
      {11, {"toolsPenSize", "toolsPenHard", "toolsBlurRadius"}},
      {12, {"toolsFromCombo", "toolsPenSize", "toolsPenHard", "toolsPenOpacity"}},
  };
  PopupFixture f;
  Tavro::Test::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    f.table.at(1).action->setChecked(false);
    for (auto& [id, e] : f.table) e.action->setChecked(id == c.tool);
    QWidget* popup = f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(f.rowNames(), c.rows);
    EXPECT_EQ(popup->parentWidget(), &f.window);
    EXPECT_TRUE(popup->windowFlags() & Qt::Popup);
    EXPECT_EQ(popup->minimumWidth(), BriselPopups::kMinimumWidth);
    auto* reset = popup->findChild<QPushButton*>("toolsDefaults");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), f.panel.ui.toolsDefaults->text());
    // A second make answers the living popup.
    EXPECT_EQ(f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults), popup);
    f.popups.accept(true);
    EXPECT_EQ(f.popups.popup(), nullptr);
    EXPECT_TRUE(f.popups.clones().isEmpty());
  }
  EXPECT_EQ(PanelTest::connectWarnings(log), 0);
  QStringList exits;
  for (const auto& l : log.lines()) exits << QString::fromStdString(l.text);
  EXPECT_TRUE(exits.contains("Brisel::MakeContextUI() exit 1\n"));
  EXPECT_TRUE(exits.contains("Brisel::AcceptContextUI() exit\n"));
}

TEST(BriselPopups, NoPopupWithoutWindowOrOptions) {
  PopupFixture f;
  Tavro::Test::LogCapture log;
  EXPECT_EQ(f.popups.make(f.table, nullptr, f.panel.ui.toolsDefaults), nullptr);
  // Preview Box, Hand and Zoom have no options.
  for (int id : {1, 18, 19}) {
    for (auto& [k, e] : f.table) e.action->setChecked(k == id);
    EXPECT_EQ(f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults), nullptr) << id;
  }
  const QStringList expected = {"Brisel::MakeContextUI() enter\n", "Brisel::MakeContextUI() exit 0\n",
                                "Brisel::MakeContextUI() enter\n", "Brisel::MakeContextUI() exit 2\n",
                                "Brisel::MakeContextUI() enter\n", "Brisel::MakeContextUI() exit 2\n",
                                "Brisel::MakeContextUI() enter\n", "Brisel::MakeContextUI() exit 2\n"};
  EXPECT_EQ(log.texts(QtWarningMsg, "default"), expected);
  EXPECT_FALSE(f.popups.accept(false));
}

TEST(BriselPopups, EscapeRestoresReturnKeeps) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    PopupFixture f;
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window, 60000));
    for (auto& [k, e] : f.table) e.action->setChecked(k == kToolVexlar);
    for (const OptionBinding& b : f.table.at(kToolVexlar).options) applyBindingRange(b);
    f.panel.ui.toolsPenSize->setValue(120);
    f.panel.ui.toolsFlipH->setChecked(false);
    QWidget* popup = f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults);
    ASSERT_NE(popup, nullptr);
    f.popups.exec(f.window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup, 60000));
    // Moving the copy's slider drives the panel row; the check box follows the copy.
    auto* size = popup->findChild<PowerParam*>("toolsPenSize");
    ASSERT_NE(size, nullptr);
    QSignalSpy reported(&f.popups, &BriselPopups::optionChanged);
    QSignalSpy answered(&f.popups, &BriselPopups::answered);
    size->slider()->setValue(size->valueToSlider(250));
    EXPECT_EQ(f.panel.ui.toolsPenSize->value(), 250);
    // The copy's settled value is reported as the panel row's.
    EXPECT_EQ(reported.count(), 0);
    size->ParamBoxEndEditing();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).value<QWidget*>(), f.panel.ui.toolsPenSize);
    popup->findChild<QCheckBox*>("toolsFlipH")->click();
    EXPECT_TRUE(f.panel.ui.toolsFlipH->isChecked());
    QTest::keyClick(popup, keep ? Qt::Key_Return : Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(answered.at(0).at(0).toBool(), keep);
    EXPECT_EQ(f.popups.accept(keep), !keep);
    EXPECT_EQ(f.panel.ui.toolsPenSize->value(), keep ? 250 : 120);
    EXPECT_EQ(f.panel.ui.toolsFlipH->isChecked(), keep);
    EXPECT_EQ(f.popups.popup(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.window.findChildren<QWidget*>().isEmpty());
  }
}

TEST(BriselPopups, ResetCopiesFollowDefaultsSilently) {
  PopupFixture f;
  for (auto& [k, e] : f.table) e.action->setChecked(k == kToolHistoryBrush);
  ToolEntry& brush = f.table.at(kToolHistoryBrush);
  for (const OptionBinding& b : brush.options) applyBindingRange(b);
  f.panel.ui.toolsPenSize->setValue(900);
  f.panel.ui.toolsFromCombo->setCurrentIndex(1);
  QWidget* popup = f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults);
  ASSERT_NE(popup, nullptr);
  auto* size = popup->findChild<PowerParam*>("toolsPenSize");
  auto* from = popup->findChild<QComboBox*>("toolsFromCombo");
  EXPECT_EQ(size->value(), 900);
  EXPECT_EQ(from->currentIndex(), 1);
  QSignalSpy sizeChanged(size, &PowerParam::valueChanged);
  QSignalSpy fromChanged(from, qOverload<int>(&QComboBox::currentIndexChanged));
  QSignalSpy reset(&f.popups, &BriselPopups::resetPressed);
  popup->findChild<QPushButton*>("toolsDefaults")->click();
  EXPECT_EQ(reset.count(), 1);
  // What the filter's reset does: the tool's defaults, then the copies.
  EXPECT_TRUE(restoreToolDefaults(brush));
  f.popups.resetCopies();
  EXPECT_EQ(size->value(), 200);
  EXPECT_EQ(from->currentIndex(), 0);
  EXPECT_EQ(sizeChanged.count(), 0);
  EXPECT_EQ(fromChanged.count(), 0);
  EXPECT_FALSE(size->signalsBlocked());
  f.popups.accept(true);
}

TEST(BriselPopups, Placement) {
  const QRect area(0, 0, 1280, 1000);  // right 1279, bottom 999
  const QSize size(230, 120);
  struct Case {
    QPoint cursor, expected;
  };
  const Case cases[] = {
      {{100, 100}, {98, 98}},
      {{1270, 100}, {1279 - 230 - 1, 98}},
      {{100, 990}, {98, 999 - 120 - 1}},
      {{1279, 999}, {1048, 878}},
      // The left and top edges move nothing.
      {{0, 0}, {-2, -2}},
      // Exactly fitting: p.x + w + 1 == right is kept.
      {{1050, 100}, {1048, 98}},
      {{1051, 100}, {1048, 98}},
  };
  for (const Case& c : cases) EXPECT_EQ(BriselPopups::placement(c.cursor, size, area), c.expected) << c.cursor.x();
}

TEST(BriselPopups, PopupOffEveryScreenUsesThePrimary) {
  PopupFixture f;
  for (auto& [k, e] : f.table) e.action->setChecked(k == kToolSpotRemover);
  QWidget* popup = f.popups.make(f.table, &f.window, f.panel.ui.toolsDefaults);
  ASSERT_NE(popup, nullptr);
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  f.popups.exec(QPoint(primary.right() + 5000, primary.bottom() + 5000));
  EXPECT_TRUE(primary.contains(popup->geometry().topLeft())) << popup->x() << "," << popup->y();
  EXPECT_LE(popup->x() + popup->width(), primary.right());
  f.popups.accept(true);
}

TEST(vignetteParams, ReadsThePanel) {
  BuiltPanel p;
  VignetteRecord none = BriselPanel().vignette();
  EXPECT_EQ(none.colour, QColor(255, 255, 255));
  EXPECT_EQ(none.midpoint, 50);
  EXPECT_EQ(none.feather, 35);
  struct Case {
    double x, y;
    int shiftX, shiftY;
  };
  // The boxes hold two decimals.
  const Case cases[] = {{0.13, -0.12, 13, -12}, {0.0, 1.0, 0, 100}, {-1.0, 0.5, -100, 50}, {0.01, -0.01, 1, -1}};
  p.ui.effVintColor->setColor(QColor(20, 40, 60));
  p.ui.effVintAmount->setIntValue(40);
  p.ui.effVintMidp->setIntValue(70);
  p.ui.effVintRndss->setIntValue(-30);
  p.ui.effVintFeather->setIntValue(12);
  for (const Case& c : cases) {
    p.ui.vintageShift_X->setValue(c.x);
    p.ui.vintageShift_Y->setValue(c.y);
    const VignetteRecord r = p.owner.vignette();
    EXPECT_EQ(r.shiftX, c.shiftX) << c.x;
    EXPECT_EQ(r.shiftY, c.shiftY) << c.y;
    EXPECT_EQ(r.colour, QColor(20, 40, 60));
    EXPECT_EQ(r.amount, 40);
    EXPECT_EQ(r.midpoint, 70);
    EXPECT_EQ(r.roundness, -30);
    EXPECT_EQ(r.feather, 12);
  }
  // Halves round upwards on both sides of zero.
  EXPECT_EQ(vignetteShift(0.125), 13);
  EXPECT_EQ(vignetteShift(-0.125), -12);
  EXPECT_EQ(vignetteShift(-0.005), 0);
  EXPECT_EQ(vignetteShift(0.994), 99);
}

TEST(vignetteParams, OverlayAndStaleMask) {
  VignetteRecord built;
  built.colour = QColor(200, 100, 50);
  built.amount = 40;
  const QColor overlay = vignetteOverlayColour(built);
  EXPECT_EQ(overlay.rgb(), QColor(200, 100, 50).rgb());
  EXPECT_NEAR(overlay.alphaF(), 0.40, 1.0 / 255);
  VignetteRecord dark = built;
  dark.amount = -25;
  EXPECT_EQ(vignetteOverlayColour(dark).rgb(), QColor(Qt::black).rgb());
  EXPECT_NEAR(vignetteOverlayColour(dark).alphaF(), 0.25, 1.0 / 255);
  // Colour and amount repaint; the shape rebuilds.
  VignetteRecord w = built;
  w.colour = Qt::green;
  w.amount = 90;
  EXPECT_FALSE(vignetteMaskStale(w, built));
  for (int field = 0; field < 5; ++field) {
    VignetteRecord s = built;
    int* values[] = {&s.feather, &s.midpoint, &s.roundness, &s.shiftX, &s.shiftY};
    *values[field] += 1;
    EXPECT_TRUE(vignetteMaskStale(s, built)) << field;
  }
}

}  // namespace
