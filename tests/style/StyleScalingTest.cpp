// Interface scaling: the screen limit, stored design values of widgets and
// layouts, the application font, the scale list and the stored setting.
#include "style/StyleScaling.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

TEST(StyleScaling, ScreenLimitFollowsTheScreenSize) {
  const struct {
    QSize screen;
    double limit;
  } rows[] = {
      {{1920, 1080}, 2.0}, {{3840, 2160}, 3.0}, {{1366, 768}, 1.5},  {{1024, 768}, 1.25}, {{800, 600}, 1.0},
      {{2304, 1296}, 2.5}, {{2560, 1440}, 3.0}, {{1600, 900}, 1.75}, {{0, 0}, 1.0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(screenScaleLimit(row.screen), row.limit) << row.screen.width() << "x" << row.screen.height();
  EXPECT_EQ(autoScale(), 1.0);
}

TEST(StyleScaling, RequestedScalesResolveToAutomaticAndAreCapped) {
  const double limit = screenScaleLimit();
  EXPECT_EQ(resolveScale(0.0), 1.0);
  EXPECT_EQ(resolveScale(-2.0), 1.0);
  EXPECT_EQ(resolveScale(std::numeric_limits<double>::quiet_NaN()), 1.0);
  EXPECT_EQ(resolveScale(100.0), limit);
}

TEST(StyleScaling, StoredScaleThatIsNotAFiniteNonNegativeNumberReadsAsAutomatic) {
  StyleTest::FakeHost host;
  EXPECT_EQ(storedScale(), 0.0);
  const struct {
    QVariant stored;
    double read;
  } rows[] = {
      {1.5, 1.5},
      {0.0, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {std::numeric_limits<double>::infinity(), 0.0},
      {-1.25, 0.0},
      {QStringLiteral("nan"), 0.0},
  };
  for (const auto& row : rows) {
    host.settings[QStringLiteral("UIScale")] = row.stored;
    EXPECT_EQ(storedScale(), row.read) << row.stored.toString().toStdString();
  }
}

TEST(StyleScaling, WidgetsScaleFromTheirStoredDesignSizes) {
  QWidget w;
  w.setMinimumSize(100, 20);
  w.setMaximumSize(16777215, 100);
  const struct {
    double scale;
    QSize min, max;
  } steps[] = {
      {1.5, {150, 30}, {16777215, 150}},
      {1.25, {125, 25}, {16777215, 125}},
      {1.0, {100, 20}, {16777215, 100}},
  };
  for (const auto& step : steps) {
    scaleWidget(&w, false, step.scale);
    EXPECT_EQ(w.minimumSize(), step.min) << step.scale;
    EXPECT_EQ(w.maximumSize(), step.max) << step.scale;
  }
  EXPECT_EQ(w.property("MinSizeScaled").toSize(), QSize(100, 20));

  QWidget untouched;
  scaleWidget(&untouched, false, 1.5);
  EXPECT_FALSE(untouched.property("MinSizeScaled").isValid());
  EXPECT_FALSE(untouched.property("MaxSizeScaled").isValid());
  EXPECT_EQ(untouched.maximumSize(), QSize(16777215, 16777215));
}

TEST(StyleScaling, ConstraintsAndIgnoreScaleKeepSizesButLayoutsAndChildrenStillScale) {
  QWidget fixed;
  fixed.setMinimumSize(10, 10);
  auto* layout = new QHBoxLayout(&fixed);
  layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  layout->setContentsMargins(4, 4, 4, 4);
  scaleWidget(&fixed, false, 2.0);
  EXPECT_FALSE(fixed.property("MinSizeScaled").isValid());
  EXPECT_EQ(layout->contentsMargins(), QMargins(8, 8, 8, 8));

  QWidget parent;
  parent.setMinimumSize(10, 10);
  setIgnoreScale(&parent, true, false);
  auto* child = new QWidget(&parent);
  child->setMinimumSize(10, 10);
  scaleWidget(&parent, true, 2.0);
  EXPECT_EQ(parent.minimumSize(), QSize(10, 10));
  EXPECT_EQ(child->minimumSize(), QSize(20, 20));
  setIgnoreScale(&parent, false, false);
  EXPECT_FALSE(parent.property("IgnoreScale").isValid());
}

TEST(StyleScaling, LayoutSpacingsMarginsAndGridMinimums) {
  QWidget w;
  auto* box = new QVBoxLayout(&w);
  box->setSpacing(0);
  box->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  box->addLayout(grid);
  grid->setVerticalSpacing(4);
  grid->setHorizontalSpacing(3);
  for (int r = 0; r < 3; ++r) grid->addWidget(new QWidget, r, 0);
  grid->setRowMinimumHeight(1, 10);
  scaleLayout(box, 2.0);
  EXPECT_FALSE(box->property("SpacingScaled").isValid());  // spacing 0 is left alone
  EXPECT_FALSE(box->property("MarginsScaled").isValid());
  EXPECT_EQ(grid->property("VSpacingScaled").toInt(), 4);
  EXPECT_EQ(grid->verticalSpacing(), 8);
  EXPECT_EQ(grid->horizontalSpacing(), 6);
  EXPECT_EQ(grid->property("MinRowScaled").toString(), QStringLiteral("0,10,0"));
  EXPECT_EQ(grid->rowMinimumHeight(1), 20);

  grid->addWidget(new QWidget, 3, 0);  // four rows now: the stored list no longer fits
  scaleLayout(box, 1.0);
  EXPECT_EQ(grid->rowMinimumHeight(1), 20);

  QFormLayout form;
  form.setVerticalSpacing(4);
  scaleLayout(&form, 1.5);
  EXPECT_EQ(form.verticalSpacing(), 6);
  EXPECT_EQ(form.property("VSpacingScaled").toInt(), 4);

  QHBoxLayout ignored;
  ignored.setSpacing(5);
  setIgnoreScale(&ignored, true, false);
  scaleLayout(&ignored, 2.0);
  EXPECT_EQ(ignored.spacing(), 5);
}

TEST(StyleScaling, ApplicationFontFollowsTheScale) {
  for (auto [scale, pixels] : {std::pair{1.5, 18}, {1.25, 15}, {1.0, 12}}) {
    auto* style = new TavroStyle;
    style->setScale(scale);
    AppStyle scope(style);
    EXPECT_EQ(QApplication::font().pixelSize(), pixels) << scale;
    EXPECT_EQ(qApp->property("FontSizeScaled").toInt(), 12);
  }
}

QStringList items(const QComboBox& combo) {
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
  return texts;
}

TEST(StyleScaling, ScaleListOffersWhatTheScreenAllowsAndSelectsTheStoredScale) {
  StyleTest::FakeHost host;
  QComboBox combo;
  fillScaleCombo(&combo, screenScaleLimit(QSize(1920, 1080)));
  EXPECT_EQ(items(combo), (QStringList{"Auto", "", "100%", "125%", "150%", "175%", "200%"}));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.itemData(0).toDouble(), 0.0);
  fillScaleCombo(&combo, screenScaleLimit(QSize(1366, 768)));
  EXPECT_EQ(items(combo), (QStringList{"Auto", "", "100%", "125%", "150%"}));
  fillScaleCombo(&combo, 3.0);
  EXPECT_EQ(items(combo), (QStringList{"Auto", "", "100%", "125%", "150%", "175%", "200%", "250%", "300%"}));
  host.settings[QStringLiteral("UIScale")] = 1.25;
  fillScaleCombo(&combo, 3.0);
  EXPECT_EQ(combo.currentText(), QStringLiteral("125%"));
  host.settings[QStringLiteral("UIScale")] = 1.1;
  fillScaleCombo(&combo, 3.0);
  EXPECT_EQ(combo.currentIndex(), 0);
  fillScaleCombo(nullptr, 3.0);
}

TEST(StyleScaling, MakeLineGivesAPlainFixedLine) {
  QFrame line;
  line.setFrameShape(QFrame::HLine);
  line.setFrameShadow(QFrame::Sunken);
  makeLine(&line, true);
  EXPECT_EQ(line.frameShadow(), QFrame::Plain);
  EXPECT_EQ(line.frameShape(), QFrame::HLine);
  EXPECT_EQ(line.minimumHeight(), 1);
  EXPECT_EQ(line.maximumHeight(), 1);
  EXPECT_TRUE(line.property("IgnoreScale").toBool());
}

TEST(StyleScaling, InPlaceScaleChangeRescalesWindowsAndTellsTheHost) {
  StyleTest::FakeHost host;
  auto* style = new TavroStyle;
  AppStyle scope(style);
  QWidget window;
  window.setMinimumSize(40, 20);
  window.show();
  setApplicationScale(1.0);
  EXPECT_EQ(style->scale(), 1.0);
  EXPECT_EQ(host.calls, QStringList{"setStyleScale 1"});
  setApplicationScale(100.0);  // capped at the screen's limit
  EXPECT_EQ(style->scale(), screenScaleLimit());
  EXPECT_EQ(window.minimumSize(), QSize(int(40 * style->scale()), int(20 * style->scale())));
}

}  // namespace
