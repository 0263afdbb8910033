// The pen tool: the brush outline at each zoom and setting, the strokes it
// reports for presses, moves and releases, Shift continuing the last
// stroke, and Detach, EndStroke or a move without the button closing an
// interrupted one.
#include "tests/view/ViewTestSupport.h"

#include "gpu/ShapePie.h"
#include "view/PenTool.h"

#include <QSignalSpy>

namespace Tavro::DataView::Test {
namespace {

struct PenWindow : ShownWindow {
  explicit PenWindow(double zoom = 1.0) {
    Show(window.MasterViewport(), Ramp(1000, 800));
    window.SetImagePivotZoom({500, 400}, zoom, false);
    window.SetTool(&pen);
  }
  ~PenWindow() { window.SetTool(nullptr); }
  bool ShapeShown(uint32_t id) { return pen.outline.FindShape(id)->visible; }
  double Radius(uint32_t id) { return dynamic_cast<GPU::cShapePie*>(pen.outline.FindShape(id))->radius; }
  QPointF Image(QPoint p) {
    const DPoint d = window.MasterViewport()->MapViewportToImage(DPoint{double(p.x()), double(p.y())});
    return QPointF(d.x, d.y);
  }
  void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    bool a = false;
    pen.OnMousePress(p, Qt::LeftButton, m, Qt::LeftButton, &a, 0, nullptr);
  }
  bool Move(QPoint p) {
    bool a = false;
    pen.OnMouseMove(p, Qt::LeftButton, Qt::NoModifier, &a, 0, nullptr);
    return a;
  }
  void Release(QPoint p) {
    bool a = false;
    pen.OnMouseRelease(p, Qt::NoButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  }
  PenTool pen{0};
};

TEST(PenTool, BrushSizeIsClamped) {
  PenTool pen(0);
  struct Case {
    int in, stored;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {-7, 1}, {5000, 5000}, {6000, 5000}};
  for (const Case& c : cases) {
    EXPECT_EQ(pen.SetBrushSize(c.in), c.stored) << c.in;
    EXPECT_EQ(pen.size, c.stored) << c.in;
  }
}

TEST(PenTool, OutlineAtEachZoomAndSetting) {
  struct Case {
    double zoom;
    int size;
    bool inner;
    float ratio;
    int crossMode;
    bool cross, innerShown, circle;
    double radius, innerRadius;
  } cases[] = {
      {0.1, 50, false, 1.0f, 0, true, false, false, 0, 0},
      {1.0, 50, false, 1.0f, 0, true, false, true, 25, 0},
      {1.0, 20, false, 1.0f, 0, false, false, true, 10, 0},
      {1.0, 20, false, 1.0f, 1, true, false, true, 10, 0},
      {1.0, 50, false, 1.0f, 2, false, false, true, 25, 0},
      {1.0, 100, true, 1.0f, 0, true, true, true, 50, 48},
      {1.0, 100, true, 0.2f, 0, false, true, true, 50, 10},
      {1.0, 100, true, 0.05f, 2, true, false, true, 50, 0},  // inner below 10: cross always
      {2.0, 10, false, 1.0f, 0, false, false, true, 10, 0},
  };
  PenWindow shown;
  for (const Case& c : cases) {
    shown.window.SetImageZoom(c.zoom, false);
    shown.pen.innerEnabled = c.inner;
    shown.pen.innerRatio = c.ratio;
    shown.pen.crossMode = c.crossMode;
    shown.pen.SetBrushSize(c.size);
    const std::string at = std::to_string(c.zoom) + " " + std::to_string(c.size);
    EXPECT_EQ(shown.ShapeShown(PenTool::kCross), c.cross) << at;
    EXPECT_EQ(shown.ShapeShown(PenTool::kInnerCircle), c.innerShown) << at;
    EXPECT_EQ(shown.ShapeShown(PenTool::kBrushCircle), c.circle) << at;
    if (c.circle) {
      EXPECT_DOUBLE_EQ(shown.Radius(PenTool::kBrushCircle), c.radius) << at;
    }
    if (c.innerShown) {
      EXPECT_NEAR(shown.Radius(PenTool::kInnerCircle), c.innerRadius, 1e-6) << at;
    }
  }
}

TEST(PenTool, StrokesThinnedBySpacing) {
  PenWindow shown;
  QSignalSpy keys(&shown.pen, &PenTool::key_pressed);
  QSignalSpy moves(&shown.pen, &PenTool::mouse_moved);
  shown.Press({100, 100});
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys[0][0].toBool(), true);
  EXPECT_EQ(keys[0][1].toPointF(), shown.Image({100, 100}));
  EXPECT_FALSE(shown.Move({103, 104}));  // 25 is not above 5 squared
  EXPECT_EQ(moves.count(), 0);
  EXPECT_TRUE(shown.Move({104, 104}));  // 32 is
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves[0][0].toPointF(), shown.Image({100, 100}));
  EXPECT_EQ(moves[0][1].toPointF(), shown.Image({104, 104}));
  // The outline follows every move, reported or not.
  shown.Move({106, 105});
  EXPECT_EQ(shown.pen.outline.transform.m[6], 106);
  EXPECT_EQ(shown.pen.outline.transform.m[7], 105);
  // The release reports its last segment whatever the spacing.
  shown.Release({106, 105});
  ASSERT_EQ(moves.count(), 2);
  EXPECT_EQ(moves[1][0].toPointF(), shown.Image({104, 104}));
  EXPECT_EQ(moves[1][1].toPointF(), shown.Image({106, 105}));
  ASSERT_EQ(keys.count(), 2);
  EXPECT_EQ(keys[1][0].toBool(), false);
}

