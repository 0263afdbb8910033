/*
 * Drives three parameter rows, TavroParam, TavroParamDouble and PowerParam, through their setters
 * and inner widgets, and checks the values and signals that come out. Two kinds of report are kept
 * apart: sliderChanged follows the value live, while valueChanged is a commit, caused by the end
 * of editing, by calculateNowSignal or by the delay timer running out. Spies are connected after
 * the setup they should ignore, so moving a spy changes the counts. Expected numbers follow from
 * the limits passed to setRange and setDoubleRange.
 */
#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTest;

// A commit rounds to the nearest multiple of the step, with negatives mirrored: 12 / 5 = 2.4 gives
// 10, 13 / 5 = 2.6 gives 15. With an odd step no integer lies halfway, so ties do not arise here.
TEST(TavroParam, StepRoundsCommittedValues) {
  const struct { int typed, committed; } rows[] = {{12, 10}, {13, 15}, {-12, -10}, {-13, -15}, {0, 0}};
  for (const auto& r : rows) {
    TavroParam row;
    row.setRange(-100, 100);
    row.setSteps(5);
    QSignalSpy committed(&row, qOverload<int>(&TavroParam::valueChanged));
    row.spinBox()->setValue(r.typed);
    // Emitted by hand, so the row needs neither a window nor focus to end its editing.
    emit row.spinBox()->editingFinished();
    // Stops here on a wrong count, because at(0) below needs a recorded signal.
    ASSERT_EQ(committed.count(), 1) << r.typed;
    EXPECT_EQ(committed.at(0).at(0).toInt(), r.committed);
    EXPECT_EQ(row.value(), r.committed);
    EXPECT_EQ(row.spinBox()->value(), r.committed);
  }
}

// The second end of editing finds nothing new and stays silent. Calling setRange makes the next
// one commit again, even with unchanged limits and value.
TEST(TavroParam, EndOfEditingCommitsOnceAndAgainAfterSetRange) {
  TavroParam row;
  row.setRange(0, 30);
  QSignalSpy committed(&row, qOverload<int>(&TavroParam::valueChanged));
  QSignalSpy text(&row, qOverload<const QString&>(&TavroParam::valueChanged));
  row.ParamBoxEndEditing();
  EXPECT_EQ(committed.count(), 1);
  row.ParamBoxEndEditing();
  EXPECT_EQ(committed.count(), 1);
  row.setRange(0, 30);
  row.ParamBoxEndEditing();
  EXPECT_EQ(committed.count(), 2);
  EXPECT_EQ(text.last().at(0).toString(), QStringLiteral("0"));
}

TEST(TavroParam, CommitOrderIsDoubleIntText) {
  TavroParam row;
  // 10..100 maps onto 0.1..1.0, so 55 reads as 0.1 + 45 * 0.9 / 90 = 0.55.
  row.setRange(10, 100, 0.1, 1.0);
  row.setIntValue(55);
  QStringList order;
  QObject::connect(&row, qOverload<double>(&TavroParam::valueChanged), [&](double d) { order << QString::number(d); });
  QObject::connect(&row, qOverload<int>(&TavroParam::valueChanged), [&](int i) { order << QString::number(i); });
  QObject::connect(&row, qOverload<const QString&>(&TavroParam::valueChanged), [&](const QString& s) { order << s; });
  row.calculateNowSignal();
  EXPECT_EQ(order, (QStringList{QStringLiteral("0.55"), QStringLiteral("55"), QStringLiteral("55")}));
  // 0.333 falls at 10 + 0.233 * 90 / 0.9 = 33.3, is kept as the integer 33 and so reads back as
  // 0.33.
  row.setDoubleValue(0.333);
  EXPECT_EQ(row.value(), 33);
  EXPECT_NEAR(row.doubleValue(), 0.33, 1e-12);
}

