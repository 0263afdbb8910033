/*
 * Drives the dial, the two-axis pad and the row pairing a dial with a spin box, using synthetic
 * pointer and wheel events and signal spies. Pointer tests resize the widget first, because their
 * coordinates are worked out from its centre. The dial and pad tests tell a change that is still
 * in progress from the one value reported at release. The row tests draw a similar line between
 * showing a value at once and committing it later.
 */
#include "gui/TavroAngle.h"
#include "gui/TavroAngleParam.h"
#include "gui/TavroShift.h"

#include "WidgetTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTest;
using Tavro::GUI::TavroAngle;
using Tavro::GUI::TavroShift;

// Whole turns are added or removed until the angle fits: 540 - 360 = 180, -200 + 360 = 160, 719 -
// 720 = -1. Both ends of the range are kept as they are, so 180 and -180 stay distinct, and -900 +
// 720 ends at -180.
TEST(TavroAngle, NormalisesIntoTheRange) {
  TavroAngle dial;
  const struct {
    int in, out;
  } rows[] = {{540, 180}, {-200, 160}, {180, 180}, {-180, -180}, {0, 0}, {-900, -180}, {181, -179}, {719, -1}};
  for (const auto& r : rows) EXPECT_EQ(dial.normalized(r.in), r.out) << r.in;
  QSignalSpy shift(&dial, &TavroAngle::shiftChanged);
  QSignalSpy value(&dial, &TavroAngle::valueChanged);
  // A set from code emits shiftChanged only; valueChanged is left for the end of a pointer
  // gesture.
  dial.setValue(540);
  EXPECT_EQ(dial.value(), 180);
  EXPECT_EQ(shift.count(), 1);
  EXPECT_EQ(value.count(), 0);
  EXPECT_EQ(dial.sizeHint(), QSize(41, 41));
}

TEST(TavroAngle, PointerAngleSnapsTowardsZero) {
  TavroAngle dial;
  dial.resize(40, 40);  // centre (20, 20)
  dial.setClockwise(false);
  const double c = 20;
  // The point lies 1000 pixels out, where one pixel is about 0.06 degrees, so a pixel of rounding
  // cannot shift the result by a whole degree. The sine is subtracted because widget y grows
  // downwards.
  auto at = [c](double degrees) {
    const double t = degrees * 3.14159265358979323846 / 180;
    return QPointF(c + 1000 * std::cos(t), c - 1000 * std::sin(t));
  };
  // The negative rows matter: rounding down would take -93 to a multiple below it, not to -90.
  const struct {
    double degrees;
    Qt::KeyboardModifiers modifiers;
    int value;
  } rows[] = {{93, Qt::ShiftModifier, 90},     {-93, Qt::ShiftModifier, -90}, {93, Qt::ControlModifier, 90},
              {-93, Qt::ControlModifier, -90}, {93, Qt::NoModifier, 93},      {90, Qt::NoModifier, 90}};
  for (const auto& r : rows) {
    press(&dial, at(r.degrees), r.modifiers);
    EXPECT_EQ(dial.value(), r.value) << r.degrees;
  }
  dial.setClockwise(true);
  // The same direction reads 90 when counter-clockwise, as in the last row above.
  press(&dial, QPointF(c, 0));  // straight up
  EXPECT_EQ(dial.value(), -90);
}

TEST(TavroAngle, ReleaseReportsTheValue) {
  TavroAngle dial;
  dial.resize(40, 40);
  QSignalSpy value(&dial, &TavroAngle::valueChanged);
  press(&dial, QPointF(40, 20));
  drag(&dial, QPointF(20, 0));
  EXPECT_EQ(value.count(), 0);
  release(&dial, QPointF(20, 0));
  ASSERT_EQ(value.count(), 1);
  EXPECT_EQ(value.at(0).at(0).toInt(), -90);
}

