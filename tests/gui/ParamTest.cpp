/*
 * Checks a row that joins a slider and a spin box to one integer value, and the scales that turn
 * slider positions into values and back. A drag changes the value at once but is reported through
 * valueChanged only after the slider has rested for a number of timer ticks, or on release, which
 * also sends finalizedValue. Most drag cases feed the ticks by hand and so do not depend on the
 * clock; one waits for the real timer. The last reported value links these paths, since it keeps a
 * value from being reported twice.
 */
#include "gui/GeneralSlider.h"
#include "gui/NonLinear.h"
#include "gui/Param.h"
#include "gui/TavroSpinBox.h"

#include "WidgetTestSupport.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace WidgetTest;
using Tavro::GUI::GeneralSlider;
using Tavro::GUI::Param;
using Tavro::GUI::RestTimer;

// The spies are made last because the first setValue() reports even an unchanged value; made
// earlier, they would start with a count of 1.
struct ParamFixture {
  ParamFixture() {
    row.resize(250, 47);
    row.setRange(1, 1000);
    row.setValue(1);
    changed = std::make_unique<QSignalSpy>(&row, &Param::valueChanged);
    finalized = std::make_unique<QSignalSpy>(&row, &Param::finalizedValue);
  }
  GeneralSlider* slider() { return row.form().slider; }
  QPointF at(int position) {
    // The slider point whose value is the position.
    GeneralSlider* s = slider();
    const int h = s->halfHandleLength();
    // Inverts the slider's mapping: the handle's centre travels from h to width - h. With h = 10,
    // a width of 220 and a maximum of 999, position 100 lies at 10 + 100 * 200 / 999, about 30.
    // The cast keeps the division from being cut to whole pixels.
    return QPointF(h + double(position) * (s->width() - 2 * h) / s->maximum(), s->height() / 2);
  }
  Param row;
  std::unique_ptr<QSignalSpy> changed, finalized;
};

TEST(Param, RangeMapsSliderPositionsOneToOne) {
  Param row;
  row.setRange(1, 1000);
  EXPECT_EQ(row.form().slider->minimum(), 0);
  EXPECT_EQ(row.form().slider->maximum(), 999);
  for (int p : {0, 1, 499, 998, 999}) {
    EXPECT_EQ(row.scale().SliderToValue(p), p + 1);
    EXPECT_EQ(row.scale().ValueToSlider(p + 1), p);
  }
  row.setValue(500);
  EXPECT_EQ(row.form().slider->value(), 499);
}

TEST(Param, LinearScaleWithDifferentCounts) {
  // 11 values on 101 positions: ratio 0.1, halves away from zero.
  Param::DrawingScaleBase scale(101, 11, -5);
  EXPECT_EQ(scale.ValueToSlider(-5), 0);
  EXPECT_EQ(scale.ValueToSlider(5), 100);
  EXPECT_EQ(scale.SliderToValue(15), -3);  // 1.5 -> 2
  // 14 * 0.1 = 1.4 rounds to 1, and -5 + 1 = -4.
  EXPECT_EQ(scale.SliderToValue(14), -4);
}

TEST(Param, OneValueRangeMapsToPositionZero) {
  Param row;
  row.setRange(7, 7);
  // A single value spans no distance, so there is no ratio to divide by; values outside the range
  // land on 0 as well.
  for (int v : {6, 7, 8}) EXPECT_EQ(row.scale().ValueToSlider(v), 0);
  EXPECT_EQ(row.scale().SliderToValue(0), 7);
  row.setValue(7);
  EXPECT_EQ(row.form().slider->value(), 0);
  EXPECT_EQ(row.value(), 7);
}

TEST(Param, NonLinearScale) {
  // Exponent 0.5: linear with slope 2 below t = 0.25, square root above.
  Tavro::GUI::NonLinear scale(101, 101, 0, 0.5);
  EXPECT_EQ(scale.ValueToSlider(0), 0);
  EXPECT_EQ(scale.ValueToSlider(100), 100);
  EXPECT_EQ(scale.ValueToSlider(25), 50);  // min(0.5, 0.5)
  EXPECT_EQ(scale.ValueToSlider(81), 90);  // min(0.9, 1.62)
  EXPECT_EQ(scale.ValueToSlider(10), 20);  // min(0.316, 0.2)
  EXPECT_EQ(scale.SliderToValue(20), 10);  // max(0.04, 0.1)
  EXPECT_EQ(scale.SliderToValue(90), 81);
  // Values outside the range are held to the end positions.
  EXPECT_EQ(scale.ValueToSlider(-40), 0);
  EXPECT_EQ(scale.ValueToSlider(400), 100);
}

TEST(Param, FirstSetValueReportsOnce) {
  Param row;
  QSignalSpy changed(&row, &Param::valueChanged);
  row.setValue(row.value());  // equal to the spin box's initial value
  ASSERT_EQ(changed.count(), 1);
  row.setValue(row.value());
  EXPECT_EQ(changed.count(), 1);
}

