#include "gui/TavroComboBox.h"
#include "gui/TavroSlider.h"

#include "WidgetTestSupport.h"

#include <QListView>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTest;
using Tavro::GUI::SkinnedSlider;

TEST(SkinnedSlider, DoubleToValueRoundsHalvesUp) {
  SkinnedSlider s;
  s.setRange(0, 100);
  // No double range: qRound of the double itself.
  const struct {
    double d;
    int v;
  } plain[] = {{2.5, 3}, {-2.5, -2}, {2.4, 2}, {-2.6, -3}};
  for (const auto& r : plain) EXPECT_EQ(s.doubleToValue(r.d), r.v) << r.d;
  EXPECT_EQ(s.doubleValue(), 0.0);
  s.doubleMinimum = 0.0;
  s.doubleMaximum = 40.0;                // 2.5 steps per unit
  EXPECT_EQ(s.doubleToValue(1.0), 3);    // 2.5 -> 3
  EXPECT_EQ(s.doubleToValue(-1.0), -2);  // -2.5 -> -2
  s.setValue(55);
  EXPECT_DOUBLE_EQ(s.doubleValue(), 22.0);
  EXPECT_DOUBLE_EQ(s.valueToDouble(10), 4.0);
}

TEST(SkinnedSlider, DoubleChangesAreAnnounced) {
  SkinnedSlider s;
  s.setRange(10, 100);
  s.doubleMinimum = 0.1;
  s.doubleMaximum = 1.0;
  QSignalSpy spy(&s, &SkinnedSlider::valueDoubleChanged);
  s.setDoubleValue(0.55);
  EXPECT_EQ(s.value(), 55);
  EXPECT_EQ(spy.count(), 2);  // the slider change and the slot
  EXPECT_NEAR(spy.last().at(0).toDouble(), 0.55, 1e-12);
  spy.clear();
  s.setDoubleValue(0.55);
  EXPECT_EQ(spy.count(), 0);
  s.setRange(0, 50);          // a range change alone is not announced by the slider
  EXPECT_EQ(spy.count(), 1);  // the clamp of the value is
}

TEST(TavroSlider, LeftReleaseAndLostReleaseCalculateNow) {
  TavroSlider s;
  s.setOrientation(Qt::Horizontal);
  s.resize(200, 20);
  QSignalSpy now(&s, &TavroSlider::calculateNowSignal);
  press(&s, QPointF(100, 10));
  release(&s, QPointF(120, 10));
  EXPECT_EQ(now.count(), 1);
  press(&s, QPointF(100, 10));
  hover(&s, QPointF(110, 10));  // released outside
  EXPECT_EQ(now.count(), 2);
  EXPECT_FALSE(s.isPressed());
  mouse(&s, QEvent::MouseButtonPress, QPointF(100, 10), Qt::RightButton, Qt::RightButton);
  mouse(&s, QEvent::MouseButtonRelease, QPointF(100, 10), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(now.count(), 2);
}

TEST(TavroSlider, FiveWheelStepsCalculateOnceAfterHalfASecond) {
  TavroSlider s;
  s.setOrientation(Qt::Horizontal);
  s.setRange(0, 100);
  s.resize(200, 20);
  QSignalSpy now(&s, &TavroSlider::calculateNowSignal);
  QElapsedTimer clock;
  // The steps come 100 ms apart with no event handled in between, so the
  // delay cannot run out before the last one however slow the machine is;
  // each step starts it again, so the report comes half a second after the
  // last step, never sooner.
  for (int i = 0; i < 5; ++i) {
    QWheelEvent wheel(QPointF(50, 10), s.mapToGlobal(QPoint(50, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Started before the last step, whose handling starts the delay: the
    // time read at the report is then never less than the delay itself,
    // however the machine schedules us.
    if (i == 4) clock.start();
    QApplication::sendEvent(&s, &wheel);
    if (i < 4) QThread::msleep(100);
    EXPECT_EQ(now.count(), 0);
  }
  EXPECT_EQ(s.value(), 15);
  EXPECT_TRUE(s.delayTimer().isActive());
  EXPECT_EQ(s.delayTimer().interval(), 500);
  ASSERT_TRUE(now.wait(60000));
  // The toolkit's coarse timers may fire up to a twentieth early, and keep
  // their times in whole milliseconds.
  EXPECT_GE(clock.elapsed(), 500 * 19 / 20 - 1);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(s.delayTimer().isActive());
  EXPECT_EQ(now.count(), 1);
}

TEST(TavroComboBox, PopupHidedOnceAndEditableKeepsItems) {
  TavroComboBox combo;
  combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  combo.setCurrentIndex(2);
  QSignalSpy hided(&combo, &TavroComboBox::popupHided);
  combo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo, 60000));
  combo.showPopup();
  QTest::qWait(20);
  combo.hidePopup();
  EXPECT_EQ(hided.count(), 1);
  combo.setEditable(true);
  EXPECT_TRUE(combo.isEditable());
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentIndex(), 2);
  combo.setEditable(false);
  EXPECT_FALSE(combo.isEditable());
  EXPECT_EQ(combo.currentIndex(), 2);
}

}  // namespace
