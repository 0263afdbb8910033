// The fast viewport's geometry, sources, misuse reports and repaint
// scheduling; values come from the view formulas worked by hand.
#include "GLTestWindow.h"
#include "ShownViewportTest.h"
#include "ViewportSupport.h"

#include "cmm/ManagerCMM.h"
#include "cmm/Profile.h"
#include "gpu/CacheEntry.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gpu/SelectionDI.h"
#include "gpu/VirtualImage.h"
#include "storage/CMMInterface.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Tavro::GPU {
namespace {

using Tavro::Test::colourPyramid;
using Tavro::Test::maskPyramid;
using Tavro::Test::solidPyramid;

// ---- mapping ----

struct PivotCase {
  // The label goes into SCOPED_TRACE, so a failing row names itself.
  const char* name;
  int iw, ih, W, H;
  double scale;
  // The image point, in unscaled image pixels, that is asked to lie at the middle of the view.
  DPoint pivot;
  // 0 clamps both axes, 1 leaves the horizontal axis unclamped and -1 the vertical one.
  int split;
  // The expected offset in scaled pixels. It is what the mapping subtracts, so a negative value
  // means that the image starts inside the view.
  double ox, oy;
};

// On each axis the offset is pivot x scale - view / 2, held between 0 and image x scale - view.
// "Clamped at the end" wants 900 - 150 = 750 but gets 1000 - 300 = 700, and "scaled" gets 300 x 2
// - 150 = 450. An image smaller than the view takes half the difference instead: (101 - 200) / 2 =
// -49.5 becomes -50. A freed axis skips both rules, so the small image yields 10 - 150 = -140
// across while its other axis is still centred at (50 - 200) / 2 = -75.
TEST(FastViewport, OffsetCentresClampsAndFreesAxes) {
  const PivotCase cases[] = {
      // Narrower than the view: centred whatever the pivot, halves away from zero.
      {"odd image centred", 101, 51, 200, 100, 1.0, {0, 0}, 0, -50, -25},
      {"even image, odd view", 100, 50, 201, 101, 1.0, {90, 40}, 0, -51, -26},
      {"clamped at the start", 1000, 800, 300, 200, 1.0, {100, 50}, 0, 0, 0},
      {"clamped at the end", 1000, 800, 300, 200, 1.0, {900, 780}, 0, 700, 600},
      {"inside", 1000, 800, 300, 200, 1.0, {500, 400}, 0, 350, 300},
      {"scaled", 1000, 800, 300, 200, 2.0, {300, 200}, 0, 450, 300},
      {"horizontal axis free", 1000, 800, 300, 200, 1.0, {100, 50}, 1, -50, 0},
      {"vertical axis free", 1000, 800, 300, 200, 1.0, {100, 50}, -1, 0, -50},
      {"free axis of a small image", 100, 50, 300, 200, 1.0, {10, 10}, 1, -140, -75},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto base = solidPyramid(c.iw, c.ih, Qt::white);
    FastViewport vp;
    vp.ConnectDataSource(base.get(), {0, 0}, 0);
    vp.SetViewportRect(IRect(0, 0, c.W, c.H));
    vp.SetSplitSign(c.split);
    vp.SetImagePivotScale(c.pivot, {c.scale, c.scale}, false);
    // Applying the same pivot once more at the scale now in force must lead to the same offset.
    vp.SetImagePivot(c.pivot, false);
    EXPECT_EQ(vp.ViewportOffset().x, c.ox);
    EXPECT_EQ(vp.ViewportOffset().y, c.oy);
    // A source has to be disconnected before it is destroyed; ConnectedSourceOrDecorationDestroyed
    // below shows that the process dies otherwise.
    vp.DisconnectDataSource(base.get());
  }
}

// After clamping, the pivot is recomputed from the offset, so that it names what is really in the
// middle: (0 + 300 / 2, 0 + 200 / 2) = (150, 100) in place of the (100, 50) asked for. The
// requested pivot is overwritten too, so code that needs the original value must keep its own
// copy.
TEST(FastViewport, PivotBecomesTheCentreOfTheVisibleArea) {
  auto base = solidPyramid(1000, 800, Qt::white);
  FastViewport vp;
  vp.ConnectDataSource(base.get(), {0, 0}, 0);
  vp.SetViewportRect(IRect(0, 0, 300, 200));
  vp.SetImagePivot({100, 50}, false);  // offset clamped to 0
  EXPECT_DOUBLE_EQ(vp.ImagePivot().x, 150);
  EXPECT_DOUBLE_EQ(vp.ImagePivot().y, 100);
  EXPECT_DOUBLE_EQ(vp.RequestedPivot().x, 150);
  vp.SetSplitSign(1);
  // The vertical offset is still clamped to 0 here, yet the pivot is not recomputed on either
  // axis.
  vp.SetImagePivot({100, 50}, false);  // a split view keeps the pivot it was given
  EXPECT_DOUBLE_EQ(vp.ImagePivot().x, 100);
  EXPECT_DOUBLE_EQ(vp.ImagePivot().y, 50);
  vp.DisconnectDataSource(base.get());
}

struct ZoomCase {
  const char* name;
  double requested;
  // True rounds to three decimals and limits the zoom to 0.01..64; false truncates to six decimals
  // without those limits.
  bool testRange;
  // Two results are kept: current is what the mapping uses, stored is the bare rounded or
  // truncated request. They part at the extremes, where 5e-7 is stored as 0 but used as 1e-6 so
  // that dividing by the zoom stays possible, and where 0.9999995 is stored as 0.999999 but used
  // as exactly 1.
  double current, stored;
};

// No source and no view size are needed, because the zoom is settled from the request alone.
TEST(FastViewport, ZoomIsSettledOnTheLadderOrTruncated) {
  const ZoomCase cases[] = {
      {"rounded to three decimals", 2.0004, true, 2.0, 2.0},
      {"kept to six decimals", 2.0004, false, 2.0004, 2.0004},
      {"below the ladder", 0.004, true, 0.01, 0.01},
      {"above the ladder", 100, true, 64, 64},
      {"tiny zoom floored for division", 5e-7, false, 1e-6, 0.0},
      {"near one snaps to one", 0.9999995, false, 1.0, 0.999999},
      {"halves round away", 1.2346, true, 1.235, 1.235},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    FastViewport vp;
    // scale.y only decides whether anything changes.
    vp.SetImagePivotScale({0, 0}, {c.requested, 7}, c.testRange);
    // Both axes end with the zoom taken from x; the 7 passed for y shows up nowhere.
    EXPECT_DOUBLE_EQ(vp.ImageScale().x, c.current);
    EXPECT_DOUBLE_EQ(vp.ImageScale().y, c.current);
    EXPECT_DOUBLE_EQ(vp.RequestedScale().x, c.stored);
    EXPECT_DOUBLE_EQ(vp.ImageZoom(), c.current);
  }
}

// With no view size there is no ratio to fit to, so the rectangle is ignored: the zoom returns to
// 1 and the pivot to the middle of the 400 x 300 image.
TEST(FastViewport, FitRectOnAnEmptyViewportResets) {
  auto base = solidPyramid(400, 300, Qt::white);
  FastViewport vp;
  vp.ConnectDataSource(base.get(), {0, 0}, 0);
  vp.SetImagePivotScale({10, 10}, {3, 3}, false);
  vp.FitRect(IRect(0, 0, 50, 50), true);
  EXPECT_EQ(vp.ImageScale().x, 1.0);
  EXPECT_NEAR(vp.ImagePivot().x, 200, 1e-4);
  EXPECT_NEAR(vp.ImagePivot().y, 150, 1e-4);
  // With a size the rectangle fills the smaller ratio: min(200/400, 100/300).
  vp.SetViewportRect(IRect(0, 0, 200, 100));
  vp.FitImage(false);
  // The ratio 100 / 300 = 0.33333... is settled like any other zoom: six decimals truncated
  // without the range test, three decimals with it.
  EXPECT_DOUBLE_EQ(vp.ImageZoom(), 0.333333);
  vp.FitImage(true);
  EXPECT_DOUBLE_EQ(vp.ImageZoom(), 0.333);
  vp.DisconnectDataSource(base.get());
}

// Viewport = (image + source offset) x scale - viewport offset, and the way back inverts that. The
// round numbers come from a 300 x 200 view at zoom 2 around (500, 400): 1000 - 150 = 850 and 800 -
// 100 = 700. Thus image point (430, 360) lands on (860 - 850, 720 - 700) = (10, 20).
TEST(FastViewport, MappingsFollowScaleOffsetAndSourceOffset) {
  auto base = solidPyramid(1000, 800, Qt::white);
  auto overlay = solidPyramid(100, 100, Qt::red);
  FastViewport vp;
  vp.ConnectDataSource(base.get(), {0, 0}, 0);
  vp.ConnectDataSource(overlay.get(), {10, 20}, 2);
  vp.SetViewportRect(IRect(0, 0, 300, 200));
  vp.SetImagePivotScale({500, 400}, {2, 2}, false);  // offset (850, 700)
  ASSERT_EQ(vp.ViewportOffset().x, 850);
  ASSERT_EQ(vp.ViewportOffset().y, 700);
  const DPoint v = vp.MapImageToViewport(DPoint{430, 360});
  EXPECT_DOUBLE_EQ(v.x, 10);
  EXPECT_DOUBLE_EQ(v.y, 20);
  const DPoint w = vp.MapImageToViewport(DPoint{430, 360}, overlay.get());  // plus (10, 20) x 2
  EXPECT_DOUBLE_EQ(w.x, 30);
  EXPECT_DOUBLE_EQ(w.y, 60);
  // The inverse takes the source offset off last: (30 + 850) / 2 - 10 = 430 and (60 + 700) / 2 -
  // 20 = 360.
  const DPoint back = vp.MapViewportToImage(DPoint{30, 60}, overlay.get());
  EXPECT_DOUBLE_EQ(back.x, 430);
  EXPECT_DOUBLE_EQ(back.y, 360);
  const DPoint t = vp.MapViewportToImage(IPoint{3, 1});  // (426.5, 350.5) truncated
  EXPECT_EQ(t.x, 426);
  EXPECT_EQ(t.y, 350);
  // Rectangles: the integer form rounds halves away from zero.
  EXPECT_EQ(vp.MapImageToViewport(IRect(425, 350, 426, 351)), IRect(0, 0, 2, 2));
  // The non-empty forms never return an empty rectangle.
  const DRect line = vp.MapImageToViewportNonEmpty(DRect(430, 360, 430, 370));
  EXPECT_FALSE(line.isEmpty());
  // The zero width is widened by the float constant, hence the cast; comparing with a plain 1e-5
  // would fail. A float has few enough bits that adding it to 10 and subtracting again loses
  // nothing in double.
  EXPECT_DOUBLE_EQ(line.right - line.left, double(1e-5f));
  const DRect dot = vp.MapViewportToImageNonEmpty(DRect(5, 5, 5, 5));
  EXPECT_DOUBLE_EQ(dot.bottom - dot.top, double(1e-5f));
  // The visible image area, clipped to the image or not.
  const DRect vis = vp.VisibleImageRect(nullptr, true);
  // The edges are the view's corners mapped back: 850 / 2 = 425, (850 + 300) / 2 = 575 and (700 +
  // 200) / 2 = 450.
  EXPECT_DOUBLE_EQ(vis.left, 425);
  EXPECT_DOUBLE_EQ(vis.right, 575);
  EXPECT_DOUBLE_EQ(vis.bottom, 450);
  const DRect ovl = vp.VisibleImageRect(overlay.get(), true);  // (415, 330)..(565, 430) within 100 x 100
  // In the overlay's own coordinates the visible part begins at x = 415, beyond its width of 100,
  // so clipping leaves nothing.
  EXPECT_TRUE(ovl.isEmpty());
  const DAffineTransform m = vp.ImageToViewportTransform();
  // The scale sits on the diagonal and the negated offset in elements 6 and 7, the same formula as
  // the point mapping without a source offset.
  EXPECT_EQ(m.m[0], 2);
  EXPECT_EQ(m.m[6], -850);
  EXPECT_EQ(m.m[7], -700);
  EXPECT_EQ(m.extra[0], 0u);
  vp.DisconnectDataSource(overlay.get());
  vp.DisconnectDataSource(base.get());
}

// ---- sources ----

TEST(FastViewport, ItemsAreKeptInRankOrder) {
  std::vector<std::unique_ptr<DataStorage::DataPyramid>> sources;
  FastViewport vp;
  const int modes[] = {8, 0, 3, 2, 6, 9, 1, 4};
  for (int m : modes) {
    // Mode 8 is given a mask pyramid and is the one mode here that yields a SelectionDI, which the
    // loop over the items checks.
    sources.push_back(m == 8 ? maskPyramid(16, 16, [](int, int) { return 200; }) : solidPyramid(16, 16, Qt::red));
    vp.ConnectDataSource(sources.back().get(), {0, 0}, m);
  }
  std::vector<int> order;
  for (DrawItemWO* i : vp.Items()) {
    order.push_back(i->DrawMode());
    EXPECT_EQ(dynamic_cast<SelectionDI*>(i) != nullptr, i->DrawMode() == 8);
  }
  // Modes 3 to 6 share one rank and keep their connection order.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 6, 4, 8, 9}));
  for (auto& s : sources) vp.DisconnectDataSource(s.get());
  EXPECT_TRUE(vp.Items().empty());
}

// A viewport on a shown widget, so that it becomes ready, maps and signals.
class FastViewportOnWidget : public Tavro::Test::ShownViewportTest {
protected:
  void SetUp() override {
    ShownViewportTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // for before the viewport is used.
    if (HasFatalFailure()) return;
    vp.SetClock(clock.function());
  }
  // One paint cycle, after which nothing is pending.
  void settle() {
    win.top()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(win.top(), 60000));
    for (int i = 0; i < 20 && (i == 0 || vp.TimerActive()); ++i) win.paintAndRead();
  }

