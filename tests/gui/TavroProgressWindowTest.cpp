/*
 * Checks a modal progress dialog through its child widgets, found by object name, and through its
 * finished signal. Progress reaches the bar in two ways: setValue writes it directly, and
 * updateProgress reads the integer behind progressSource and writes only when it differs from the
 * last shown value. The window also records a range of its own, apart from the bar's: start puts
 * the bar at 0..0, which QProgressBar draws as a busy indicator, and stop copies the recorded
 * range back.
 */
#include "gui/TavroProgressWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

// Null when the dialog has no child bar of that name.
QProgressBar* bar(TavroProgressWindow& w) {
  return w.findChild<QProgressBar*>("progressBar");
}

// Records every finished(int) the dialog emits.
struct FinishedSpy {
  // The lambda captures this, so the spy has to stay at one address for as long as the dialog can
  // emit.
  explicit FinishedSpy(QDialog* d) {
    QObject::connect(d, &QDialog::finished, [this](int r) { results.push_back(r); });
  }
  std::vector<int> results;
};

std::pair<int, int> barRange(TavroProgressWindow& w) {
  return {bar(w)->minimum(), bar(w)->maximum()};
}

TEST(TavroProgressWindow, ShowsTitleTextAndABarWithoutText) {
  TavroProgressWindow w("Brisel processing image", "TAVRO Brisel v.1.0", 0, 10000);
  EXPECT_EQ(w.objectName(), "TavroProgressWindowClass");
  EXPECT_EQ(w.windowTitle(), "TAVRO Brisel v.1.0");
  auto* status = w.findChild<QLabel*>("statusText");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Brisel processing image");
  EXPECT_EQ(status->alignment(), Qt::AlignCenter);
  auto* icon = w.findChild<QLabel*>("appIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->text().isEmpty());
  EXPECT_EQ(icon->minimumSize(), QSize(32, 32));
  EXPECT_EQ(icon->maximumSize(), QSize(32, 32));
  ASSERT_NE(bar(w), nullptr);
  EXPECT_FALSE(bar(w)->isTextVisible());
  EXPECT_EQ(barRange(w), std::make_pair(0, 10000));
  EXPECT_EQ(bar(w)->value(), 0);
  EXPECT_TRUE(w.isModal());
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(w.findChildren<QAbstractButton*>().isEmpty());  // closing is the only cancel
  // -1 means that no value has been shown through the window yet, although the bar itself already
  // stands at 0.
  EXPECT_EQ(w.lastShownValue(), -1);
}

TEST(TavroProgressWindow, HeightIsFixedAt56) {
  TavroProgressWindow w("t", "title", 0, 100);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.height(), 56);
  EXPECT_EQ(w.minimumHeight(), 56);
  EXPECT_EQ(w.maximumHeight(), 56);
  EXPECT_EQ(w.minimumWidth(), 350);
  // Minimum and maximum height are both 56, so the requested 300 is cut back while the width of
  // 500 is taken.
  w.resize(500, 300);
  EXPECT_EQ(w.height(), 56);
  EXPECT_EQ(w.width(), 500);
}

// The constructor passes its range to the bar but leaves the record at 0..0, so the first stop
// changes nothing visible. After setRange the same start and stop bring back 0..10000.
TEST(TavroProgressWindow, ConstructorRangeIsNotRecordedSoStopRestoresEmptyRange) {
  TavroProgressWindow w("t", "title", 0, 10000);
  w.start();
  EXPECT_EQ(barRange(w), std::make_pair(0, 0));
  w.stop();
  EXPECT_EQ(barRange(w), std::make_pair(0, 0));

  w.setRange(0, 10000);
  w.start();
  EXPECT_EQ(barRange(w), std::make_pair(0, 0));
  w.stop();
  EXPECT_EQ(barRange(w), std::make_pair(0, 10000));
}

