// The hand and the magnifier: ladder steps at the pointer, pans, the zoom
// rectangle and its threshold, the key modes, and the window's Space hand.
#include "tests/view/ViewTestSupport.h"

#include "gpu/ShapeArea.h"
#include "gpu/Zoom.h"
#include "view/MoveTool.h"
#include "view/ZoomTool.h"

#include <algorithm>
#include <cmath>

namespace Tavro::DataView::Test {
namespace {

struct ToolWindow : ShownWindow {
  explicit ToolWindow(AbstractTool* tool, int iw = 2000, int ih = 1500) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    window.SetImagePivotZoom({iw / 2.0, ih / 2.0}, 1.0, false);
    window.SetTool(tool);
  }
  ~ToolWindow() { window.SetTool(nullptr); }
  DPoint ImageAt(const QPoint& p) { return window.MapViewportToImage(DPoint{double(p.x()), double(p.y())}); }
};

bool Press(AbstractTool& t, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  bool a = false;
  t.OnMousePress(p, b, Qt::NoModifier, b, &a, 0, nullptr);
  return a;
}
bool Move(AbstractTool& t, QPoint p, Qt::MouseButtons b = Qt::LeftButton) {
  bool a = false;
  t.OnMouseMove(p, b, Qt::NoModifier, &a, 0, nullptr);
  return a;
}
bool Release(AbstractTool& t, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  bool a = false;
  t.OnMouseRelease(p, Qt::NoButton, Qt::NoModifier, b, &a, 0, nullptr);
  return a;
}
bool Key(AbstractTool& t, int key, bool press, bool autoRepeat = false) {
  bool a = false;
  if (press)
    t.OnKeyPress(key, Qt::NoModifier, autoRepeat, &a, 0);
  else
    t.OnKeyRelease(key, Qt::NoModifier, autoRepeat, &a, 0);
  return a;
}

QImage CursorImage(const QCursor& c) {
  return c.pixmap().toImage();
}

// A click with a zoom key held: one ladder step at the pointer, the image
// point under it kept; at the end of the range nothing changes and the
// cursor says so.
TEST(MoveTool, ZoomClicksKeepThePointUnderThePointer) {
  struct Case {
    int key;
    double start;
    double expected;
    bool atEnd;
  } cases[] = {{Qt::Key_Control, 1.0, 1.25, false},
               {Qt::Key_Alt, 1.0, 0.66, false},
               {Qt::Key_Alt, Tavro::Zoom::minimum(), Tavro::Zoom::minimum(), true},
               {Qt::Key_Control, Tavro::Zoom::maximum(), Tavro::Zoom::maximum(), true}};
  for (const Case& c : cases) {
    MoveTool tool;
    ToolWindow shown(&tool);
    shown.window.SetImagePivotZoom({1000, 750}, c.start, false);
    const QPoint at(100, 100);
    const DPoint before = shown.ImageAt(at);
    EXPECT_TRUE(Key(tool, c.key, true));
    if (c.atEnd) {
      EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.zoomNone)) << c.start;
    }
    EXPECT_TRUE(Press(tool, at));
    EXPECT_EQ(shown.window.ImageZoom(), c.start);  // the zoom waits for the release
    EXPECT_TRUE(Release(tool, at));
    EXPECT_EQ(shown.window.ImageZoom(), c.expected) << c.key << " " << c.start;
    const DPoint after = shown.ImageAt(at);
    // The view keeps its offset at whole screen pixels.
    EXPECT_NEAR(after.x, before.x, 1.0 / c.expected) << c.start;
    EXPECT_NEAR(after.y, before.y, 1.0 / c.expected) << c.start;
    if (c.atEnd)
      EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.zoomNone));
    else
      EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(c.key == Qt::Key_Control ? tool.zoomIn : tool.zoomOut));
  }
}

TEST(MoveTool, EitherZoomKeyEndsEitherModeAndEscapeClears) {
  MoveTool tool;
  ToolWindow shown(&tool);
  Key(tool, Qt::Key_Control, true);
  EXPECT_EQ(tool.zoomMode, 1);
  EXPECT_TRUE(Key(tool, Qt::Key_Alt, false));
  EXPECT_EQ(tool.zoomMode, 0);
  EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.handOpen));
  Key(tool, Qt::Key_Alt, true);
  EXPECT_EQ(tool.zoomMode, -1);
  EXPECT_FALSE(Key(tool, Qt::Key_Control, true, true));  // auto-repeat ignored
  EXPECT_EQ(tool.zoomMode, -1);
  EXPECT_TRUE(Key(tool, Qt::Key_Escape, true));
  EXPECT_EQ(tool.zoomMode, 0);
  // A key other than Escape cannot switch the mode during a drag.
  Press(tool, {10, 10});
  EXPECT_FALSE(Key(tool, Qt::Key_Control, true));
  EXPECT_EQ(tool.zoomMode, 0);
  EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.handClosed));
}

