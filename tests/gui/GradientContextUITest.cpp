#include "gui/GradientContextUI.h"

#include "ColorTestSupport.h"
#include "WidgetTestSupport.h"
#include "gui/ColorPalette.h"
#include "gui/ColorSpaceSliders.h"
#include "gui/ColorWidget.h"
#include "gui/RecentColors.h"
#include "gui/TavroSpinBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using ColorTest::rgb;
using Tavro::DataStorage::ColorExchange;
using Tavro::GUI::GradientContextUI;

class GradientContextUITest : public ::testing::Test {
protected:
  void openFor(float position, bool end, bool colorFlag = true, bool opacityFlag = true) {
    panel.position = position;
    panel.endStop = end;
    panel.colorFlag = colorFlag;
    panel.opacityFlag = opacityFlag;
    panel.opacity = 40;
    panel.color = rgb(0.2f, 0.4f, 0.6f);
    panel.updateControls();
  }
  ColorTest::TempServices services;
  GradientContextUI panel;
};

TEST_F(GradientContextUITest, EndStopsDisableTheirControls) {
  openFor(0, true);
  EXPECT_FALSE(panel.colorCheck()->isEnabled());
  EXPECT_FALSE(panel.opacityCheck()->isEnabled());
  EXPECT_FALSE(panel.positionLabel()->isEnabled());
  EXPECT_FALSE(panel.positionSpin()->isEnabled());
  EXPECT_EQ(panel.positionSpin()->value(), 0);
  EXPECT_EQ(panel.positionSpin()->maximum(), 100);

  openFor(0.5f, false);
  EXPECT_TRUE(panel.colorCheck()->isEnabled());
  EXPECT_TRUE(panel.positionSpin()->isEnabled());
  EXPECT_TRUE(panel.positionLabel()->isEnabled());
  EXPECT_EQ(panel.positionSpin()->value(), 50);
  EXPECT_EQ(panel.positionSpin()->minimum(), 1);
  EXPECT_EQ(panel.positionSpin()->maximum(), 99);
  EXPECT_EQ(panel.opacitySpin()->value(), 40);
  EXPECT_TRUE(ColorTest::same(panel.well()->color(), rgb(0.2f, 0.4f, 0.6f)));
}

TEST_F(GradientContextUITest, FillingEmitsNothing) {
  QSignalSpy spy(&panel, &GradientContextUI::ParamsChanged);
  openFor(0.5f, false);
  openFor(0.25f, false, false, false);
  openFor(1, true);
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(GradientContextUITest, FlagsEnableTheirControls) {
  openFor(0.5f, false);
  QSignalSpy spy(&panel, &GradientContextUI::ParamsChanged);
  panel.colorCheck()->setChecked(false);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(panel.colorFlag);
  EXPECT_FALSE(panel.well()->isEnabled());
  EXPECT_FALSE(panel.palette()->isEnabled());
  EXPECT_FALSE(panel.sliders()->isEnabled());
  EXPECT_TRUE(panel.opacitySpin()->isEnabled());
  panel.opacityCheck()->setChecked(false);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_FALSE(panel.opacitySpin()->isEnabled());
}

TEST_F(GradientContextUITest, PaletteSelectionPreviewsAndFinishCommits) {
  openFor(0.5f, false);
  QSignalSpy spy(&panel, &GradientContextUI::ParamsChanged);
  emit panel.palette()->colorSelected(rgb(1, 0, 0));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_TRUE(ColorTest::same(panel.well()->color(), rgb(1, 0, 0)));
  EXPECT_TRUE(ColorTest::same(panel.sliders()->currentColor(), rgb(1, 0, 0)));
  EXPECT_EQ(panel.recent()->usedCount(), 0);
  emit panel.palette()->colorFinished(rgb(0, 1, 0));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(panel.recent()->usedCount(), 1);
  EXPECT_TRUE(ColorTest::same(panel.color, rgb(0, 1, 0)));
}

TEST_F(GradientContextUITest, StoredColoursAreRgb) {
  ColorExchange lab(4);
  lab.components[0] = 0.5f;
  lab.components[1] = 0.5f;
  lab.components[2] = 0.5f;
  panel.OnColorFinished(lab);
  EXPECT_EQ(panel.color.model, 2);
}

TEST_F(GradientContextUITest, TypedPositionIsTakenOnlyForMiddleStops) {
  openFor(0.5f, false);
  panel.positionSpin()->spinBox()->setValue(37);  // as typed
  EXPECT_FLOAT_EQ(panel.position, 0.37f);
  openFor(1, true);
  panel.positionSpin()->spinBox()->setValue(37);  // as typed
  EXPECT_EQ(panel.position, 1.0f);
}

TEST_F(GradientContextUITest, PopupHeightByModelAndScale) {
  struct Case {
    int model;
    double scale;
    int height;
  };
  const Case cases[] = {{3, 1.0, 265}, {3, 1.5, 398}, {2, 1.0, 228}, {1, 1.0, 158}, {4, 2.0, 456}};
  for (const Case& c : cases) {
    services.settings(QString()).setValue(QStringLiteral("colorSpaceForPopup"), c.model);
    WidgetTest::ProductStyle style(c.scale);
    QWidget popup;
    auto* l = new QVBoxLayout(&popup);
    auto* p = new GradientContextUI(&popup);
    l->addWidget(p);
    popup.show();
    EXPECT_EQ(popup.minimumHeight(), c.height) << c.model << " at " << c.scale;
    EXPECT_EQ(popup.maximumHeight(), c.height) << c.model << " at " << c.scale;
    popup.hide();
  }
}

TEST_F(GradientContextUITest, ShowLoadsAndHideSavesTheRecentColours) {
  {
    QWidget popup;
    auto* l = new QVBoxLayout(&popup);
    auto* p = new GradientContextUI(&popup);
    l->addWidget(p);
    popup.show();
    p->OnColorFinished(rgb(0, 0, 1));
    popup.hide();
  }
  EXPECT_EQ(services.ini().value("Gradient/RecentColors/Count").toInt(), 1);
  QWidget popup;
  auto* l = new QVBoxLayout(&popup);
  auto* other = new GradientContextUI(&popup);
  l->addWidget(other);
  popup.show();
  EXPECT_EQ(other->recent()->usedCount(), 1);
  EXPECT_TRUE(ColorTest::same(other->recent()->swatch(0)->color(), rgb(0, 0, 1)));
  other->OnColorFinished(rgb(1, 0, 0));
  popup.hide();
  EXPECT_EQ(services.ini().value("Gradient/RecentColors/Count").toInt(), 2);
}

}  // namespace
