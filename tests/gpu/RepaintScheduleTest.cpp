// The repaint timer's rules without a widget: what a paint cycle leaves
// running, the quanta a tick counts, and the stripes' animation time while
// held; a 78.125-ms stripe step is 10 s over 128 steps.
#include "gpu/RepaintSchedule.h"

#include <QObject>

#include <gtest/gtest.h>

namespace Tavro::GPU {
namespace {

struct ScheduleFixture {
  QObject owner;
  int64_t now = 1000;
  RepaintSchedule schedule{&owner};
  ScheduleFixture() {
    schedule.SetClock([this] { return now; });
  }
};

TEST(RepaintSchedule, APaintCycleKeepsAnAnimationIntervalAndReplacesOthersWithThe32MsOne) {
  const struct {
    const char* name;
    int deferMS;        // the request pending at the paint (-1: none)
    bool stopped;       // its timer stopped before the paint
    bool active;        // a timer runs afterwards
    int interval;       // and waits for this long
    bool referenceNow;  // the reference restarted at the paint
  } rows[] = {
      {"no request: the timer stops", -1, false, false, 32, false},
      {"32 ms stays", 32, false, true, 32, false},
      {"64 ms stays", 64, false, true, 64, false},
      {"65 ms is replaced", 65, false, true, 32, false},
      {"10 ms is replaced", 10, false, true, 32, false},
      {"a request without a timer starts one from now", 500, true, true, 32, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScheduleFixture f;
    if (row.deferMS >= 0) f.schedule.Request(row.deferMS);
    if (row.stopped) f.schedule.Stop();
    f.now += 7;
    f.schedule.PaintDone();
    EXPECT_EQ(f.schedule.TimerActive(), row.active);
    EXPECT_EQ(f.schedule.Interval(), row.interval);
    EXPECT_EQ(f.schedule.Reference(), row.referenceNow ? f.now : 1000);
  }
}

TEST(RepaintSchedule, ATickCountsWholeQuantaAndThePaintClearsItsFlag) {
  ScheduleFixture f;
  f.schedule.Request(32);
  f.now = 1020;
  EXPECT_FALSE(f.schedule.Tick());
  EXPECT_EQ(f.schedule.Ticks(), 0);
  f.now = 1070;
  EXPECT_TRUE(f.schedule.Tick());
  EXPECT_EQ(f.schedule.Ticks(), 2);
  EXPECT_EQ(f.schedule.Reference(), 1064);
  EXPECT_TRUE(f.schedule.TickFlag());
  EXPECT_EQ(f.schedule.AnimationTime(), 64);
  f.schedule.PaintDone();
  EXPECT_FALSE(f.schedule.TickFlag());
}

TEST(RepaintSchedule, HeldStripesKeepTheTimeTheyWereDrawnAt) {
  ScheduleFixture f;
  EXPECT_TRUE(f.schedule.StripesMoved());  // never drawn
  f.schedule.Request(32);
  f.now = 1070;  // two quanta: 64 ms, still step 0
  ASSERT_TRUE(f.schedule.Tick());
  f.schedule.StripesDrawn();
  EXPECT_FALSE(f.schedule.StripesMoved());
  f.schedule.HoldStripes(true);
  f.now = 1230;  // five more quanta: 224 ms, step 2
  ASSERT_TRUE(f.schedule.Tick());
  EXPECT_EQ(f.schedule.Ticks(), 7);
  EXPECT_EQ(f.schedule.AnimationTime(), 64);
  EXPECT_FALSE(f.schedule.StripesMoved());
  f.schedule.HoldStripes(false);
  EXPECT_EQ(f.schedule.AnimationTime(), 224);
  EXPECT_TRUE(f.schedule.StripesMoved());
}

TEST(RepaintSchedule, AnExposeWaitStopsTheTimerAndKeepsTheRequests) {
  ScheduleFixture f;
  f.schedule.Request(1);
  f.schedule.WaitForExpose();
  EXPECT_FALSE(f.schedule.TimerActive());
  EXPECT_EQ(f.schedule.Requests(), 1);
  EXPECT_TRUE(f.schedule.EndExposeWait());
  EXPECT_FALSE(f.schedule.EndExposeWait());
}

}  // namespace
}  // namespace Tavro::GPU