// The pivot follows the press, not the previous step; the release announces
// one deferred update only when the visible rectangle moved.
TEST(MoveTool, PanKeepsTheGrabbedPointAndAnnouncesOnlyRealMoves) {
  struct Case {
    std::vector<QPoint> path;
    int updates;  // deferred updates the release announces
  } cases[] = {{{{200, 200}, {170, 190}, {150, 180}}, 1}, {{{200, 200}, {150, 180}, {200, 200}}, 0}};
  for (const Case& c : cases) {
    MoveTool tool;
    ToolWindow shown(&tool);
    shown.window.SetImagePivotZoom({1000, 750}, 2.0, false);
    const DPoint pivot = shown.window.ImagePivot();
    EXPECT_TRUE(Press(tool, c.path[0]));
    for (size_t i = 1; i < c.path.size(); ++i) EXPECT_TRUE(Move(tool, c.path[i]));
    const QPoint d = c.path.front() - c.path.back();
    EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, pivot.x + d.x() / 2.0);
    EXPECT_DOUBLE_EQ(shown.window.ImagePivot().y, pivot.y + d.y() / 2.0);
    // The view changes' own deferred update runs out first; then only the
    // release can start another.
    // (the viewports report a move, which restarts it for 100 ms).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.window.DeferredTimerRunning(); }, 60000));
    EXPECT_TRUE(Release(tool, c.path.back()));
    EXPECT_EQ(shown.window.DeferredTimerRunning(), c.updates == 1) << c.updates;
  }
}

TEST(MoveTool, WheelHeldOffOnlyDuringADragAndNoImageNoPress) {
  MoveTool tool;
  ToolWindow shown(&tool);
  bool a = false;
  tool.OnWheel({5, 5}, Qt::NoButton, Qt::NoModifier, 120, Qt::Vertical, &a, 0);
  EXPECT_FALSE(a);
  Press(tool, {5, 5});
  tool.OnWheel({5, 5}, Qt::LeftButton, Qt::NoModifier, 120, Qt::Vertical, &a, 0);
  EXPECT_TRUE(a);
  Release(tool, {5, 5});
  EXPECT_FALSE(Press(tool, {5, 5}, Qt::RightButton));
  shown.Show(shown.window.MasterViewport(), QImage());
  EXPECT_FALSE(Press(tool, {5, 5}));
  EXPECT_FALSE(tool.pressed);
}

// Notes a move event of any of this process's windows at one point of the
// screen (the view's drawing widget may have a window of its own).
struct MoveSeen : QObject {
  explicit MoveSeen(QPoint global) : at(global) { qApp->installEventFilter(this); }
  ~MoveSeen() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->globalPos() == at) seen = true;
    return false;
  }
  QPoint at;
  bool seen = false;
};

// The window's own hand: left button held, Space, then a drag pans.
TEST(MoveTool, SpaceHandDragsWithTheLeftButtonHeld) {
  RecordingTool current;
  current.interruptible = true;
  ToolWindow shown(&current);
  shown.window.SetImagePivotZoom({1000, 750}, 1.0, false);
  ASSERT_NE(shown.window.SpaceHand(), nullptr);
  QWindow* native = shown.window.windowHandle();
  FastViewport* master = shown.window.MasterViewport();
  const QPoint start = shown.window.mapFromGlobal(shown.Global(master, QPoint(300, 300)));
  // The X server delivers the pointer's own motion later; let it land before
  // the synthetic drag, or it arrives mid-drag and undoes the pan. A move to
  // where the pointer already is makes no motion, so it goes by another
  // point first.
  const QPoint target = shown.Global(master, QPoint(300, 300));
  MoveSeen arrival(target);
  QCursor::setPos(target + QPoint(QCursor::pos() == target + QPoint(7, 7) ? 9 : 7, 7));
  QCursor::setPos(target);
  ASSERT_TRUE(QTest::qWaitFor([&] { return arrival.seen; }, 60000));
  QTest::mouseMove(native, start);
  const DPoint pivot = shown.window.ImagePivot();
  QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, start);
  QTest::keyPress(shown.gpu(), Qt::Key_Space);
  ASSERT_TRUE(shown.window.IsTemporaryToolActive());
  EXPECT_EQ(shown.window.TemporaryTool(), shown.window.SpaceHand());
  EXPECT_TRUE(shown.window.SpaceHand()->pressed);
  QTest::mouseMove(native, start + QPoint(-40, -25));
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, pivot.x + 40);
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().y, pivot.y + 25);
  QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, start + QPoint(-40, -25));
  QTest::keyRelease(shown.gpu(), Qt::Key_Space);
  EXPECT_FALSE(shown.window.IsTemporaryToolActive());
  PointerAway();
}

