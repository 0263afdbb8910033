// The image window: deferred updates, tool and filter hand-over, temporary
// tools with held and added buttons, refusals while one runs, scroll bars.
#include "tests/view/ViewTestSupport.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>

namespace Tavro::DataView::Test {
namespace {

// Until no deferred report is due, with what the last one posted handed over.
bool settled(ImageWindow& window) {
  // Waiting this way keeps the event loop running, which the timer needs to fire. After a minute
  // the wait gives up and the caller gets false.
  const bool done = QTest::qWaitFor([&] { return !window.DeferredTimerRunning(); }, 60000);
  QCoreApplication::sendPostedEvents();
  return done;
}

TEST(ImageWindow, BuildsItsObjectTree) {
  ShownWindow shown;
  EXPECT_EQ(shown.window.objectName(), "ImageWindow");
  EXPECT_EQ(shown.gpu()->objectName(), "ImageWindowGPU");
  EXPECT_EQ(shown.views()->objectName(), "ImageWindowMuliViewport");
  EXPECT_EQ(shown.window.MasterViewport()->objectName(), "ImageWindowMasterViewport");
  EXPECT_EQ(shown.views()->SplitLine()->objectName(), "SplitterLine");
  // An unsplit window has no slave viewport, so callers must check for null or set a split mode
  // first. The two tab buttons exist from the start all the same.
  EXPECT_EQ(shown.window.SlaveViewport(), nullptr);
  EXPECT_EQ(shown.layout()->VerticalScrollBar()->objectName(), "VertScroll");
  EXPECT_EQ(shown.layout()->HorizontalScrollBar()->objectName(), "HorzScroll");
  EXPECT_EQ(shown.layout()->TabButton(0)->text(), "After");
  EXPECT_EQ(shown.layout()->TabButton(1)->text(), "Before");
}

TEST(ImageWindow, OneDeferredUpdatePerBurstAndNoneForAnUnchangedView) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(2000, 1500));
  RecordingTool tool;
  RecordingFilter filter;
  // The filter goes in first: SetFilter detaches the current tool, so in the reverse order the
  // tool would have no update to count.
  shown.window.SetFilter(&filter);
  shown.window.SetTool(&tool);
  // Showing the image and attaching leave updates pending. They have to run out before the counts
  // are taken, or the burst would seem to give more than one.
  ASSERT_TRUE(settled(shown.window));
  QSignalSpy spy(&shown.window, SIGNAL(DefferedUpdate()));
  const int toolBefore = tool.deferred, filterBefore = filter.deferred;
  // Ten different pivots, 900 to 990, each a real change of the view. They share one timer, so
  // signal, tool and filter each see a single update.
  for (int i = 0; i < 10; ++i) shown.window.SetImagePivot(DPoint{900.0 + 10 * i, 700.0});
  EXPECT_TRUE(shown.window.DeferredTimerRunning());
  ASSERT_TRUE(settled(shown.window));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(tool.deferred - toolBefore, 1);
  EXPECT_EQ(filter.deferred - filterBefore, 1);
  // The view has not changed since the last report, so neither value of the argument leads to
  // another one.
  shown.window.EmitDefferedUpdate(false);
  shown.window.EmitDefferedUpdate(true);
  ASSERT_TRUE(settled(shown.window));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(shown.window.DeferredTimerRunning());
  shown.window.SetFilter(nullptr);
}

TEST(ImageWindow, SetFilterAlwaysDetachesTheTool) {
  ShownWindow shown;
  RecordingTool tool;
  RecordingFilter filter;
  shown.window.SetTool(&tool);
  shown.window.SetFilter(&filter);
  EXPECT_EQ(shown.window.Tool(), nullptr);
  EXPECT_EQ(tool.window, nullptr);
  EXPECT_EQ(filter.window, &shown.window);
  shown.window.SetTool(&tool);
  // Setting the filter that is already there is no shortcut: the tool is still detached, and the
  // filter ends up attached as before.
  shown.window.SetFilter(&filter);  // the same filter again
  EXPECT_EQ(shown.window.Tool(), nullptr);
  EXPECT_EQ(tool.window, nullptr);
  EXPECT_EQ(shown.window.Filter(), &filter);
  EXPECT_EQ(filter.window, &shown.window);
  shown.window.SetFilter(nullptr);
  EXPECT_EQ(filter.window, nullptr);
}