TEST(TavroShift, PadGeometryAndClamping) {
  TavroShift pad;
  EXPECT_EQ(pad.sizeHint(), QSize(84, 70));
  pad.resize(84, 70);
  pad.setValue(QPointF(1, 1));
  // From the centre (41, 34) the handle travels 39 pixels across and 31 up or down: 41 + 39 = 80
  // and 34 - 31 = 3, since a positive y value points up.
  EXPECT_EQ(pad.handleCentre(), QPoint(80, 3));
  pad.setValue(QPointF(2, -3));
  EXPECT_EQ(pad.value(), QPointF(1, -1));
  QSignalSpy shift(&pad, &TavroShift::shiftChanged);
  pad.setValue(QPointF(1, -1 - 1e-13));
  EXPECT_EQ(shift.count(), 0);
}

TEST(TavroShift, PointerPositionsToValues) {
  TavroShift pad;
  pad.resize(84, 70);
  QSignalSpy value(&pad, &TavroShift::valueChanged);
  press(&pad, QPointF(41 + 39, 34));
  EXPECT_EQ(pad.value(), QPointF(1, 0));
  drag(&pad, QPointF(41 - 19, 34 - 31));
  // 19 pixels left reads exactly -0.5 although 19 / 39 is about 0.487, so the mapping is not a
  // plain division by the handle's travel.
  EXPECT_EQ(pad.value(), QPointF(-0.5, 1));
  release(&pad, QPointF(41 - 19, 34 - 31));
  ASSERT_EQ(value.count(), 1);
  EXPECT_EQ(value.at(0).at(0).toPointF(), QPointF(-0.5, 1));
}

TEST(TavroAngleParam, WheelStepsOverTheSpinBox) {
  TavroAngleParam row;
  const struct {
    Qt::KeyboardModifiers modifiers;
    int step;
  } rows[] = {{Qt::NoModifier, 1},
              {Qt::ControlModifier, 10},
              {Qt::ShiftModifier, 5},
              {Qt::ControlModifier | Qt::ShiftModifier, 10}};
  for (const auto& r : rows) {
    row.setValue(0);
    // An angle delta of 120 is one wheel notch. Control wins when both modifiers are held, giving
    // 10 and not 5.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, r.modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(row.spinBox(), &wheel);
    EXPECT_EQ(row.spinBox()->value(), r.step);
    EXPECT_EQ(row.dial()->value(), r.step);
  }
}

TEST(TavroAngleParam, StepsCommitOnceAfterHalfASecond) {
  TavroAngleParam row;
  QSignalSpy committed(&row, &TavroAngleParam::valueChanged);
  for (int i = 1; i <= 3; ++i) row.spinBox()->setValue(i * 10);
  EXPECT_EQ(row.dial()->value(), 30);
  EXPECT_EQ(committed.count(), 0);
  EXPECT_TRUE(row.commitTimer().isActive());
  // The wait ends as soon as the signal arrives; a minute is only the upper limit.
  ASSERT_TRUE(committed.wait(60000));
  EXPECT_EQ(committed.at(0).at(0).toInt(), 30);
  // Enter commits at once.
  row.spinBox()->setValue(40);
  // Emitting the signal stands in for the key press. The commit must also stop the timer, or 40
  // would be reported twice.
  emit row.spinBox()->editingFinished();
  ASSERT_EQ(committed.count(), 2);
  EXPECT_EQ(committed.at(1).at(0).toInt(), 40);
  EXPECT_FALSE(row.commitTimer().isActive());
}

TEST(TavroAngleParam, SetValueIsSilentAndTextClearsTheDegreeSign) {
  TavroAngleParam row;
  QSignalSpy committed(&row, &TavroAngleParam::valueChanged);
  row.setValue(45);
  EXPECT_EQ(row.spinBox()->value(), 45);
  EXPECT_EQ(row.dial()->value(), 45);
  EXPECT_EQ(committed.count(), 0);
  EXPECT_FALSE(row.commitTimer().isActive());
  row.setText(QString());
  EXPECT_TRUE(row.findChild<QLabel*>(QStringLiteral("label"))->text().isEmpty());
  row.setText(QStringLiteral("Angle"));
  EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral(", \u00b0"));
}

}  // namespace