  // Time moves only when a test changes clock.now, so the tick arithmetic does not depend on the
  // speed of the machine.
  Tavro::Test::ManualClock clock;
};

// Of two base images one is shown at a time. A newly connected second base stays hidden until it
// is made visible, which hides the first, and disconnecting the visible one brings the other back.
TEST_F(FastViewportOnWidget, SecondBaseStartsHiddenAndAlternates) {
  auto* a = keep(solidPyramid(400, 300, Qt::red));
  auto* b = keep(solidPyramid(400, 300, Qt::blue));
  QSignalSpy based(&vp, &FastViewport::SetBaseImage);
  vp.ConnectDataSource(a, {0, 0}, 0);
  EXPECT_EQ(vp.Readiness(), 1);
  EXPECT_EQ(based.count(), 1);
  vp.ConnectDataSource(b, {0, 0}, 0);
  EXPECT_TRUE(vp.ItemOf(a)->IsVisible());
  EXPECT_FALSE(vp.ItemOf(b)->IsVisible());
  vp.SetImagePivotScale({120, 90}, {2, 2}, false);
  // Read back rather than assumed, because clamping may have moved the pivot away from the (120,
  // 90) asked for.
  const DPoint pivot = vp.ImagePivot();
  vp.SetSourceVisible(b, true, true);
  EXPECT_FALSE(vp.ItemOf(a)->IsVisible());
  EXPECT_TRUE(vp.ItemOf(b)->IsVisible());
  // Disconnecting the shown one shows the other; the same size keeps the view.
  vp.DisconnectDataSource(b);
  EXPECT_TRUE(vp.ItemOf(a)->IsVisible());
  EXPECT_EQ(vp.ImageZoom(), 2.0);
  EXPECT_DOUBLE_EQ(vp.ImagePivot().x, pivot.x);
  EXPECT_DOUBLE_EQ(vp.ImagePivot().y, pivot.y);
}

