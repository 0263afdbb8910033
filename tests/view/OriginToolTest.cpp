// The origin tool run from the rulers' corner: the target pixel with Alt,
// Ctrl and snapping, releases outside the view, the readout panel, and the
// corner handing its drag to the drawing widget.
#include "tests/view/ViewTestSupport.h"

#include "gpu/ShapeLine.h"
#include "view/CornerWidget.h"
#include "view/InternalAssistant.h"
#include "view/MeasureUnit.h"
#include "view/MouseInfoPanel.h"
#include "view/SetOriginTool.h"

#include <QLabel>

#include <cmath>

namespace Tavro::DataView::Test {
namespace {

struct OriginWindow : ShownWindow {
  OriginWindow(int iw, int ih, double zoom, DPoint pivot) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    window.SetImagePivotZoom(pivot, zoom, false);
  }
  SetOriginTool& tool() { return window.Assistant()->corner->originTool; }
  // The viewport pixel over an image point; the point must be hit exactly.
  QPoint At(DPoint image) {
    const DPoint v = window.MasterViewport()->MapImageToViewport(image);
    const QPoint p(int(std::lround(v.x)), int(std::lround(v.y)));
    const DPoint back = window.MasterViewport()->MapViewportToImage(DPoint{double(p.x()), double(p.y())});
    EXPECT_NEAR(back.x, image.x, 1e-9);
    EXPECT_NEAR(back.y, image.y, 1e-9);
    return p;
  }
  void Drag(const QPoint& at, Qt::KeyboardModifiers modifiers) {
    window.SetTemporaryTool(&tool());
    bool a = false;
    tool().OnMousePress(at, Qt::LeftButton, modifiers, Qt::LeftButton, &a, 0, nullptr);
    EXPECT_TRUE(a);
    a = false;
    tool().OnMouseMove(at, Qt::LeftButton, modifiers, &a, 0, nullptr);
    a = false;
    tool().OnMouseRelease(at, Qt::NoButton, modifiers, Qt::LeftButton, &a, 0, nullptr);
    EXPECT_TRUE(a);
  }
  QPoint Origin() { return QPoint(window.Assistant()->origin[0], window.Assistant()->origin[1]); }
};

TEST(SetOriginTool, ReleaseSetsTheOriginToTheTargetPixel) {
  struct Case {
    int iw, ih;
    double zoom;
    DPoint pivot;
    DPoint pointer;
    Qt::KeyboardModifiers modifiers;
    QPoint origin;
  } cases[] = {
      {30, 20, 10, {15, 10}, {12.4, 7.6}, Qt::AltModifier, {12, 8}},
      {30, 20, 10, {15, 10}, {-0.7, 3}, Qt::AltModifier, {0, 3}},
      {300, 20, 10, {125, 10}, {127.9, -13.2}, Qt::ControlModifier, {120, -9}},
      // Snapping: within five screen pixels of the image's edge.
      {30, 20, 10, {15, 10}, {0.4, 7.6}, Qt::NoModifier, {0, 8}},
  };
  for (const Case& c : cases) {
    OriginWindow shown(c.iw, c.ih, c.zoom, c.pivot);
    shown.Drag(shown.At(c.pointer), c.modifiers);
    EXPECT_EQ(shown.Origin(), c.origin) << c.pointer.x << "," << c.pointer.y;
    EXPECT_FALSE(shown.window.IsTemporaryToolActive());
  }
}

TEST(SetOriginTool, ReleaseOnTheFarEdgeLeavesTheOrigin) {
  OriginWindow shown(30, 20, 10, {15, 10});
  const ISize size = shown.window.MasterViewport()->ViewportSize();
  for (QPoint at : {QPoint(size.width, 40), QPoint(40, size.height), QPoint(-1, 40)}) {
    shown.window.Assistant()->origin[0] = 5;
    shown.window.Assistant()->origin[1] = 6;
    shown.Drag(at, Qt::AltModifier);
    EXPECT_EQ(shown.Origin(), QPoint(5, 6)) << at.x() << "," << at.y();
  }
  // A release without a press, or of another button, is not taken.
  shown.window.SetTemporaryTool(&shown.tool());
  bool a = false;
  shown.tool().OnMouseRelease(QPoint(40, 40), Qt::NoButton, Qt::AltModifier, Qt::LeftButton, &a, 0, nullptr);
  EXPECT_FALSE(a);
  shown.tool().OnMousePress(QPoint(40, 40), Qt::RightButton, Qt::NoModifier, Qt::RightButton, &a, 0, nullptr);
  EXPECT_FALSE(a);
  shown.window.SetTemporaryTool(nullptr);
}

TEST(SetOriginTool, CrosshairAndReadoutFollowThePointer) {
  struct Case {
    int unit;
    int iw;
    DPoint pointer;
    const char* text;
  } cases[] = {
      {kUnitInches, 400, {144, 50}, "2.000in"},
      {kUnitPercent, 200, {50, 50}, "25%"},
      {kUnitPixels, 400, {145, 50}, "145px"},
  };
  for (const Case& c : cases) {
    OriginWindow shown(c.iw, 100, 1.0, {c.iw / 2.0, 50});
    shown.window.Assistant()->rulerScheme.units = c.unit;
    shown.window.SetTemporaryTool(&shown.tool());
    const QPoint at = shown.At(c.pointer);
    bool a = false;
    shown.tool().OnMousePress(at, Qt::LeftButton, Qt::AltModifier, Qt::LeftButton, &a, 0, nullptr);
    shown.tool().OnMouseMove(at, Qt::LeftButton, Qt::AltModifier, &a, 0, nullptr);
    MouseInfoPanel* panel = shown.window.Assistant()->MouseInfoPanel(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->Label()->text().contains(QString::fromLatin1(c.text))) << panel->Label()->text().toStdString();
    auto* v = dynamic_cast<GPU::cShapeLine*>(shown.tool().crosshair.FindShape(SetOriginTool::kVerticalLine));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x1, at.x());
    EXPECT_EQ(v->y2, shown.window.MasterViewport()->ViewportSize().height);
    EXPECT_TRUE(shown.tool().crosshair.state & GPU::Decoration::kVisible);
    shown.window.SetTemporaryTool(nullptr);  // detaching empties and hides the panel
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->Content(), nullptr);
  }
}