// The pictures are compiled in: a missing one would leave Qt's arrow.
TEST(MoveTool, CursorsAreOurPicturesWithTheirHotSpots) {
  MoveTool move;
  ZoomTool zoom;
  struct Case {
    const QCursor* cursor;
    QPoint hot;
  } cases[] = {{&move.handOpen, {12, 12}}, {&move.handClosed, {12, 12}}, {&move.zoomIn, {6, 6}},
               {&move.zoomOut, {6, 6}},    {&move.zoomNone, {6, 6}},     {&zoom.zoomOutCursor, {6, 6}}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.cursor->pixmap().size(), QSize(24, 24));
    EXPECT_EQ(c.cursor->hotSpot(), c.hot);
  }
  EXPECT_NE(CursorImage(move.zoomIn), CursorImage(move.zoomOut));
  EXPECT_NE(CursorImage(move.handOpen), CursorImage(move.handClosed));
}

const GPU::cShapeArea* FrameArea(ZoomTool& tool) {
  return static_cast<const GPU::cShapeArea*>(tool.frame.FindShape(ZoomTool::kFrameArea, GPU::cDecoShape::kArea));
}

// Under 20 pixels along both axes the drag is a click: one step in at the
// release; from 20 pixels along either axis a rectangle is drawn and fitted.
TEST(ZoomTool, DragThresholdSeparatesClickFromRectangle) {
  struct Case {
    QPoint to;
    bool rectangle;
  } cases[] = {{{119, 119}, false}, {{120, 110}, true}, {{110, 120}, true}, {{81, 81}, false}, {{300, 250}, true}};
  for (const Case& c : cases) {
    ZoomTool tool;
    ToolWindow shown(&tool);
    const QPoint from(100, 100);
    const DPoint before = shown.ImageAt(c.to);
    EXPECT_TRUE(Press(tool, from));
    Move(tool, c.to);
    EXPECT_EQ(tool.FrameVisible(), c.rectangle) << c.to.x() << "," << c.to.y();
    // The part of the image the rectangle covered, before the view changes.
    const IRect r = shown.window.MapViewportToImage(IRect(std::min(from.x(), c.to.x()), std::min(from.y(), c.to.y()),
                                                          std::max(from.x(), c.to.x()), std::max(from.y(), c.to.y())));
    EXPECT_TRUE(Release(tool, c.to));
    EXPECT_FALSE(tool.FrameVisible());
    if (!c.rectangle) {
      EXPECT_EQ(shown.window.ImageZoom(), 1.25);
      const DPoint after = shown.ImageAt(c.to);
      EXPECT_NEAR(after.x, before.x, 1.0 / 1.25);
      EXPECT_NEAR(after.y, before.y, 1.0 / 1.25);
    } else {
      // The chosen part, taken whole, fills the view along its tighter axis
      // (the zoom kept to thousandths), centred.
      const ISize view = shown.window.MasterViewport()->ViewportSize();
      const double fit = std::min(double(view.width) / r.width(), double(view.height) / r.height());
      const double expected =
          std::clamp(std::floor(fit * 1000 + 0.5) / 1000, Tavro::Zoom::minimum(), Tavro::Zoom::maximum());
      EXPECT_DOUBLE_EQ(shown.window.ImageZoom(), expected) << c.to.x() << "," << c.to.y();
      const DRect v = shown.window.VisibleImageRect(false);
      EXPECT_NEAR((v.left + v.right) / 2, (r.left + r.right) / 2.0, 1.0) << c.to.x();
      EXPECT_NEAR((v.top + v.bottom) / 2, (r.top + r.bottom) / 2.0, 1.0) << c.to.y();
    }
  }
}

