/*
 * Tests the progress strip: how a position turns into a bar value, what the two buttons say and
 * emit in each mode, and how the bar follows a ProgressData. The strip reads the data by polling
 * while it is shown, so the test changes the data and then waits for the bar. In each test the
 * data is declared before the strip and so outlives it.
 */
#include "document/EvalProgressBar.h"
#include "core/ProgressData.h"

#include "WorkJobOwner.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Tavro::DataStorage::ProgressData;
using Tavro::Document::EvalProgressBar;
using Tavro::Test::waitFor;

TEST(EvalProgressBar, BarValues) {
  struct Case {
    int base, range;
    double position;
    int expected;
  };
  // The value is base + range * position, rounded to the nearest whole: 1000 * 0.0005 = 0.5 gives
  // 1, and 10 + 100 * 0.255 = 35.5 gives 36. A negative range counts downwards.
  const Case cases[] = {{0, 1000, 0.5, 500},  {0, 1000, 0.0005, 1}, {0, 1000, 0.0, 0},
                        {0, 1000, 1.0, 1000}, {10, 100, 0.255, 36}, {0, -1000, 0.5, -500}};
  for (const Case& c : cases) EXPECT_EQ(EvalProgressBar::BarValue(c.base, c.range, c.position), c.expected);
}

TEST(EvalProgressBar, Construction) {
  ProgressData p;
  EvalProgressBar strip(&p);
  EXPECT_EQ(strip.objectName(), QStringLiteral("EvalProgressBar"));
  EXPECT_TRUE(strip.isHidden());
  EXPECT_TRUE(strip.CommitButton()->isHidden());
  EXPECT_EQ(strip.Mode(), 1);
  EXPECT_EQ(strip.CancelButton()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(strip.CommitButton()->text(), QStringLiteral("Stop"));
  EXPECT_EQ(strip.Bar()->maximum(), 1000);
  EXPECT_FALSE(strip.Bar()->isTextVisible());
  // The data's display range matches the bar's 0 to 1000, so its values can be shown as they are.
  EXPECT_EQ(p.displayMinimum(), 0);
  EXPECT_EQ(p.displayRange(), 1000);
  EXPECT_EQ(strip.size(), QSize(395, 46));
}

TEST(EvalProgressBar, ModesTextsAndSignals) {
  // The strip also works without progress data; modes and buttons don't depend on it.
  EvalProgressBar strip(nullptr);
  struct Count {
    int n = 0;
    int count() const { return n; }
    void clear() { n = 0; }
  } canceled, commited;
  QObject::connect(&strip, &EvalProgressBar::Canceled, [&] { ++canceled.n; });
  QObject::connect(&strip, &EvalProgressBar::Commited, [&] { ++commited.n; });
  struct Case {
    int mode;
    bool cancelShown;
    const char* cancelText;
    int clickCanceled, clickCommited;
  };
  // buttonClick() acts by mode: 2 commits, 1 cancels, and 0 or an unknown mode such as 7 emits
  // nothing.
  const Case cases[] = {
      {0, false, "Cancel", 0, 0}, {2, true, "Stop", 0, 1}, {1, true, "Cancel", 1, 0}, {7, true, "???", 0, 0}};
  for (const Case& c : cases) {
    canceled.clear();
    commited.clear();
    strip.SetMode(c.mode);
    EXPECT_EQ(!strip.CancelButton()->isHidden(), c.cancelShown) << c.mode;
    // In mode 0 the button is hidden, so its text isn't checked.
    if (c.mode != 0) {
      EXPECT_EQ(strip.CancelButton()->text(), QString::fromLatin1(c.cancelText)) << c.mode;
    }
    strip.buttonClick();
    EXPECT_EQ(canceled.count(), c.clickCanceled) << c.mode;
    EXPECT_EQ(commited.count(), c.clickCommited) << c.mode;
  }
  // The cancel button cancels in every mode, also in the stop mode.
  strip.SetMode(2);
  // commited needs no reset: the last row, mode 7, left it at 0, so the 1 below comes from the
  // commit button alone.
  canceled.clear();
  strip.CancelButton()->click();
  EXPECT_EQ(canceled.count(), 1);
  strip.CommitButton()->click();
  EXPECT_EQ(commited.count(), 1);
}

TEST(EvalProgressBar, SameValueChangesNothing) {
  ProgressData p;
  EvalProgressBar strip(&p);
  strip.SetMode(2);
  // A text that SetMode would never write shows whether the second call touched the button.
  strip.CancelButton()->setText(QStringLiteral("marker"));
  strip.SetMode(2);
  EXPECT_EQ(strip.CancelButton()->text(), QStringLiteral("marker"));  // no re-translation
  strip.Bar()->setValue(300);
  // The odd range 5, 7 serves the same end: setting the same data again must not put back 0 and
  // 1000.
  p.setDisplayRange(5, 7);
  strip.SetProgressData(&p);
  EXPECT_EQ(strip.Bar()->value(), 300);  // no bar reset
  EXPECT_EQ(p.displayMinimum(), 5);
}

TEST(EvalProgressBar, PollsWhileShownAndShowsBusy) {
  ProgressData p;
  EvalProgressBar strip(&p);
  p.beginSteps(1000);
  // 500 of 1000 steps is position 0.5, which is 500 on the bar.
  p.step(500);
  strip.show();
  EXPECT_EQ(strip.Bar()->value(), 500);  // at once on show
  p.step(250);
  ASSERT_TRUE(waitFor([&] { return strip.Bar()->value() == 750; }));
  p.busy.store(1);
  // A QProgressBar with minimum and maximum both 0 shows the busy animation; the normal maximum
  // returns once busy is 0 again.
  ASSERT_TRUE(waitFor([&] { return strip.Bar()->maximum() == 0; }));
  EXPECT_EQ(strip.Bar()->minimum(), 0);
  p.busy.store(0);
  ASSERT_TRUE(waitFor([&] { return strip.Bar()->maximum() == 1000; }));

  // Hidden: no polling; shown again: an immediate update.
  strip.hide();
  p.step(250);
  QCoreApplication::processEvents();
  // The data now stands at 1000. Events are processed before and after the pause, so a timer still
  // running would have moved the bar from 750.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  QCoreApplication::processEvents();
  EXPECT_EQ(strip.Bar()->value(), 750);
  strip.show();
  EXPECT_EQ(strip.Bar()->value(), 1000);
}

}  // namespace