// When the shown base changes size, the pivot is scaled by the size ratio so that the same part of
// the picture stays in the middle: 800 / 400 = 2 turns (100, 80) into (200, 160). A pivot given
// through StorePivot is taken to be in the new image's pixels already and is not scaled.
TEST_F(FastViewportOnWidget, ABaseOfDoubleSizeScalesTheRequestedPivot) {
  struct Case {
    const char* name;
    bool stored;
    DPoint expected;
  } cases[] = {{"scaled with the image", false, {200, 160}}, {"stored pivot applied as given", true, {100, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* small = keep(solidPyramid(400, 300, Qt::red));
    auto* large = keep(solidPyramid(800, 600, Qt::blue));
    vp.ConnectDataSource(small, {0, 0}, 0);
    vp.SetImagePivot({100, 80}, false);
    // Makes sure that clamping left the pivot alone; otherwise the doubled value below would start
    // from another number.
    ASSERT_DOUBLE_EQ(vp.ImagePivot().x, 100);
    if (c.stored) vp.StorePivot({100, 80});
    vp.ConnectDataSource(large, {0, 0}, 0);
    vp.SetSourceVisible(large, true, true);
    EXPECT_DOUBLE_EQ(vp.ImagePivot().x, c.expected.x);
    EXPECT_DOUBLE_EQ(vp.ImagePivot().y, c.expected.y);
    EXPECT_EQ(vp.BaseImageSize(), (ISize{800, 600}));
    // Both sources go, so that the next case begins without a base image again.
    vp.DisconnectDataSource(large);
    vp.DisconnectDataSource(small);
  }
}

// Mode 8 needs another class of item, so switching into or out of it builds a new object and hands
// over offset, visibility and opacity. A pointer from ItemOf must therefore be fetched again after
// such a switch; between modes of one rank it stays the same.
TEST_F(FastViewportOnWidget, SelectionModeReplacesTheItem) {
  auto* base = keep(solidPyramid(64, 64, Qt::white));
  auto* mask = keep(maskPyramid(64, 64, [](int x, int) { return x < 32 ? 255 : 0; }));
  vp.ConnectDataSource(base, {0, 0}, 0);
  vp.ConnectDataSource(mask, {3, 4}, 5, 1, nullptr, 0.5f);
  DrawItemWO* before = vp.ItemOf(mask);
  ASSERT_TRUE(dynamic_cast<VirtualImage*>(before));
  // Hidden before the switch, to show that the new item does not come up visible.
  vp.SetSourceVisible(mask, false, false);
  vp.SetSourceDrawMode(mask, 8, true);
  DrawItemWO* sel = vp.ItemOf(mask);
  ASSERT_TRUE(dynamic_cast<SelectionDI*>(sel));
  EXPECT_EQ(sel->Offset().x, 3);
  EXPECT_EQ(sel->Offset().y, 4);
  EXPECT_FALSE(sel->IsVisible());
  // Fixed mode and opacity, whatever is set.
  sel->SetDrawMode(2);
  sel->SetOpacity(0.25f);
  EXPECT_EQ(sel->DrawMode(), 8);
  EXPECT_EQ(sel->Opacity(), 1.0f);
  // The opacity of 0.5 given at connection does not come back: the selection item reports 1, and
  // that is the value handed over.
  vp.SetSourceDrawMode(mask, 6, true);
  auto* back = dynamic_cast<VirtualImage*>(vp.ItemOf(mask));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Opacity(), 1.0f);  // taken over from the selection item
  EXPECT_EQ(back->DrawMode(), 6);
  // Same rank: the object stays.
  vp.SetSourceDrawMode(mask, 3, true);
  EXPECT_EQ(vp.ItemOf(mask), back);
}

// The object name picks the delay: a viewport called "NavigatorViewport" repaints 500 ms after a
// source update, the other name gives 1 ms.
TEST_F(FastViewportOnWidget, SourceUpdatesRepaintSoonOrLateInTheNavigator) {
  struct Case {
    const char* name;
    int interval;
  } cases[] = {{"FastViewport", 1}, {"NavigatorViewport", 500}};
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vp.setObjectName(c.name);
    // A timer left running by the previous case would merge with the new request and hide its
    // interval, so everything pending is painted first.
    settle();
    ASSERT_FALSE(vp.TimerActive());
    // Compared with its earlier value and not with false, since only a change caused by the update
    // matters.
    const bool full = vp.FullRepaintPending();
    // The signal is emitted through the meta-object with a direct connection, so the slot runs
    // before the call returns and can find base as its sender.
    QMetaObject::invokeMethod(base, "Updated", Qt::DirectConnection, Q_ARG(int, 77));
    EXPECT_TRUE(vp.TimerActive());
    EXPECT_EQ(vp.RepaintInterval(), c.interval);
    EXPECT_EQ(vp.FullRepaintPending(), full);  // painted as a partial redraw
  }
}