// While disabled, the two inner widgets still follow each other, but neither live nor committed
// values are announced.
TEST(TavroParam, DisabledRowFollowsSilently) {
  TavroParam row;
  row.setRange(0, 100);
  row.setEnabled(false);
  QSignalSpy live(&row, &TavroParam::sliderChanged);
  QSignalSpy committed(&row, qOverload<int>(&TavroParam::valueChanged));
  row.slider()->setValue(40);
  EXPECT_EQ(row.spinBox()->value(), 40);
  row.ParamBoxEndEditing();
  EXPECT_EQ(live.count(), 0);
  EXPECT_EQ(committed.count(), 0);
}

// With an interval of 50 a slider move leaves the timer idle; with 500 it starts it, and the
// timer's end commits the value.
TEST(TavroParam, DelayTimerStartsOnlyFromNinetyMilliseconds) {
  TavroParam row;
  row.setRange(0, 100);
  row.setTimerInterval(50);
  row.slider()->setValue(10);
  EXPECT_FALSE(row.delayTimer().isActive());
  row.setTimerInterval(500);
  row.slider()->setValue(20);
  EXPECT_TRUE(row.delayTimer().isActive());
  // Connecting this late misses nothing: no event loop has run since the slider moved, so the
  // timer cannot have fired yet.
  QSignalSpy committed(&row, qOverload<int>(&TavroParam::valueChanged));
  ASSERT_TRUE(committed.wait(60000));
  EXPECT_EQ(committed.at(0).at(0).toInt(), 20);
}

TEST(TavroParam, ProgrammaticValuesNeverCommit) {
  TavroParam row;
  row.setRange(0, 100);
  QSignalSpy live(&row, &TavroParam::sliderChanged);
  QSignalSpy committed(&row, qOverload<int>(&TavroParam::valueChanged));
  // 250 is clamped to 100 before it is announced live, and lastValue takes the clamped number too.
  row.setIntValue(250);
  EXPECT_EQ(row.value(), 100);
  EXPECT_EQ(live.count(), 1);
  EXPECT_EQ(committed.count(), 0);
  EXPECT_EQ(row.lastValue(), 100);
}

TEST(TavroParam, Units) {
  TavroParam row;
  EXPECT_TRUE(row.units().isEmpty());
  row.setUnits(QStringLiteral("px"));
  EXPECT_EQ(row.units(), QStringLiteral("px"));
  EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("labelSuffix"))->text(), QStringLiteral(", px"));
}

TEST(TavroParamDouble, SpinBoxSnapsToSliderSteps) {
  TavroParamDouble row;
  row.setRange(0, 90);
  row.setDoubleRange(3, 0.1, 1.0);
  row.spinBox()->setValue(0.333);
  EXPECT_EQ(row.sliderValue(), 23);  // (0.333 - 0.1) * 90 / 0.9 = 23.3
  // Position 23 is written back as 0.1 + 23 * 0.9 / 90 = 0.33, replacing the typed 0.333.
  EXPECT_DOUBLE_EQ(row.spinBox()->value(), 0.33);
}

TEST(TavroParamDouble, SpinStepFromDecimalsAndRanges) {
  TavroParamDouble row;
  row.setRange(0, 100);
  // One slider unit is worth 50 / 100 = 0.5, but with no decimals the spin step is 1.0.
  row.setDoubleRange(0, 0, 50);
  EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 1.0);
  // Negative decimals select two places, enough for the step of 0.5 to apply.
  row.setDoubleRange(-1, 0, 50);
  EXPECT_EQ(row.spinBox()->decimals(), 2);
  EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 0.5);
  // Four slider units of 0.5 each make a spin step of 2.0.
  row.setSteps(4);
  EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 2.0);
}

