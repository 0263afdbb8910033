// The preview-rectangle tool: dragging kept inside the image, the double
// click that centres the rectangle, the signal only at the end of a move,
// the auto-scroll past the visible part and the preview hidden while a
// button is held inside.
#include "tests/view/ViewTestSupport.h"

#include "storage/PixelPlane.h"
#include "view/PreviewRectTool.h"

#include <QSignalSpy>

namespace Tavro::DataView::Test {
namespace {

bool Equal(const IRect& a, const IRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Sends events straight to the tool's handlers, so no event loop or window dispatch takes part and
// each call's accepted flag can be read back. The tool is attached last, once the image and its
// pivot and zoom are set.
struct PreviewWindow : ShownWindow {
  PreviewWindow(int iw, int ih, double zoom, DPoint pivot) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    window.SetImagePivotZoom(pivot, zoom, false);
    window.SetTool(&tool);
  }
  // Runs before the members are destroyed, so the window has let go of the tool while the tool
  // still exists.
  ~PreviewWindow() { window.SetTool(nullptr); }
  // Takes image coordinates and rounds to a whole viewport pixel, because the handlers take a
  // QPoint. At zoom 2 that rounding shifts the point by at most a quarter of an image pixel on
  // each axis.
  QPoint At(double x, double y) {
    const DPoint v = window.MasterViewport()->MapImageToViewport(DPoint{x, y});
    return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
  }
  bool Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    bool a = false;
    tool.OnMousePress(p, b, Qt::NoModifier, b, &a, 0, nullptr);
    return a;
  }
  void Move(QPoint p) {
    bool a = false;
    tool.OnMouseMove(p, Qt::LeftButton, Qt::NoModifier, &a, 0, nullptr);
  }
  // The held-buttons argument is NoButton because the released button is no longer down; the
  // button itself goes in separately.
  bool Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    bool a = false;
    tool.OnMouseRelease(p, Qt::NoButton, Qt::NoModifier, b, &a, 0, nullptr);
    return a;
  }
  bool PreviewShown() { return tool.rectDecoration.FindShape(PreviewRectTool::kPreview)->visible; }
  PreviewRectTool tool{0};
};

// The width survives the clamping in every case. Moving 75..125 by -200 would give -125..-75, so
// it stops at 0..50; moving it by 40 fits and gives 115..165. The 300-wide rectangle cannot fit
// into 200 pixels: by -30 it would lie at -80..220, but it is expected at -100..200, with its
// right edge on the image's.
TEST(PreviewRectTool, DraggingKeepsTheRectangleInsideTheImage) {
  struct Case {
    IRect start;
    double dx;  // image pixels the pointer moves
    IRect end;
  } cases[] = {
      {IRect(75, 25, 125, 75), -200, IRect(0, 25, 50, 75)},
      {IRect(75, 25, 125, 75), 40, IRect(115, 25, 165, 75)},
      {IRect(-50, 25, 250, 75), -30, IRect(-100, 25, 200, 75)},
  };
  for (const Case& c : cases) {
    PreviewWindow shown(200, 100, 2.0, {100, 50});
    shown.tool.SetEffectRect(c.start, true);
    QSignalSpy spy(&shown.tool, &PreviewRectTool::effectRectChanged);
    // Grabs the middle of the part that lies over the image, as the rectangle may reach beyond it.
    // For -50..250 the overlap is 0..200, so the press lands at 100.
    const double cx = (std::max(c.start.left, 0) + std::min(c.start.right, 200)) / 2.0;
    const QPoint from = shown.At(cx, 50);
    ASSERT_TRUE(shown.Press(from));
    const QPoint to = shown.At(cx + c.dx, 50);
    shown.Move(to);
    EXPECT_EQ(spy.count(), 0);  // nothing while dragging
    EXPECT_TRUE(shown.Release(to));
    EXPECT_TRUE(Equal(shown.tool.effectRect, c.end))
        << shown.tool.effectRect.left << " " << shown.tool.effectRect.right;
    // Asserted rather than expected, since the next line indexes the first recorded signal.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toRect(), PreviewRectTool::ToQRect(c.end));
  }
}