// A new request replaces the pending timer only when twice its delay is still shorter than the
// pending one. Requests that leave the timer alone are counted as well, hence 3 at the end.
TEST_F(FastViewportOnWidget, RequestsCoalesceOnTheTimer) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  settle();
  vp.Repaint(500);
  EXPECT_EQ(vp.RepaintInterval(), 500);
  vp.Repaint(300);  // 600 >= 500: the pending timer stays
  EXPECT_EQ(vp.RepaintInterval(), 500);
  vp.Repaint(200);  // 400 < 500: replaced
  EXPECT_EQ(vp.RepaintInterval(), 200);
  EXPECT_EQ(vp.RepaintRequests(), 3);
}

// Elapsed time is counted in whole steps of 32 ms and the remainder is carried over. After 20 ms
// no step is complete and nothing moves; after 70 ms two are, so the reference advances by 64 and
// the remaining 6 ms count towards the next tick. Setting the reference to the current time
// instead would lose them and let the ticks drift.
TEST_F(FastViewportOnWidget, TicksFallOnWholeQuanta) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  settle();
  const int64_t t0 = clock.now;
  vp.Repaint(32);
  ASSERT_EQ(vp.ReferenceTime(), t0);
  clock.now = t0 + 20;
  vp.TimerTick();
  EXPECT_EQ(vp.TickCounter(), 0);
  EXPECT_EQ(vp.ReferenceTime(), t0);
  EXPECT_FALSE(vp.TickFlag());
  clock.now = t0 + 70;
  vp.TimerTick();
  EXPECT_EQ(vp.TickCounter(), 2);
  EXPECT_EQ(vp.ReferenceTime(), t0 + 64);
  EXPECT_TRUE(vp.TickFlag());
}