TEST(ImageWindow, TemporaryToolStartsOnceAndEndsOnlyWhenRunning) {
  ShownWindow shown;
  RecordingTool tool, first, second;
  shown.window.SetTool(&tool);
  // Ending a temporary tool that does not run must not touch the cursor level. Were it raised here
  // as at a real end, it would stand at 2 and the cursor count would stay off by one.
  shown.window.SetTemporaryTool(nullptr);  // nothing runs: nothing happens
  EXPECT_EQ(shown.window.ToolCursorLevel(), 1);
  shown.window.SetTemporaryTool(&first);
  // While one temporary tool runs, another is turned away rather than queued or swapped in: it is
  // not attached, and the level drops once, from 1 to 0, not twice.
  shown.window.SetTemporaryTool(&second);
  EXPECT_EQ(shown.window.TemporaryTool(), &first);
  EXPECT_EQ(second.window, nullptr);
  EXPECT_EQ(shown.window.ToolCursorLevel(), 0);
  shown.window.SetTemporaryTool(nullptr);
  EXPECT_FALSE(shown.window.IsTemporaryToolActive());
  EXPECT_EQ(first.window, nullptr);
  EXPECT_EQ(shown.window.ToolCursorLevel(), 1);
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, SplitAndTabChangesAreRefusedDuringATemporaryTool) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
  shown.window.SetSplitMode(1, 0);
  // The spies start after the switch to tabs, so that change is not counted against the refusals.
  QSignalSpy modes(&shown.window, SIGNAL(SplitModeChanged(int)));
  QSignalSpy tabs(&shown.window, SIGNAL(SplitTabbedIndexChanged(int)));
  RecordingTool temporary;
  shown.window.SetTemporaryTool(&temporary);
  shown.window.SetSplitMode(2, 0);
  EXPECT_EQ(shown.window.SplitMode(), 1);
  shown.window.SetSplitTabbedIndex(1, true);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 0);
  EXPECT_TRUE(shown.layout()->TabButton(0)->isChecked());
  // The button is checkable and a click can flip its mark, so the refusal has to hold for the mark
  // as well as for the index. Otherwise the buttons would show one tab and the view another.
  QTest::mouseClick(shown.layout()->TabButton(1), Qt::LeftButton);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 0);
  EXPECT_TRUE(shown.layout()->TabButton(0)->isChecked());
  EXPECT_EQ(modes.count(), 0);
  EXPECT_EQ(tabs.count(), 0);
  shown.window.SetTemporaryTool(nullptr);
  // The same request that was refused above goes through once the temporary tool has ended, and it
  // is reported once.
  shown.window.SetSplitTabbedIndex(1, true);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 1);
  EXPECT_EQ(tabs.count(), 1);
}

TEST(ImageWindow, SameModeChangesOnlyTheDirection) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
  shown.window.SetSplitMode(2, 0);
  QSignalSpy modes(&shown.window, SIGNAL(SplitModeChanged(int)));
  QSignalSpy directions(&shown.window, SIGNAL(SplitDirectionChanged(int)));
  shown.window.SetSplitMode(2, 1);
  // Asking for the mode already set is not reported as a mode change, yet the new direction is
  // applied and reported on its own.
  EXPECT_EQ(modes.count(), 0);
  ASSERT_EQ(directions.count(), 1);
  EXPECT_EQ(directions.at(0).at(0).toInt(), 1);
  EXPECT_EQ(shown.window.SplitDirection(), 1);
}