TEST(MouseInfoPanel, ContentAndPlacementNearTheScreenEdge) {
  ShownWindow shown;
  MouseInfoPanel* panel = shown.window.Assistant()->MouseInfoPanel(true);
  EXPECT_EQ(shown.window.Assistant()->MouseInfoPanel(true), panel);
  auto* other = new QWidget;
  panel->SetContent(other);
  QLabel* label = panel->Label();  // replaces the other widget
  EXPECT_EQ(panel->Content(), label);
  label->setText("X: 100px");
  panel->adjustSize();

  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint g(avail.right() - 5, avail.top() + 300);
  const QPoint local = shown.gpu()->mapFromGlobal(g);
  panel->ShowAt(local, -10);
  EXPECT_TRUE(panel->isVisible());
  const QPoint p = panel->Position(local, -10);
  EXPECT_LE(p.x() + label->sizeHint().width(), avail.right() - 1);
  EXPECT_GT(p.y(), g.y());  // pushed left, so flipped below the pointer
  // Away from the edges it sits above the pointer.
  const QPoint mid = shown.gpu()->mapFromGlobal(avail.center());
  EXPECT_LT(panel->Position(mid, -10).y(), avail.center().y());
  panel->SetContent(nullptr);
  EXPECT_FALSE(panel->isVisible());
}

// A press on the corner starts the origin tool and the corner hands the
// press, moves and release to the drawing widget.
TEST(CornerWidget, DragFromTheCornerMovesTheOrigin) {
  OriginWindow shown(400, 300, 1.0, {200, 150});
  InternalAssistant* a = shown.window.Assistant();
  a->rulersShown = true;
  shown.window.resize(shown.window.width() + 1, shown.window.height());
  QApplication::processEvents();
  CornerWidget* corner = a->corner;
  ASSERT_TRUE(corner->isVisible());
  QTest::mousePress(corner, Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
  EXPECT_TRUE(shown.window.IsTemporaryToolActive());
  EXPECT_EQ(shown.window.TemporaryTool(), &corner->originTool);
  EXPECT_TRUE(corner->originTool.dragging);
  const QPoint target = shown.At(DPoint{120, 80});
  const QPoint global = shown.Global(shown.window.MasterViewport(), target);
  QMouseEvent move(QEvent::MouseMove, corner->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                   Qt::AltModifier);
  QApplication::sendEvent(corner, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, corner->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                      Qt::AltModifier);
  QApplication::sendEvent(corner, &release);
  EXPECT_FALSE(corner->dragging);
  EXPECT_FALSE(shown.window.IsTemporaryToolActive());
  EXPECT_EQ(shown.Origin(), QPoint(120, 80));
}

}  // namespace
}  // namespace Tavro::DataView::Test