TEST(PreviewRectTool, ClickWithoutMovingEmitsNothing) {
  PreviewWindow shown(200, 100, 2.0, {100, 50});
  shown.tool.SetEffectRect(IRect(75, 25, 125, 75), true);
  QSignalSpy spy(&shown.tool, &PreviewRectTool::effectRectChanged);
  const QPoint p = shown.At(100, 50);
  shown.Press(p);
  // At zoom 2 this is half an image pixel each way, and the rectangle must not creep by even that.
  shown.Move(p + QPoint(1, 1));  // below the start-drag distance
  shown.Release(p + QPoint(1, 1));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_TRUE(Equal(shown.tool.effectRect, IRect(75, 25, 125, 75)));
  // Setting the rectangle from outside never emits.
  shown.tool.SetEffectRect(IRect(10, 10, 60, 40), true);
  // Repeats the rectangle just set, so both a real change and an unchanged value are covered by
  // the same count.
  shown.tool.SetEffectRect(IRect(10, 10, 60, 40), true);
  EXPECT_EQ(spy.count(), 0);
}

TEST(PreviewRectTool, DoubleClickCentresTheRectangleThere) {
  PreviewWindow shown(1000, 800, 1.0, {500, 300});
  shown.tool.SetEffectRect(IRect(10, 10, 110, 70), true);
  QSignalSpy spy(&shown.tool, &PreviewRectTool::effectRectChanged);
  bool a = false;
  // (50, 40) lies within 10..110 by 10..70. The click is still accepted, although the rectangle
  // stays where it is.
  shown.tool.OnMouseDblClick(shown.At(50, 40), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  EXPECT_TRUE(a);
  EXPECT_EQ(spy.count(), 0);  // inside: nothing
  shown.tool.OnMouseDblClick(shown.At(500, 300), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  // The 100 by 60 size is kept: half of it either side of (500, 300) gives 450..550 and 270..330.
  EXPECT_TRUE(Equal(shown.tool.effectRect, IRect(450, 270, 550, 330)));
  ASSERT_EQ(spy.count(), 1);
  // QRect takes a width and height where IRect takes edges, hence 100 and 60 here.
  EXPECT_EQ(spy[0][0].toRect(), QRect(450, 270, 100, 60));
}

// Dragged past the visible part, the view scrolls 6 image pixels a tick,
// every 25 ms, and the rectangle moves with it.
TEST(PreviewRectTool, AutoScrollWhilePastTheVisibleEdge) {
  PreviewWindow shown(3000, 1000, 1.0, {1000, 500});
  const DRect vis = shown.window.MasterViewport()->VisibleImageRect(nullptr, true);
  // Leaves 50 pixels between the rectangle and the visible edge. With the edge at 1400 the
  // rectangle is 1250..1350, and the first move of 50 brings it to 1300..1400, touching the edge
  // but not past it, so no scrolling may start.
  const int left = int(vis.right) - 150;
  shown.tool.SetEffectRect(IRect(left, 400, left + 100, 500), true);
  const QPoint from = shown.At(left + 50, 450);
  ASSERT_TRUE(shown.Press(from));
  shown.Move(from + QPoint(50, 0));  // the rectangle still inside the view
  EXPECT_FALSE(shown.tool.scrollTimer.isActive());
  const QPoint beyond = shown.At(vis.right + 30, 450);
  shown.Move(beyond);
  EXPECT_EQ(shown.tool.scrollStep.x, 6);
  EXPECT_EQ(shown.tool.scrollStep.y, 0);
  ASSERT_TRUE(shown.tool.scrollTimer.isActive());
  EXPECT_EQ(shown.tool.scrollTimer.interval(), 25);
  const double pivot = shown.window.ImagePivot().x;
  const int rectLeft = shown.tool.effectRect.left;
  // Called directly to get exactly one tick. No events are processed between reading the pivot and
  // this call, so the running timer cannot add a step of its own.
  shown.tool.defferedScroll();
  EXPECT_DOUBLE_EQ(shown.window.ImagePivot().x, pivot + 6);
  EXPECT_EQ(shown.tool.effectRect.left, rectLeft + 6);
  // The timer goes on while the pointer stays (paints may hold it up).
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.window.ImagePivot().x >= pivot + 18; }, 60000));
  // The wait may end after more ticks than the three it needs, so the total is only required to be
  // a whole number of 6-pixel steps.
  EXPECT_EQ(std::fmod(shown.window.ImagePivot().x - pivot, 6.0), 0.0);
  shown.Release(beyond);
  EXPECT_FALSE(shown.tool.scrollTimer.isActive());
}