// A held left button while Space starts the hand: the hand drags at once; a
// release meanwhile reaches the tool as held until the next press, which is
// swallowed. A button pressed meanwhile and released afterwards never
// reaches the tool.
TEST(ImageWindow, HeldAndAddedButtonsAroundTheSpaceHand) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
  RecordingTool tool, hand;
  tool.interruptible = true;
  shown.window.SetTool(&tool);
  shown.window.SetSpaceTool(&hand);
  QWindow* native = shown.window.windowHandle();
  FastViewport* master = shown.window.MasterViewport();
  // These events go to the native window, so the position is in the window's coordinates, not in
  // those of the drawing widget or the pane.
  const QPoint inWindow = shown.window.mapFromGlobal(shown.Global(master, QPoint(50, 60)));
  QCursor::setPos(shown.Global(master, QPoint(50, 60)));
  QTest::mouseMove(native, inWindow);

  // Held.
  QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  ASSERT_EQ(tool.Named("press").size(), 1u);
  QTest::keyPress(shown.gpu(), Qt::Key_Space);
  ASSERT_TRUE(shown.window.IsTemporaryToolActive());
  // The hand gets a press of its own at the pointer, (50, 60), because the button is already down
  // and no real press will follow to start its drag.
  ASSERT_EQ(hand.Named("press").size(), 1u);
  EXPECT_EQ(hand.Named("press")[0].pos, QPoint(50, 60));
  QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  EXPECT_EQ(hand.Named("release").size(), 1u);
  QTest::keyRelease(shown.gpu(), Qt::Key_Space);
  EXPECT_FALSE(shown.window.IsTemporaryToolActive());
  // The release went to the hand, so the tool has seen a press without an end. The window keeps
  // the button as held to make its next events fit that picture.
  EXPECT_EQ(shown.window.HeldButtons(), uint32_t(Qt::LeftButton));
  SendMove(shown.gpu(), shown.WidgetPos(master, QPoint(52, 60)));
  ASSERT_FALSE(tool.Named("move").empty());
  // The button is physically up by now; the left bit in this move comes from the held state.
  EXPECT_TRUE(tool.Named("move").back().buttons & Qt::LeftButton);
  // To the tool the button is still down, so a second press would not fit. This one ends the held
  // state, and its release then reaches the tool: one press, one release in all.
  QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  EXPECT_EQ(tool.Named("press").size(), 1u);  // swallowed
  EXPECT_EQ(shown.window.HeldButtons(), 0u);
  QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  EXPECT_EQ(tool.Named("release").size(), 1u);

  // Added.
  QTest::keyPress(shown.gpu(), Qt::Key_Space);
  ASSERT_TRUE(shown.window.IsTemporaryToolActive());
  QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  // Space goes up before the mouse button. The tool has not seen this press, so the window notes
  // the button as added and keeps back its release, which leaves the tool's count at 1.
  QTest::keyRelease(shown.gpu(), Qt::Key_Space);
  EXPECT_EQ(shown.window.AddedButtons(), uint32_t(Qt::LeftButton));
  QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, inWindow);
  EXPECT_EQ(tool.Named("release").size(), 1u);  // swallowed
  EXPECT_EQ(shown.window.AddedButtons(), 0u);
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, ScrollBarsFollowTheView) {
  ShownWindow shown;
  QScrollBar* h = shown.layout()->HorizontalScrollBar();
  QScrollBar* v = shown.layout()->VerticalScrollBar();
  struct Case {
    int iw, ih;
    double zoom;
    DPoint pivot;
  } cases[] = {
      {2000, 1500, 1.0, {1000, 750}},
      {2000, 1500, 0.5, {300, 1400}},
      {2000, 1500, 0.015, {10, 10}},
      {100, 80, 1.0, {50, 40}},  // smaller than the view: nothing to scroll
  };
  // The bars count in hundredths of a screen pixel. At zoom 1 an image 2000 wide in a view of 800
  // gives a maximum of 200000 - 80000 = 120000, and the pivot 1000 puts the value at 100 * (1000 -
  // 400) = 60000.
  for (const Case& c : cases) {
    shown.Show(shown.window.MasterViewport(), Ramp(c.iw, c.ih));
    shown.window.SetImagePivotZoom(c.pivot, c.zoom, false);
    const ISize view = shown.views()->ViewSize();
    const double s = shown.window.ImageScale().x;
    ASSERT_EQ(s, c.zoom);
    // The offset the view keeps: the pivot at the centre, clamped to the image.
    auto offset = [](double pivot, double scale, int viewExtent, int imageExtent) {
      const double scaled = imageExtent * scale;
      // Besides matching the idle bar, this return keeps the clamp below valid, which needs an
      // upper bound not under the lower one.
      if (viewExtent >= scaled) return 0.0;  // the bar shows no scrolling then
      // For an 800 by 600 view at zoom 0.5, the pivot (300, 1400) would give -250 and 400. The
      // first is held at 0, the second at 750 - 600 = 150.
      return std::round(std::clamp(pivot * scale - viewExtent / 2.0, 0.0, scaled - viewExtent));
    };
    const int hMax = std::max(0, int(std::lround(c.iw * s * 100)) - 100 * view.width);
    const int vMax = std::max(0, int(std::lround(c.ih * s * 100)) - 100 * view.height);
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum(), hMax) << c.iw << " " << c.zoom;
    EXPECT_EQ(v->maximum(), vMax) << c.iw << " " << c.zoom;
    if (hMax > 0) {
      EXPECT_EQ(h->value(), int(100 * offset(c.pivot.x, s, view.width, c.iw))) << c.zoom;
    }
    if (vMax > 0) {
      EXPECT_EQ(v->value(), int(100 * offset(c.pivot.y, s, view.height, c.ih))) << c.zoom;
    }
    EXPECT_EQ(h->pageStep(), 100 * view.width);
    EXPECT_EQ(v->pageStep(), 100 * view.height);
    const int single = int(std::lround(100 * s));
    // One step is one image pixel in the bar's units, but at least 1 so the arrows still move at
    // tiny zooms. At 0.015 the 1.5 rounds to 2.
    EXPECT_EQ(h->singleStep(), single < 2 ? 1 : single) << c.zoom;
  }
  // A null image has to take the ranges of the previous one down to nothing.
  shown.Show(shown.window.MasterViewport(), QImage());
  EXPECT_EQ(h->maximum(), 0);
  EXPECT_EQ(v->maximum(), 0);
}