TEST(Param, BlockedSetValueStillUpdatesBothControls) {
  ParamFixture f;
  {
    const QSignalBlocker blocker(&f.row);
    f.row.setValue(300);
  }
  EXPECT_EQ(f.changed->count(), 0);
  EXPECT_EQ(f.row.value(), 300);
  EXPECT_EQ(f.slider()->value(), 299);
  // The blocked value still counts as reported, so it is not sent later as if it were new.
  EXPECT_EQ(f.row.lastReported(), 300);
}

TEST(Param, DragIsReportedAfterRestAndFinalizedOnRelease) {
  ParamFixture f;
  press(f.slider(), f.at(100));
  for (int p = 110; p <= 200; p += 10) drag(f.slider(), f.at(p));
  EXPECT_EQ(f.changed->count(), 0);
  ASSERT_TRUE(f.row.restTimer().isRunning());
  const int id = f.row.restTimer().id();
  // One tick short of a rest, so nothing may be sent yet; the single tick after it completes the
  // count.
  tick(&f.row, id, RestTimer::kQuietTicks - 1);
  EXPECT_EQ(f.changed->count(), 0);
  tick(&f.row, id);
  ASSERT_EQ(f.changed->count(), 1);
  // Compared with the row's own value and not with a fixed number, because turning a position into
  // a pixel and back may round.
  const int rested = f.changed->at(0).at(0).toInt();
  EXPECT_EQ(rested, f.row.value());
  // Resting on: nothing new to tell.
  tick(&f.row, id, RestTimer::kQuietTicks);
  EXPECT_EQ(f.changed->count(), 1);
  // A move restarts the count.
  drag(f.slider(), f.at(300));
  tick(&f.row, id, 5);
  drag(f.slider(), f.at(310));
  // Two runs of 5 ticks with a move between them do not add up to a rest.
  tick(&f.row, id, 5);
  EXPECT_EQ(f.changed->count(), 1);
  release(f.slider(), f.at(310));
  EXPECT_FALSE(f.row.restTimer().isRunning());
  ASSERT_EQ(f.changed->count(), 2);
  ASSERT_EQ(f.finalized->count(), 1);
  EXPECT_EQ(f.finalized->at(0).at(0).toInt(), f.row.value());
  EXPECT_EQ(f.changed->at(1).at(0).toInt(), f.row.value());
}

TEST(Param, ReleaseWithoutNewValueFinalizesOnly) {
  ParamFixture f;
  press(f.slider(), f.at(100));
  // The rest reports the value while the slider is still held, so the release has nothing new to
  // report and only finalizes.
  tick(&f.row, f.row.restTimer().id(), RestTimer::kQuietTicks);
  ASSERT_EQ(f.changed->count(), 1);
  release(f.slider(), f.at(100));
  EXPECT_EQ(f.changed->count(), 1);
  EXPECT_EQ(f.finalized->count(), 1);
}

TEST(Param, DragRestsAfterWallClockQuarterSecond) {
  ParamFixture f;
  press(f.slider(), f.at(100));
  EXPECT_EQ(f.changed->count(), 0);
  // Here the real timer runs; 3000 ms is only the upper limit, as wait() returns when the signal
  // comes.
  EXPECT_TRUE(f.changed->wait(3000));
  EXPECT_EQ(f.changed->count(), 1);
  release(f.slider(), f.at(100));
}

TEST(Param, SpinBoxTypingFollowsTheSlider) {
  ParamFixture f;
  TavroSpinBox* box = f.row.form().spinBox;
  box->spinBox()->setValue(42);  // unfocused: reported at once
  ASSERT_EQ(f.changed->count(), 1);
  EXPECT_EQ(f.changed->at(0).at(0).toInt(), 42);
  EXPECT_EQ(f.slider()->value(), 41);
  // Emitted by hand because the box never had the focus. The value was reported above, so only the
  // final signal is added.
  emit box->spinBox()->editingFinished();
  EXPECT_EQ(f.changed->count(), 1);
  ASSERT_EQ(f.finalized->count(), 1);
  EXPECT_EQ(f.finalized->at(0).at(0).toInt(), 42);
}

TEST(Param, FinishingAnEditWhileTheSliderIsHeldDoesNothing) {
  ParamFixture f;
  press(f.slider(), f.at(10));
  // While the slider is held, the release is what finalizes; acting here too would finalize one
  // gesture twice.
  f.row.OnSpinBoxFinalized(0);
  EXPECT_EQ(f.finalized->count(), 0);
  release(f.slider(), f.at(10));
  EXPECT_EQ(f.finalized->count(), 1);
}

TEST(Param, SingleStepChangesTheSpinBoxOnly) {
  Param row;
  row.setRange(0, 100);
  const int sliderStep = row.form().slider->singleStep();
  row.setSingleStep(7);
  EXPECT_EQ(row.singleStep(), 7);
  EXPECT_EQ(row.form().slider->singleStep(), sliderStep);
}

}  // namespace