// The limit set last wins and drags the other along: a minimum of 50 lifts the maximum from 10 to
// 50, and a maximum of 5 pulls the minimum from 20 down to 5.
TEST(TavroProgressWindow, MinimumAndMaximumKeepTheRecordedRangeOrdered) {
  {
    TavroProgressWindow w("t", "title", 0, 100);
    w.setMaximum(10);
    w.setMinimum(50);
    EXPECT_EQ(w.recordedMinimum(), 50);
    EXPECT_EQ(w.recordedMaximum(), 50);
    // Copies the record to the bar, which shows that both hold the same ordered pair.
    w.stop();
    EXPECT_EQ(barRange(w), std::make_pair(50, 50));
  }
  {
    TavroProgressWindow w("t", "title", 0, 100);
    w.setMinimum(20);
    w.setMaximum(5);
    EXPECT_EQ(w.recordedMinimum(), 5);
    EXPECT_EQ(w.recordedMaximum(), 5);
  }
}

TEST(TavroProgressWindow, SetValueAlwaysWritesUpdateProgressOnlyOnChange) {
  TavroProgressWindow w("t", "title", 0, 10000);
  int changes = 0;
  QObject::connect(bar(w), &QProgressBar::valueChanged, [&] { ++changes; });

  w.updateProgress();  // no source attached: nothing
  EXPECT_EQ(w.lastShownValue(), -1);

  w.setValue(100);
  EXPECT_EQ(w.lastShownValue(), 100);
  EXPECT_EQ(bar(w)->value(), 100);

  int32_t source = 100;
  w.progressSource = &source;
  const int before = changes;
  // QProgressBar::reset puts the value one below the minimum, here -1, without the window knowing.
  // The last shown value stays 100, equal to the source, so the next update has nothing to write.
  bar(w)->reset();  // would show -1 afterwards if updateProgress wrote again
  w.updateProgress();
  EXPECT_EQ(bar(w)->value(), -1);  // unchanged source: the bar was not touched
  source = 2500;
  w.updateProgress();
  EXPECT_EQ(bar(w)->value(), 2500);
  EXPECT_EQ(w.lastShownValue(), 2500);
  EXPECT_GT(changes, before);
  EXPECT_EQ(source, 2500);  // the window never writes through the source

  // The same value twice through setValue reaches the bar both times.
  bar(w)->reset();
  w.setValue(2500);
  EXPECT_EQ(bar(w)->value(), 2500);
}

TEST(TavroProgressWindow, SetTextAndSetStatusChangeTheStatusLine) {
  TavroProgressWindow w("one", "title", 0, 10);
  auto* status = w.findChild<QLabel*>("statusText");
  w.setText("two");
  EXPECT_EQ(status->text(), "two");
  w.SetStatus("three");
  EXPECT_EQ(status->text(), "three");
}

// Rejecting hides the dialog but does not destroy it, so a caller still working may go on setting
// values; these neither fail nor finish it a second time.
TEST(TavroProgressWindow, EscapeRejectsOnceHidesAndLaterValuesAreHarmless) {
  TavroProgressWindow w("t", "title", 0, 10000);
  FinishedSpy finished(&w);
  w.show();
  w.setValue(0);
  QApplication::processEvents();
  ASSERT_TRUE(w.isVisible());

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent straight to the dialog, so the test does not depend on the desktop giving it keyboard
  // focus.
  QApplication::sendEvent(&w, &esc);
  QApplication::processEvents();

  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(finished.results.size(), 1u);
  EXPECT_EQ(finished.results[0], int(QDialog::Rejected));
  w.setValue(5000);
  EXPECT_EQ(bar(w)->value(), 5000);
  EXPECT_EQ(finished.results.size(), 1u);
}

TEST(TavroProgressWindow, CloseButtonRejectsLikeEscape) {
  TavroProgressWindow w("t", "title", 0, 10000);
  FinishedSpy finished(&w);
  w.show();
  QApplication::processEvents();
  // Closing has to give the same single Rejected result as Escape, since a caller learns of the
  // cancel through finished.
  w.close();
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(finished.results.size(), 1u);
  EXPECT_EQ(finished.results[0], int(QDialog::Rejected));
}

}  // namespace