TEST(PenTool, ShiftContinuesTheLastStroke) {
  PenWindow shown;
  shown.Press({100, 100});
  shown.Release({200, 150});
  QSignalSpy keys(&shown.pen, &PenTool::key_pressed);
  QSignalSpy moves(&shown.pen, &PenTool::mouse_moved);
  shown.Press({300, 120}, Qt::ShiftModifier);
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys[0][1].toPointF(), shown.Image({200, 150}));
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves[0][0].toPointF(), shown.Image({200, 150}));
  EXPECT_EQ(moves[0][1].toPointF(), shown.Image({300, 120}));
  shown.Release({300, 120});
  keys.clear();
  moves.clear();
  // Exactly at the last end: only the start.
  shown.Press({300, 120}, Qt::ShiftModifier);
  EXPECT_EQ(keys.count(), 1);
  EXPECT_EQ(moves.count(), 0);
  shown.Release({300, 120});
}

TEST(PenTool, DetachClosesAnInterruptedStroke) {
  PenWindow shown;
  QSignalSpy keys(&shown.pen, &PenTool::key_pressed);
  shown.Press({100, 100});
  shown.Move({120, 100});
  shown.window.SetTool(nullptr);
  ASSERT_EQ(keys.count(), 2);
  EXPECT_EQ(keys[1][0].toBool(), false);
  EXPECT_EQ(keys[1][1].toPointF(), shown.Image({120, 100}));
  EXPECT_FALSE(shown.pen.pressed);
  EXPECT_FALSE(shown.pen.outline.state & GPU::Decoration::kVisible);
}

// A release that went elsewhere (a box came up, another window took the
// pointer): the first move without the button ends the stroke where it was
// last reported and paints no segment; so does EndStroke, once.
TEST(PenTool, AMoveWithoutTheButtonEndsTheStrokeWhereItWas) {
  for (const bool byMove : {true, false}) {
    SCOPED_TRACE(byMove ? "a move without the button" : "EndStroke");
    PenWindow shown;
    QSignalSpy keys(&shown.pen, &PenTool::key_pressed);
    QSignalSpy moves(&shown.pen, &PenTool::mouse_moved);
    shown.Press({100, 100});
    shown.Move({120, 100});
    bool a = false;
    if (byMove)
      shown.pen.OnMouseMove({200, 100}, Qt::NoButton, Qt::NoModifier, &a, 0, nullptr);
    else
      shown.pen.EndStroke();
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[1][0].toBool(), false);
    EXPECT_EQ(keys[1][1].toPointF(), shown.Image({120, 100}));
    EXPECT_EQ(moves.count(), 1);
    shown.pen.EndStroke();
    shown.pen.OnMouseMove({260, 100}, Qt::NoButton, Qt::NoModifier, &a, 0, nullptr);
    EXPECT_FALSE(shown.Move({300, 100}));
    EXPECT_EQ(keys.count(), 2);
    EXPECT_EQ(moves.count(), 1);
    // Shift goes on from where the stroke ended.
    shown.Press({300, 100}, Qt::ShiftModifier);
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys[2][1].toPointF(), shown.Image({120, 100}));
    shown.Release({300, 100});
  }
}

TEST(PenTool, NoImageNoStroke) {
  ShownWindow shown;
  PenTool pen(0);
  shown.window.SetTool(&pen);
  QSignalSpy keys(&pen, &PenTool::key_pressed);
  bool a = false;
  pen.OnMousePress(QPoint(10, 10), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, &a, 0, nullptr);
  EXPECT_FALSE(a);
  EXPECT_EQ(keys.count(), 0);
  shown.window.SetTool(nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test
