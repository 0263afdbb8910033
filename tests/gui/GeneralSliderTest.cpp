#include "gui/ColorSliderNew.h"
#include "gui/GeneralSlider.h"

#include "WidgetTestSupport.h"

#include <QLinearGradient>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::ColorSliderNew;
using Tavro::GUI::GeneralSlider;
using namespace WidgetTest;

// A 110-pixel horizontal slider with a half handle of 5 (the colour slider's
// at scale 1) over 0 ... 99.
std::unique_ptr<ColorSliderNew> slider110() {
  auto s = std::make_unique<ColorSliderNew>();
  s->setOrientation(Qt::Horizontal);
  s->setRange(0, 99);
  s->resize(110, 20);
  return s;
}

TEST(GeneralSlider, ValueFromPositionTable) {
  auto s = slider110();
  ASSERT_EQ(s->halfHandleLength(), 5);
  const struct {
    double x;
    bool inverted;
    int expected;
  } rows[] = {{5, false, 0},  {55, false, 50},   {104, false, 98}, {105, false, 99},
              {104, true, 0}, {54.5, false, 50}, {0, false, -5},   {4, true, 99}};
  for (const auto& r : rows) {
    s->setInvertedAppearance(r.inverted);
    EXPECT_EQ(s->valueFromPosition(QPointF(r.x, 10)), r.expected) << r.x << " inverted " << r.inverted;
  }
}

TEST(GeneralSlider, VerticalGrowsUpward) {
  ColorSliderNew s;
  s.setOrientation(Qt::Vertical);
  s.setRange(0, 99);
  s.resize(20, 110);
  EXPECT_EQ(s.valueFromPosition(QPointF(10, 104)), 0);
  EXPECT_EQ(s.valueFromPosition(QPointF(10, 4)), 99);
  s.setInvertedAppearance(true);
  EXPECT_EQ(s.valueFromPosition(QPointF(10, 5)), 0);
}

TEST(GeneralSlider, ShortSliderReportsItsMinimum) {
  ColorSliderNew s;
  s.setOrientation(Qt::Horizontal);
  s.setRange(-3, 40);
  s.resize(10, 20);  // not longer than twice the half handle
  EXPECT_EQ(s.valueFromPosition(QPointF(7, 5)), -3);
  s.resize(4, 20);
  EXPECT_EQ(s.valueFromPosition(QPointF(2, 5)), -3);
}

TEST(GeneralSlider, DragWithTrackingOffFinalizesOnceAtRelease) {
  auto s = slider110();
  QSignalSpy changed(s.get(), &QSlider::valueChanged);
  QSignalSpy finalized(s.get(), &GeneralSlider::finalizedValue);
  press(s.get(), QPointF(15, 10));  // value 10: a jump, no page step
  EXPECT_EQ(s->value(), 10);
  for (int x = 20; x <= 65; x += 5) drag(s.get(), QPointF(x, 10));
  EXPECT_EQ(finalized.count(), 0);
  release(s.get(), QPointF(65, 10));
  EXPECT_EQ(s->value(), 59);  // (65 - 5) * 99 / 100 = 59.4
  ASSERT_EQ(finalized.count(), 1);
  EXPECT_EQ(finalized.at(0).at(0).toInt(), 59);
  EXPECT_EQ(changed.count(), 11);  // the press and ten moves, each a new value
  EXPECT_TRUE(s->isHovered());
}

TEST(GeneralSlider, TrackingOnFinalizesEveryStep) {
  auto s = slider110();
  s->setTracking(true);
  QSignalSpy finalized(s.get(), &GeneralSlider::finalizedValue);
  press(s.get(), QPointF(15, 10));
  drag(s.get(), QPointF(25, 10));
  drag(s.get(), QPointF(35, 10));
  EXPECT_EQ(finalized.count(), 2);
  release(s.get(), QPointF(35, 10));
  EXPECT_EQ(finalized.count(), 3);
}

TEST(GeneralSlider, OtherButtonsDoNothing) {
  auto s = slider110();
  QSignalSpy changed(s.get(), &QSlider::valueChanged);
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    mouse(s.get(), QEvent::MouseButtonPress, QPointF(55, 10), b, b);
    mouse(s.get(), QEvent::MouseButtonRelease, QPointF(55, 10), b, Qt::NoButton);
  }
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(s->isPressed());
}

TEST(GeneralSlider, LostReleaseIsRepairedByTheNextMove) {
  auto s = slider110();
  QSignalSpy finalized(s.get(), &GeneralSlider::finalizedValue);
  press(s.get(), QPointF(15, 10));
  hover(s.get(), QPointF(55, 10));  // the button went up elsewhere
  EXPECT_FALSE(s->isPressed());
  ASSERT_EQ(finalized.count(), 1);
  EXPECT_EQ(finalized.at(0).at(0).toInt(), 50);
}

TEST(GeneralSlider, ProgrammaticValueFinalizesAtOnce) {
  auto s = slider110();
  s->setValue(20);
  QSignalSpy changed(s.get(), &QSlider::valueChanged);
  QSignalSpy finalized(s.get(), &GeneralSlider::finalizedValue);
  s->setValue(30);
  ASSERT_EQ(finalized.count(), 1);
  EXPECT_EQ(finalized.at(0).at(0).toInt(), 30);
  EXPECT_EQ(changed.count(), 1);
  s->setValue(30);
  EXPECT_EQ(finalized.count(), 1);
}

TEST(GeneralSlider, TrackBrushFromColours) {
  auto s = slider110();
  EXPECT_EQ(s->trackBrush().color(), QColor(Qt::transparent));
  const QColor one[] = {QColor(10, 20, 30)};
  s->setColors(one, 1);
  const auto* g = s->trackBrush().gradient();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->stops().size(), 2);
  EXPECT_EQ(g->stops().front().second, g->stops().back().second);
  const QColor three[] = {Qt::red, Qt::green, Qt::blue};
  s->setColors(three, 3);
  g = s->trackBrush().gradient();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->stops().size(), 3);
  EXPECT_DOUBLE_EQ(g->stops()[1].first, 0.5);
  const auto* linear = static_cast<const QLinearGradient*>(g);
  EXPECT_EQ(linear->start(), QPointF(5, 0));
  EXPECT_EQ(linear->finalStop(), QPointF(105, 0));
  s->setInvertedAppearance(true);
  s->show();
  s->resize(120, 20);  // the brush is rebuilt on resize
  linear = static_cast<const QLinearGradient*>(s->trackBrush().gradient());
  EXPECT_EQ(linear->start(), QPointF(115, 0));
  s->setColors(nullptr, 0);
  EXPECT_EQ(s->trackBrush().style(), Qt::SolidPattern);
  EXPECT_EQ(s->trackBrush().color(), QColor(Qt::transparent));
}

TEST(ColorSliderNew, MarkerSitsWherePressPutsTheValue) {
  for (int maximum : {7, 99, 255, 1000}) {
    auto s = slider110();
    s->setRange(0, maximum);
    for (int x = 5; x <= 105; x += 7) {
      press(s.get(), QPointF(x, 10));
      release(s.get(), QPointF(x, 10));
      const int v = s->value();
      // The value the marker's pixel gives back is the value itself.
      EXPECT_EQ(s->valueFromPosition(QPointF(5 + s->markerOffset(), 10)), v) << maximum << " " << x;
    }
  }
  ColorSliderNew empty;
  empty.setRange(4, 4);
  EXPECT_EQ(empty.markerOffset(), 0);
}

}  // namespace
