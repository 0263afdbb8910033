#include "gui/ColorSet.h"
#include "gui/ColorWidget.h"
#include "gui/RecentColors.h"

#include "ColorTestSupport.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ColorTest::rgb;
using Tavro::DataStorage::ColorExchange;
using Tavro::GUI::ColorSet;
using Tavro::GUI::RecentColors;

const ColorExchange A = rgb(1, 0, 0), B = rgb(0, 1, 0), C = rgb(0, 0, 1), D = rgb(1, 1, 0), E = rgb(0, 1, 1),
                    F = rgb(1, 0, 1);

// What the strip shows, front first; an empty swatch as an empty slot.
std::vector<QRgb> strip(const RecentColors& r) {
  std::vector<QRgb> v;
  for (int i = 0; i < r.swatchCount(); ++i)
    v.push_back(r.swatch(i)->showsColor() ? r.swatch(i)->color().toQColor().rgba() : 0u);
  return v;
}
QRgb q(const ColorExchange& c) {
  return c.toQColor().rgba();
}

TEST(RecentColors, PushingKeepsNewestFirstWithoutDuplicates) {
  struct Case {
    const char* name;
    std::vector<ColorExchange> pushes;
    std::vector<QRgb> expected;
    int used;
  };
  const Case cases[] = {
      {"A B A", {A, B, A}, {q(A), q(B), 0, 0, 0}, 2},
      {"six into five", {A, B, C, D, E, F}, {q(F), q(E), q(D), q(C), q(B)}, 5},
      {"front again", {A, B, B}, {q(B), q(A), 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    RecentColors r(5, nullptr);
    for (const ColorExchange& p : c.pushes) r.PushColor(p);
    EXPECT_EQ(strip(r), c.expected) << c.name;
    EXPECT_EQ(r.usedCount(), c.used) << c.name;
  }
}

TEST(RecentColors, PushingTheFrontColourChangesNothing) {
  RecentColors r(5, nullptr);
  r.PushColor(A);
  r.PushColor(B);
  QSignalSpy front(r.swatch(0), &Tavro::GUI::ColorWidget::colorChanged);
  QSignalSpy second(r.swatch(1), &Tavro::GUI::ColorWidget::colorChanged);
  r.PushColor(B);
  EXPECT_EQ(front.count() + second.count(), 0);
}

TEST(RecentColors, AnEmptiedSwatchIsReusedFirst) {
  RecentColors r(5, nullptr);
  r.PushColor(C);
  r.PushColor(B);
  r.PushColor(A);  // A, B, C
  r.swatch(1)->resize(15, 15);
  WidgetTest::mouse(r.swatch(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
  WidgetTest::mouse(r.swatch(1), QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(strip(r), (std::vector<QRgb>{q(A), 0, q(C), 0, 0}));
  r.PushColor(D);
  EXPECT_EQ(strip(r), (std::vector<QRgb>{q(D), q(A), q(C), 0, 0}));
  EXPECT_EQ(r.usedCount(), 3);
}

TEST(RecentColors, PressOnAFilledSwatchOffersItsColour) {
  RecentColors r(5, nullptr);
  r.PushColor(B);
  QSignalSpy spy(&r, &RecentColors::ColorSelected);
  WidgetTest::press(r.swatch(0), QPointF(3, 3));
  WidgetTest::press(r.swatch(3), QPointF(3, 3));  // empty
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(ColorTest::same(spy[0][0].value<ColorExchange>(), B));
}

TEST(RecentColors, SavesCountEmptyAndColourKeys) {
  ColorTest::TempServices services;
  RecentColors r(9, nullptr);
  r.PushColor(C);
  r.PushColor(B);
  r.PushColor(A);
  r.swatch(2)->clear();
  Tavro::SettingsGroupRW group = services.settings(QStringLiteral("Owner"));
  r.save(group);
  QSettings& ini = services.ini();
  EXPECT_EQ(ini.value("Owner/Gradient/RecentColors/Count").toInt(), 3);
  EXPECT_EQ(ini.value("Owner/Gradient/RecentColors/Point_0/Empty").toBool(), false);
  EXPECT_TRUE(ini.contains("Owner/Gradient/RecentColors/Point_0/Color/colorSpace"));
  EXPECT_EQ(ini.value("Owner/Gradient/RecentColors/Point_1/Empty").toBool(), false);
  EXPECT_TRUE(ini.contains("Owner/Gradient/RecentColors/Point_1/Color/R"));
  EXPECT_EQ(ini.value("Owner/Gradient/RecentColors/Point_2/Empty").toBool(), true);
  EXPECT_FALSE(ini.contains("Owner/Gradient/RecentColors/Point_2/Color/colorSpace"));
  EXPECT_FALSE(ini.contains("Owner/Gradient/RecentColors/Point_3/Empty"));

  RecentColors back(9, nullptr);
  back.load(group);
  EXPECT_EQ(strip(back), strip(r));
  EXPECT_EQ(back.usedCount(), 3);
}

TEST(RecentColors, LoadCutsALongerHistory) {
  ColorTest::TempServices services;
  RecentColors nine(9, nullptr);
  for (const ColorExchange& c : {A, B, C, D, E, F, rgb(0.5f, 0.5f, 0.5f)}) nine.PushColor(c);
  Tavro::SettingsGroupRW group = services.settings(QString());
  nine.save(group);
  RecentColors five(5, nullptr);
  five.load(group);
  EXPECT_EQ(five.usedCount(), 5);
  std::vector<QRgb> first5 = strip(nine);
  first5.resize(5);
  EXPECT_EQ(strip(five), first5);
  // A stored count of 0 loads nothing.
  group.setValue(QStringLiteral("Gradient/RecentColors/Count"), 0);
  RecentColors none(5, nullptr);
  none.load(group);
  EXPECT_EQ(none.usedCount(), 0);
  EXPECT_EQ(strip(none), (std::vector<QRgb>(5, 0u)));
}

TEST(RecentColors, StripFitsItsSwatches) {
  for (int n : {1, 5, 9}) {
    RecentColors r(n, nullptr);
    r.resize(400, 40);
    r.show();
    QApplication::processEvents();
    const Tavro::GUI::ColorWidget* measure = r.swatch(n > 1 ? 1 : 0);
    EXPECT_EQ(r.strip()->maximumWidth(), (measure->width() + 1) * n + 1) << n;
    EXPECT_EQ(r.strip()->maximumHeight(), measure->height() + 2) << n;
    EXPECT_EQ(measure->width(), 15);
  }
}

class ColorSetTest : public ::testing::Test {
protected:
  ColorTest::TempServices services;
};

TEST_F(ColorSetTest, OneInstanceWhileHeldThenReadBack) {
  {
    std::shared_ptr<ColorSet> a = ColorSet::instance();
    std::shared_ptr<ColorSet> b = ColorSet::instance();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(ColorTest::same(a->foreground(), rgb(0, 0, 0)));
    EXPECT_TRUE(ColorTest::same(a->background(), rgb(1, 1, 1)));
    a->setForegroundColor(rgb(0.2f, 0.4f, 0.6f));
    a->setCustomColor(3, rgb(1, 0, 0));
  }
  QSettings& ini = services.ini();
  EXPECT_EQ(ini.value("Components/SharedColorSet/customColors/4/drawed").toUInt(), 0xffff0000u);
  EXPECT_TRUE(ini.contains("Components/SharedColorSet/customColors/4/name"));
  EXPECT_TRUE(ini.contains("Components/SharedColorSet/customColors/4/colorSpace"));
  EXPECT_EQ(ini.value("Components/SharedColorSet/customColors/1/drawed").toUInt(), 0u);
  EXPECT_FALSE(ini.contains("Components/SharedColorSet/customColors/1/name"));
  std::shared_ptr<ColorSet> again = ColorSet::instance();
  EXPECT_TRUE(ColorTest::same(again->foreground(), rgb(0.2f, 0.4f, 0.6f)));
  EXPECT_EQ(again->custom(3).drawn, 0xffff0000u);
  EXPECT_TRUE(ColorTest::same(again->custom(3).color, rgb(1, 0, 0)));
}

TEST_F(ColorSetTest, CustomColourRules) {
  std::shared_ptr<ColorSet> set = ColorSet::instance();
  QSignalSpy spy(set.get(), &ColorSet::customChanged);
  set->setCustomColor(0, rgb(1, 0, 0, 0));  // empty onto empty
  EXPECT_EQ(spy.count(), 0);
  set->setCustomColor(0, rgb(0, 1, 0));
  EXPECT_EQ(spy.count(), 1);
  set->setCustomColor(0, rgb(0, 1, 0, 1));  // the same colour
  EXPECT_EQ(spy.count(), 1);
  set->setCustomColor(0, rgb(0, 1, 0, 0));  // emptied: colour kept
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(set->custom(0).drawn, 0u);
  EXPECT_TRUE(ColorTest::same(set->custom(0).color, rgb(0, 1, 0)));
  set->setCustomColor(25, rgb(0, 0, 1));
  set->setCustomColor(-1, rgb(0, 0, 1));
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(ColorSetTest, ForegroundIgnoresAlphaOnlyChanges) {
  std::shared_ptr<ColorSet> set = ColorSet::instance();
  QSignalSpy spy(set.get(), &ColorSet::foregroundChanged);
  set->setForegroundColor(rgb(0, 0, 0, 0.5f));
  EXPECT_EQ(spy.count(), 0);
  set->setForegroundColor(rgb(0, 0, 0.5f));
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