TEST_F(FastViewportOnWidget, ShortRequestWithoutActiveWindowGoesStraightToTheWidget) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  settle();
  // The direct route needs a context, so its presence is checked before the window is made
  // inactive.
  ASSERT_TRUE(win.widget()->HasGLContext());
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  vp.Repaint(10);
  EXPECT_FALSE(vp.TimerActive());
  // A request passed straight to the widget is not counted as pending, so nothing waits for a
  // later tick.
  EXPECT_EQ(vp.RepaintRequests(), 0);
  vp.Repaint(40);  // long enough to be worth the timer
  EXPECT_TRUE(vp.TimerActive());
}

// OnTestPaintGPU answers through its two counters: whether there is something to draw and whether
// the buffers are to be presented. It also collects the region that the following paint uses.
TEST_F(FastViewportOnWidget, NothingDirtyPaintsNothingButPresents) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  settle();
  // The paint handlers are called directly here, outside the widget's own paint cycle, so the test
  // has to make the context current and release it itself.
  ASSERT_TRUE(win.widget()->MakeCurrent());
  int paints = 0, present = 0;
  vp.OnTestPaintGPU(false, &paints, &present);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(present, 1);
  EXPECT_TRUE(vp.RepaintRegion().isEmpty());
  paints = present = 0;
  vp.OnTestPaintGPU(true, &paints, &present);  // a forced repaint draws the whole view
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(present, 1);
  ASSERT_EQ(vp.RepaintRegion().size(), 1u);
  EXPECT_EQ(vp.RepaintRegion().rects()[0], IRect(0, 0, 100, 100));
  // Carries out the paint that the forced call announced, while the context is still current.
  vp.OnPaintGPU();
  win.widget()->DoneCurrent();
}