TEST(ImageWindow, ScrollBarValueMovesThePivot) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(3000, 2000));
  shown.window.SetImagePivotZoom({1500, 1000}, 2.0, false);
  const ISize view = shown.views()->ViewSize();
  QScrollBar* h = shown.layout()->HorizontalScrollBar();
  QScrollBar* v = shown.layout()->VerticalScrollBar();
  h->setValue(123400);
  // The value 123400 is an offset of 1234 screen pixels to the left edge. Half the view is added
  // to reach the centre, and the zoom of 2 turns it into image pixels: for a view 800 wide, (1234
  // + 400) / 2 = 817.
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, (1234 + 0.5 * view.width) / 2.0);
  EXPECT_TRUE(shown.window.DeferredTimerRunning());
  v->setValue(56700);
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().y, (567 + 0.5 * view.height) / 2.0);
  // Moving one bar sets the pivot, which in turn updates both bars; the horizontal one must come
  // out of that round trip unchanged.
  EXPECT_EQ(h->value(), 123400);
}

TEST(ImageWindow, NeutralValuesWithoutAnImage) {
  ShownWindow shown;
  EXPECT_FALSE(shown.window.HasImage());
  EXPECT_EQ(shown.window.BaseImageSize(), ISize());
  EXPECT_EQ(shown.window.ImageZoom(), 1.0);
  EXPECT_FALSE(shown.window.ImageExceedsViewport());
  // There is no size to fit, so the zoom stays at 1 rather than becoming a ratio with a zero
  // extent.
  shown.window.Fit2Viewport();
  EXPECT_EQ(shown.window.ImageZoom(), 1.0);
}

}  // namespace
}  // namespace Tavro::DataView::Test