TEST(ZoomTool, RectangleCoversStartToPointerExclusive) {
  ZoomTool tool;
  ToolWindow shown(&tool);
  Press(tool, {30, 40});
  Move(tool, {10, 10});
  ASSERT_TRUE(tool.FrameVisible());
  const GPU::cShapeArea* area = FrameArea(tool);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->x0, 10);
  EXPECT_EQ(area->y0, 10);
  EXPECT_EQ(area->x1 - 1, 29);  // last covered pixel
  EXPECT_EQ(area->y1 - 1, 39);
  EXPECT_EQ(tool.frameViewport, shown.window.MasterViewport());
}

TEST(ZoomTool, EscapeAbandonsTheDragAndTheReleaseDoesNothing) {
  ZoomTool tool;
  ToolWindow shown(&tool);
  Press(tool, {100, 100});
  Move(tool, {200, 200});
  ASSERT_TRUE(tool.FrameVisible());
  EXPECT_FALSE(Key(tool, Qt::Key_Control, true));  // other keys wait for the release
  EXPECT_FALSE(tool.hand);
  EXPECT_TRUE(Key(tool, Qt::Key_Escape, true));
  EXPECT_FALSE(tool.FrameVisible());
  EXPECT_FALSE(Release(tool, {200, 200}));
  EXPECT_EQ(shown.window.ImageZoom(), 1.0);
}

// Ctrl before the press pans; letting Ctrl go during the pan keeps it
// panning until the button comes up.
TEST(ZoomTool, CtrlPansAndReleasingItMidwayKeepsThePan) {
  ZoomTool tool;
  ToolWindow shown(&tool);
  EXPECT_TRUE(Key(tool, Qt::Key_Control, true));
  EXPECT_FALSE(Key(tool, Qt::Key_Alt, true));  // no zoom-out while the hand is on
  EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.handOpen));
  const DPoint pivot = shown.window.ImagePivot();
  Press(tool, {300, 300});
  Move(tool, {280, 290});
  EXPECT_TRUE(Key(tool, Qt::Key_Control, false));
  EXPECT_TRUE(tool.panning);
  Move(tool, {250, 270});
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, pivot.x + 50);
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().y, pivot.y + 30);
  EXPECT_FALSE(tool.FrameVisible());
  Release(tool, {250, 270});
  EXPECT_FALSE(tool.panning);
  EXPECT_EQ(shown.window.ImageZoom(), 1.0);
  EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.zoomIn));
}

TEST(ZoomTool, AltClickZoomsOutAndDragsDrawNothing) {
  ZoomTool tool;
  ToolWindow shown(&tool);
  EXPECT_TRUE(Key(tool, Qt::Key_Alt, true));
  EXPECT_EQ(CursorImage(shown.gpu()->cursor()), CursorImage(tool.zoomOutCursor));
  Press(tool, {100, 100});
  EXPECT_FALSE(Move(tool, {300, 300}));
  Release(tool, {300, 300});
  EXPECT_EQ(shown.window.ImageZoom(), 0.66);
}

// A rectangle wholly in the margin beside a small image shows none of it
// and leaves the view as it was.
TEST(ZoomTool, RectangleBesideTheImageFitsNothing) {
  ZoomTool tool;
  ToolWindow shown(&tool, 100, 80);
  const double zoom = shown.window.ImageZoom();
  const DPoint pivot = shown.window.ImagePivot();
  const IRect image = shown.window.MapImageToViewport(shown.window.ImageRect());
  ASSERT_GT(image.left, 40);
  Press(tool, {2, 2});
  Move(tool, {30, 30});
  ASSERT_TRUE(tool.FrameVisible());
  Release(tool, {30, 30});
  EXPECT_FALSE(tool.FrameVisible());
  EXPECT_EQ(shown.window.ImageZoom(), zoom);
  EXPECT_EQ(shown.window.ImagePivot().x, pivot.x);
  EXPECT_EQ(shown.window.ImagePivot().y, pivot.y);
}

TEST(ZoomTool, DetachClearsModesAndLetsTheFrameGo) {
  ZoomTool tool;
  ToolWindow shown(&tool);
  Press(tool, {100, 100});
  Move(tool, {200, 200});
  Key(tool, Qt::Key_Escape, true);
  Key(tool, Qt::Key_Alt, true);
  shown.window.SetTool(nullptr);
  EXPECT_FALSE(tool.zoomOut);
  EXPECT_EQ(tool.frameViewport, nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test