TEST(PreviewRectTool, PreviewHiddenWhileAButtonIsHeldInside) {
  PreviewWindow shown(400, 300, 1.0, {200, 150});
  shown.tool.SetEffectRect(IRect(100, 100, 200, 160), true);
  const int ids[] = {2, 3, 4, -1};
  // The plane has the rectangle's own size: 200 - 100 by 160 - 100.
  DataStorage::PixelPlane plane(DataStorage::PixelFormat(ids, DataStorage::kTypeU8), 100, 60);
  shown.tool.SetPreviewImage(plane);
  EXPECT_TRUE(shown.tool.hasPreview);
  EXPECT_TRUE(shown.PreviewShown());
  // Either button hides the preview, and its release must bring it back before the next press, so
  // the second round starts from the same state as the first.
  for (Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton}) {
    ASSERT_TRUE(shown.Press(shown.At(150, 130), b));
    EXPECT_FALSE(shown.PreviewShown());
    EXPECT_TRUE(shown.Release(shown.At(150, 130), b));
    EXPECT_TRUE(shown.PreviewShown());
  }
  shown.tool.SetPreviewImage(DataStorage::PixelPlane());
  EXPECT_FALSE(shown.tool.hasPreview);
  EXPECT_FALSE(shown.PreviewShown());
}

TEST(PreviewRectTool, HiddenRectangleTakesNoInput) {
  PreviewWindow shown(400, 300, 1.0, {200, 150});
  shown.tool.SetEffectRect(IRect(100, 100, 200, 160), true);
  shown.tool.SetRectVisible(false, true);
  // Hiding also empties the rectangle, so a press at its former centre hits nothing and is left
  // unaccepted.
  EXPECT_TRUE(shown.tool.effectRect.isEmpty());
  EXPECT_FALSE(shown.Press(shown.At(150, 130)));
  EXPECT_FALSE(shown.tool.rectDecoration.state & GPU::Decoration::kVisible);
}

}  // namespace
}  // namespace Tavro::DataView::Test

#include "storage/DataChannel.h"

namespace Tavro::DataView::Test {
namespace {

// The optional mask: connected while attached with the viewport's mask
// colour cleared, opaque outside the rectangle and clear inside it while the
// preview shows; the colour comes back on Detach.
TEST(PreviewRectTool, MaskModeShadesOutsideTheRectangle) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
  FastViewport* v = shown.window.MasterViewport();
  const QColor before = v->MaskColor();
  PreviewRectTool tool(0);
  // Set before the tool is attached, because the mask is expected to be connected as soon as
  // SetTool returns.
  tool.maskShown = true;
  shown.window.SetTool(&tool);
  ASSERT_TRUE(v->IsConnected(&tool.mask));
  EXPECT_EQ(v->MaskColor(), QColor(Qt::transparent));
  tool.SetEffectRect(IRect(100, 100, 200, 160), true);
  const int ids[] = {2, 3, 4, -1};
  tool.SetPreviewImage(DataStorage::PixelPlane(DataStorage::PixelFormat(ids, DataStorage::kTypeU8), 100, 60));
  // The mask covers the whole image, not just the 100 by 60 preview.
  EXPECT_EQ(tool.mask.level(0).size(), QSize(400, 300));
  DataStorage::DataChannel* alpha = tool.mask.channel(PreviewRectTool::kMaskChannel);
  ASSERT_NE(alpha, nullptr);
  // Each starts at a value other than the expected one, so a call that fails to write its result
  // cannot pass by luck.
  uint8_t inside = 1, above = 0, right = 0;
  EXPECT_TRUE(alpha->isUniform(DataStorage::DataChannel::Rect(100, 100, 200, 160), &inside));
  EXPECT_TRUE(alpha->isUniform(DataStorage::DataChannel::Rect(0, 0, 400, 100), &above));
  // These rectangles are given as edges: the strip above spans the full width down to row 100, and
  // this block runs from the rectangle's right edge to the image's bottom-right corner.
  EXPECT_TRUE(alpha->isUniform(DataStorage::DataChannel::Rect(200, 100, 400, 300), &right));
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(above, 255);
  EXPECT_EQ(right, 255);
  // Detaches while the tool and its mask are still alive, which also lets the restored colour be
  // compared with the one saved at the start.
  shown.window.SetTool(nullptr);
  EXPECT_FALSE(v->IsConnected(&tool.mask));
  EXPECT_EQ(v->MaskColor(), before);
}

}  // namespace
}  // namespace Tavro::DataView::Test
