/*
 * Checks when the integer and double spin box wrappers report a change. With the inner box
 * focused, edits wait for a rest timer that counts quiet ticks; without focus they are reported at
 * once. The end of editing reports what is pending and emits finalizedValue, while the wrapper's
 * own setValue emits nothing. Most tests deliver the ticks by hand with the timer's current id, so
 * they do not depend on real time.
 */
#include "gui/TavroSpinBox.h"
#include "gui/TavroSpinBoxDbl.h"

#include "WidgetTestSupport.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTest;
using Tavro::GUI::RestTimer;

QLineEdit* innerEdit(TavroSpinBox& box) {
  return box.spinBox()->findChild<QLineEdit*>();
}

// Sent directly to the widget, so no window has to be shown or active. The reason matters because
// focus by mouse is handled differently from focus by Tab.
void focusIn(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) {
  QFocusEvent e(QEvent::FocusIn, reason);
  QApplication::sendEvent(w, &e);
}

struct SpinFixture {
  SpinFixture() : changed(&box, &TavroSpinBox::valueChanged), finalized(&box, &TavroSpinBox::finalizedValue) {
    box.setRange(0, 1000);
  }
  // The inner box, focused with all its text selected: ready for keys.
  QSpinBox* typing() {
    QSpinBox* inner = box.spinBox();
    focusIn(inner);
    // The first key then replaces the old text instead of being added to it.
    inner->selectAll();
    return inner;
  }
  // Declared before the spies, because members are built in this order and the spies connect to
  // the box.
  TavroSpinBox box;
  QSignalSpy changed;
  QSignalSpy finalized;
};

// Three keys, about 100 ms apart (three ticks), then the rest ticks.
TEST(TavroSpinBox, TypingIsReportedOnceAfterTheEighthQuietTick) {
  SpinFixture f;
  QSpinBox* inner = f.typing();
  for (char c : {'1', '2', '3'}) {
    QTest::keyClick(inner, c);
    ASSERT_TRUE(f.box.restTimer().isRunning());
    // Each key has to start the count afresh. If these ticks added up across keys, the report
    // would come before the last quiet tick below. The id is read again for each call in case a
    // restart changes it.
    if (c != '3') tick(&f.box, f.box.restTimer().id(), 3);
  }
  EXPECT_EQ(inner->value(), 123);
  tick(&f.box, f.box.restTimer().id(), RestTimer::kQuietTicks - 1);
  EXPECT_EQ(f.changed.count(), 0);
  const int id = f.box.restTimer().id();
  tick(&f.box, id);
  ASSERT_EQ(f.changed.count(), 1);
  EXPECT_EQ(f.changed.at(0).at(0).toInt(), 123);
  EXPECT_FALSE(f.box.restTimer().isRunning());
  // Resting reports the value but does not finalize it; that takes an end of editing.
  EXPECT_EQ(f.finalized.count(), 0);
}

TEST(TavroSpinBox, EnterReportsAndCommitsAtOnce) {
  SpinFixture f;
  QSpinBox* inner = f.typing();
  QTest::keyClicks(inner, "123");
  EXPECT_EQ(f.changed.count(), 0);
  // Enter does not wait for the ticks: it reports the pending value, finalizes it and stops the
  // timer.
  QTest::keyClick(inner, Qt::Key_Enter);
  ASSERT_EQ(f.changed.count(), 1);
  EXPECT_EQ(f.changed.at(0).at(0).toInt(), 123);
  ASSERT_EQ(f.finalized.count(), 1);
  EXPECT_EQ(f.finalized.at(0).at(0).toInt(), 123);
  EXPECT_FALSE(f.box.restTimer().isRunning());
}

TEST(TavroSpinBox, WallClockReportFollowsTheLastKey) {
  SpinFixture f;
  QSpinBox* inner = f.typing();
  QTest::keyClick(inner, '4');
  // No event is handled between the keys, so no tick can report the first
  // alone however slow the machine is.
  QThread::msleep(100);
  QTest::keyClick(inner, '2');
  EXPECT_EQ(f.changed.count(), 0);
  EXPECT_TRUE(f.changed.wait(60000));
  EXPECT_EQ(f.changed.at(0).at(0).toInt(), 42);
}