TEST_F(FastViewportOnWidget, HiddenWindowStopsTheTimerAndKeepsTheRequest) {
  auto* base = keep(solidPyramid(100, 100, Qt::white));
  vp.ConnectDataSource(base, {0, 0}, 0);
  settle();
  vp.Repaint(40);
  ASSERT_TRUE(vp.TimerActive());
  // The window is no longer exposed: ticking stops instead of sleeping or
  // spinning, and the request is kept.
  win.widget()->windowHandle()->hide();
  // Far more than the 40 ms asked for, so the tick is due and only the hidden window can hold the
  // paint back.
  clock.now += 100;
  vp.TimerTick();
  EXPECT_FALSE(vp.TimerActive());
  EXPECT_EQ(vp.RepaintRequests(), 1);
  win.widget()->windowHandle()->show();
  // Called directly, so that the restart does not depend on when the window system reports the
  // window as shown.
  vp.OnVisibleChanged(true);
  EXPECT_TRUE(vp.TimerActive());
}

// ---- misuse ----

TEST(FastViewport, MisuseIsReportedAndChangesNothing) {
  auto base = solidPyramid(16, 16, Qt::white);
  auto other = solidPyramid(16, 16, Qt::white);
  FastViewport vp;
  Decoration d;
  vp.ConnectDataSource(base.get(), {0, 0}, 0);
  vp.ConnectDecoration(&d);
  // The slots are wired by hand without ConnectDataSource, so that they run with a real sender for
  // which the viewport has no item. The cases "without sender" call the slots directly, where Qt
  // has no sender to report.
  QObject::connect(other.get(), &DataStorage::DataPyramid::Updated, &vp, &FastViewport::SourceUpdated);
  QObject::connect(other.get(), &DataStorage::DataPyramid::ProfileChanged, &vp, &FastViewport::SourceFullRepaint);
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* category;
    const char* text;
  } cases[] = {
      {"source twice",
       [&] {
         vp.ConnectDataSource(base.get(), {0, 0}, 2);
       },
       "lib.dv", "Attempt connect data source twice\n"},
      {"unknown source", [&] { vp.DisconnectDataSource(other.get()); }, "lib.dv",
       "Data source not connected to this viewport\n"},
      {"decoration twice", [&] { vp.ConnectDecoration(&d); }, "lib.dv", "Attempt connect decoration twice\n"},
      {"unknown decoration",
       [&] {
         Decoration e;
         vp.DisconnectDecoration(&e);
       },
       "lib.dv", "Decoration not connected to this viewport\n"},
      {"null decoration", [&] { EXPECT_FALSE(vp.IsConnected(static_cast<Decoration*>(nullptr))); }, "lib.dv",
       "FastViewport::IsConnected(Decoration==nullptr)\n"},
      {"null source", [&] { EXPECT_FALSE(vp.IsConnected(static_cast<DataStorage::DataPyramid*>(nullptr))); }, "lib.dv",
       "FastViewport::IsConnected(DataPyramid==nullptr)\n"},
      {"update without sender", [&] { vp.SourceUpdated(1); }, "lib.dv", "Can't determine updated source sender\n"},
      {"recreation without sender", [&] { vp.SourceRecreated(1); }, "lib.dv",
       "Can't determine recreated source sender\n"},
      {"profile change without sender", [&] { vp.SourceFullRepaint(1); }, "lib.dv",
       "Can't determine recreated source sender\n"},
      {"update of an unknown source",
       [&] { QMetaObject::invokeMethod(other.get(), "Updated", Qt::DirectConnection, Q_ARG(int, 3)); }, "lib.dv",
       "Data source not connected to this viewport\n"},
      {"profile change of an unknown source",
       [&] { QMetaObject::invokeMethod(other.get(), "ProfileChanged", Qt::DirectConnection, Q_ARG(int, 3)); }, "lib.ds",
       "Data source not connected to this viewport\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh log for each case, so that a message from an earlier one cannot satisfy the check.
    Tavro::Test::MessageLog log;
    c.act();
    EXPECT_TRUE(log.contains(c.category, QString::fromLatin1(c.text)));
    EXPECT_EQ(vp.Items().size(), 1u);
    EXPECT_EQ(vp.Decorations().size(), 1u);
  }
  // Needed before the end of the scope: d is declared after vp and so is destroyed first, which
  // would end the process if it were still connected.
  vp.DisconnectDecoration(&d);
  vp.DisconnectDataSource(base.get());
}