// The integer goes out before the double here, the reverse of TavroParam. Position 50 is 0.5 + 50
// * 5 / 100 = 3, which prints without decimals.
TEST(TavroParamDouble, CommitOrderIsIntDoubleText) {
  TavroParamDouble row;
  row.setRange(0, 100);
  row.setDoubleRange(2, 0.5, 5.5);
  row.setIntValue(50);
  QStringList order;
  QObject::connect(&row, qOverload<int>(&TavroParamDouble::valueChanged), [&](int i) { order << QString::number(i); });
  QObject::connect(&row, qOverload<double>(&TavroParamDouble::valueChanged),
                   [&](double d) { order << QString::number(d); });
  QObject::connect(&row, qOverload<const QString&>(&TavroParamDouble::valueChanged),
                   [&](const QString& s) { order << s; });
  row.calculateNowSignal();
  EXPECT_EQ(order, (QStringList{QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("3")}));
}

// Up to the pivot 20 each unit takes 10 positions. From 20 to 40 it takes 5, so 21 sits at 205,
// and the 40 units from 40 to 80 share just 50 positions.
TEST(PowerParam, WorkedScale) {
  PowerParam row;
  row.setRange(0, 300, 20);
  EXPECT_EQ(row.slider()->maximum(), 400);
  const struct {
    int value, position;
  } rows[] = {{0, 0}, {1, 10}, {20, 200}, {21, 205}, {30, 250}, {40, 300}, {80, 350}, {300, 400}, {299, 400}};
  for (const auto& r : rows) EXPECT_EQ(row.valueToSlider(r.value), r.position) << r.value;
  EXPECT_EQ(row.sliderToValue(205), 21);
  EXPECT_EQ(row.sliderToValue(350), 80);
  EXPECT_EQ(row.sliderToValue(400), 300);
  // The upper part is too coarse for a round trip: 81 comes back as 80, just as 299 and 300 share
  // position 400.
  EXPECT_EQ(row.sliderToValue(row.valueToSlider(81)), 80);
  EXPECT_EQ(row.sliderToValue(15), 2);  // (15 + 5) / 10
}

TEST(PowerParam, LinearWhenThePivotDoesNotPay) {
  const struct {
    int minimum, maximum, pivot, sliderMaximum;
  } rows[] = {{0, 40, 20, 40}, {0, 100, 10, 100}, {0, 100, 20, 400}};
  for (const auto& r : rows) {
    PowerParam row;
    row.setRange(r.minimum, r.maximum, r.pivot);
    EXPECT_EQ(row.slider()->maximum(), r.sliderMaximum) << r.maximum << " " << r.pivot;
  }
  PowerParam row;
  row.setRange(0, 100, 20);
  EXPECT_EQ(row.valueToSlider(99), 398);
  EXPECT_EQ(row.valueToSlider(100), 400);
  PowerParam fresh;  // before the first range: one to one
  EXPECT_EQ(fresh.valueToSlider(37), 37);
  EXPECT_EQ(fresh.sliderToValue(37), 37);
}

TEST(PowerParam, RangeKeepsAValueInsideWhereItIs) {
  PowerParam row;
  row.setRange(0, 300, 20);
  row.setValue(50);
  const int position = row.slider()->value();
  // Connected after setValue(50), which already counts as the last commit; ending the edit with 50
  // still in range therefore reports nothing. The later clamp to 40 is a new value and does
  // commit.
  QSignalSpy committed(&row, &PowerParam::valueChanged);
  row.setRange(0, 200, 20);
  EXPECT_EQ(row.slider()->value(), position);
  row.ParamBoxEndEditing();
  EXPECT_EQ(committed.count(), 0);
  row.setRange(0, 40, 20);  // 50 lies outside now
  EXPECT_EQ(row.value(), 40);
  row.ParamBoxEndEditing();
  EXPECT_EQ(committed.count(), 1);
}

TEST(PowerParam, SliderMovesShowScaledValues) {
  PowerParam row;
  row.setRange(0, 300, 20);
  QSignalSpy live(&row, &PowerParam::sliderChanged);
  row.slider()->setValue(350);
  EXPECT_EQ(row.value(), 80);
  ASSERT_EQ(live.count(), 1);
  // The signal carries the scaled value 80, not the slider position 350.
  EXPECT_EQ(live.at(0).at(0).toInt(), 80);
}

}  // namespace