TEST(TavroSpinBox, SetValueIsSilent) {
  SpinFixture f;
  f.box.spinBox()->setValue(3);
  f.changed.clear();
  // Records 5 as already known, so the end of editing below has nothing to report or finalize.
  f.box.setValue(5);
  EXPECT_EQ(f.box.value(), 5);
  emit f.box.spinBox()->editingFinished();
  EXPECT_EQ(f.changed.count(), 0);
  EXPECT_EQ(f.finalized.count(), 0);
}

// Nothing has focused the inner box, so no timer is involved. Narrowing the range counts as a
// change too: 700 is clamped to 500 and reported.
TEST(TavroSpinBox, UnfocusedChangesAreReportedAtOnce) {
  SpinFixture f;
  f.box.spinBox()->setValue(700);
  ASSERT_EQ(f.changed.count(), 1);
  f.box.setRange(0, 500);  // clamps
  ASSERT_EQ(f.changed.count(), 2);
  EXPECT_EQ(f.changed.at(1).at(0).toInt(), 500);
  EXPECT_EQ(f.box.lastReported(), 500);
}

TEST(TavroSpinBox, BlockedWrapperNeitherReportsNorRecords) {
  SpinFixture f;
  {
    const QSignalBlocker blocker(&f.box);
    f.box.spinBox()->setValue(9);
  }
  EXPECT_EQ(f.changed.count(), 0);
  // The value blocked from going out is not taken as reported either, so the record still says
  // that nothing was.
  EXPECT_EQ(f.box.lastReported(), Tavro::GUI::kNothingReported);
}

// The value is still the initial 0, yet the first commit goes out because nothing was recorded
// before it. The second finds 0 recorded and stays silent.
TEST(TavroSpinBox, FirstCommitAlwaysFinalizes) {
  SpinFixture f;
  emit f.box.spinBox()->editingFinished();
  ASSERT_EQ(f.finalized.count(), 1);
  EXPECT_EQ(f.finalized.at(0).at(0).toInt(), 0);
  emit f.box.spinBox()->editingFinished();
  EXPECT_EQ(f.finalized.count(), 1);
}

TEST(TavroSpinBox, MouseFocusSelectsAllAfterTheClick) {
  SpinFixture f;
  f.box.setValue(456);
  innerEdit(f.box)->deselect();
  focusIn(f.box.spinBox(), Qt::MouseFocusReason);
  // Selection is put off until events are processed, because the click that brought the focus
  // would clear one made at once.
  EXPECT_TRUE(innerEdit(f.box)->selectedText().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(innerEdit(f.box)->selectedText(), QStringLiteral("456"));
}

TEST(TavroSpinBoxDbl, DeferredAndCommittedLikeTheIntegerBox) {
  TavroSpinBoxDbl box;
  box.setRange(0, 10);
  box.setDecimals(2);
  QSignalSpy changed(&box, &TavroSpinBoxDbl::valueChanged);
  QSignalSpy finalized(&box, &TavroSpinBoxDbl::finalizedValue);
  box.setValue(2.5);
  EXPECT_EQ(changed.count(), 0);
  focusIn(box.spinBox());
  // One step up with the default single step of 1.0 turns 2.5 into 3.5.
  QTest::keyClick(box.spinBox(), Qt::Key_Up);
  EXPECT_EQ(changed.count(), 0);
  tick(&box, box.restTimer().id(), RestTimer::kQuietTicks);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 3.5);
  QTest::keyClick(box.spinBox(), Qt::Key_Return);
  ASSERT_EQ(finalized.count(), 1);
  EXPECT_DOUBLE_EQ(finalized.at(0).at(0).toDouble(), 3.5);
  // Return finalizes 3.5 without repeating valueChanged, which the rest timer had already sent.
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