TEST(FastViewportDeathTest, ConnectedSourceOrDecorationDestroyed) {
  // This style runs the binary anew for the dying statement instead of only forking, which matters
  // in a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto base = solidPyramid(16, 16, Qt::white);
        FastViewport vp;
        vp.ConnectDataSource(base.get(), {0, 0}, 2);
        base.reset();
      },
      "Data source destroyed before disconnect from viewport");
  EXPECT_DEATH(
      {
        FastViewport vp;
        auto d = std::make_unique<Decoration>();
        vp.ConnectDecoration(d.get());
        d.reset();
      },
      "Decoration destroyed before disconnect from viewport");
}

// Only an item whose colours are converted to the monitor profile depends on it. The source with a
// profile is marked for a recheck, while the mask is drawn directly and keeps its cache.
TEST(FastViewport, MonitorChangeInvalidatesOnlyTransformedItems) {
  const CMM::ProfilePtr srgb =
      DataStorage::ProfileLookup::instance().profile(DataStorage::ProfileLookup::builtinProfileName(2));
  auto adobe = makePtr<CMM::cProfile>();
  // Relies on a profile file installed on the system; without it the test stops here as failed.
  ASSERT_TRUE(adobe->load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
  ASSERT_TRUE(srgb);
  auto rgb = solidPyramid(16, 16, Qt::red);
  rgb->setProfile(srgb);
  auto mask = maskPyramid(16, 16, [](int, int) { return 255; });
  FastViewport vp;
  vp.ConnectDataSource(rgb.get(), {0, 0}, 0);
  vp.ConnectDataSource(mask.get(), {0, 0}, 3);
  // The arguments are the new profile and the old one. The old one must equal what the viewport
  // holds, which is null at first.
  vp.MonitorProfileChanged(adobe, CMM::ProfilePtr());
  ASSERT_EQ(vp.MonitorProfile(), adobe);
  auto* converted = static_cast<VirtualImage*>(vp.ItemOf(rgb.get()));
  auto* direct = static_cast<VirtualImage*>(vp.ItemOf(mask.get()));
  ASSERT_TRUE(converted->grid.CacheEntry(rgb.get(), converted->Channels(), vp.MonitorProfile()));
  ASSERT_TRUE(direct->grid.CacheEntry(mask.get(), direct->Channels(), vp.MonitorProfile()));
  ASSERT_FALSE(converted->IsDirect());
  ASSERT_TRUE(direct->IsDirect());
  // A change from a profile the viewport does not hold is ignored.
  vp.MonitorProfileChanged(srgb, CMM::ProfilePtr());
  EXPECT_FALSE(converted->grid.recheck);
  vp.MonitorProfileChanged(srgb, adobe);
  EXPECT_EQ(vp.MonitorProfile(), srgb);
  EXPECT_TRUE(converted->grid.recheck);
  EXPECT_FALSE(direct->grid.recheck);
  vp.DisconnectDataSource(mask.get());
  vp.DisconnectDataSource(rgb.get());
}

// Decorations are sorted by ascending orderKey, and equal keys keep the order of connection. So
// low with key 2 comes first although it is connected last.
TEST(FastViewport, DecorationsKeepOrderKeysAndConnectionOrder) {
  FastViewport vp;
  Decoration a, b, c, low;
  a.orderKey = b.orderKey = c.orderKey = 5;
  low.orderKey = 2;
  for (Decoration* d : {&a, &b, &c, &low}) vp.ConnectDecoration(d);
  // The viewport's own caption decoration (key 1) is not connected before a caption.
  EXPECT_EQ(vp.Decorations(), (std::vector<Decoration*>{&low, &a, &b, &c}));
  EXPECT_TRUE(a.IsConnectedFlag());
  // The decorations are declared after vp and destroyed before it, so each has to be disconnected
  // here.
  for (Decoration* d : {&a, &b, &c, &low}) vp.DisconnectDecoration(d);
  EXPECT_FALSE(a.IsConnectedFlag());
}

TEST(FastViewport, SchemeSettersSignalOnlyRealChanges) {
  FastViewport vp;
  QSignalSpy spy(&vp, &FastViewport::EffectSchemeChanged);
  // This colour and the mask colour below equal the viewport's initial values, and the grid is set
  // to what was just read, so no signal may follow.
  vp.SetBackgroundColor(QColor(136, 136, 136));
  vp.SetMaskColor(QColor(255, 0, 0, 128));
  FastViewport::sSchemePattern p = vp.TransparencyGrid();
  vp.SetTransparencyGrid(p);
  EXPECT_EQ(spy.count(), 0);
  p.size = 16;
  vp.SetTransparencyGrid(p);
  vp.SetMaskColor(QColor(0, 0, 255, 128));
  ASSERT_EQ(spy.count(), 2);
  // The argument tells which part of the scheme changed: 1 for the transparency grid, 3 for the
  // mask colour.
  EXPECT_EQ(spy[0][0].toInt(), 1);
  EXPECT_EQ(spy[1][0].toInt(), 3);
  EXPECT_FALSE(vp.TransparencyGrid().valid);
}

}  // namespace
}  // namespace Tavro::GPU
