// The view assistant: guideline text and clipping, snapping against image
// edges, guidelines and the grid with its indicator, the grid and pixel-grid
// lines it hands its decorations, and the rulers' place in the window.
#include "tests/view/ViewTestSupport.h"

#include "gpu/ShapeLines.h"
#include "view/CornerWidget.h"
#include "view/InternalAssistant.h"
#include "view/Ruler.h"

#include <cmath>
#include <limits>
#include <set>

namespace Tavro::DataView::Test {
namespace {

using A = InternalAssistant;

std::vector<DPoint> Lines(GPU::Decoration& d, uint32_t id) {
  auto* s = dynamic_cast<GPU::cShapeLines*>(d.FindShape(id));
  return s ? s->points : std::vector<DPoint>{};
}

bool Visible(const GPU::Decoration& d) {
  return d.state & GPU::Decoration::kVisible;
}

TEST(InternalAssistant, GuidelineText) {
  struct Case {
    const char* text;
    bool ok;
    double x, y;
    float angle;
  } cases[] = {
      {"10:20:270", true, 10, 20, -90}, {"1:2", false, 0, 0, 0},      {"1:2:3:4", false, 0, 0, 0},
      {"1::2:3", true, 1, 2, 3},        {"5:6:540", true, 5, 6, 180}, {"1:2:nan", false, 0, 0, 0},
      {"1:2:inf", false, 0, 0, 0},      {"a:2:3", false, 0, 0, 0},    {"-4.5:1e3:-190", true, -4.5, 1000, 170},
  };
  for (const Case& c : cases) {
    Guideline g;
    EXPECT_EQ(A::GuidelineFromText(g, QString::fromLatin1(c.text)), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(g.x, c.x) << c.text;
    EXPECT_EQ(g.y, c.y) << c.text;
    EXPECT_EQ(g.angle, c.angle) << c.text;
  }
  // A huge angle ends in range instead of looping a turn at a time.
  Guideline huge;
  ASSERT_TRUE(A::GuidelineFromText(huge, "0:0:1e30"));
  EXPECT_LE(std::abs(huge.angle), 180.0f);

  Guideline g;
  g.x = 0.1;
  g.y = 2;
  g.angle = -45;
  EXPECT_EQ(A::GuidelineToText(g), "0.1:2:-45");
}

TEST(InternalAssistant, GuidelineClipping) {
  const DRect clip(0, 0, 100, 100);
  struct Case {
    double x, y;
    float angle;
    DRect expected;
  } cases[] = {
      {50, 50, 45, DRect(0, 0, 100, 100)},
      {50, 50, -135, DRect(100, 100, 0, 0)},
      {30, 50, 90, DRect(30, 0, 30, 100)},
      {130, 50, -90, DRect()},
      {50, 20, 0, DRect(0, 20, 100, 20)},
      {50, 120, 180, DRect()},
      {200, 0, 45, DRect()},  // the diagonal through (200, 0) misses the square
  };
  for (const Case& c : cases) {
    Guideline g;
    g.x = c.x;
    g.y = c.y;
    g.angle = c.angle;
    const DRect s = A::ClipGuideline(g, clip);
    EXPECT_NEAR(s.left, c.expected.left, 1e-9) << c.x << "," << c.y << "," << c.angle;
    EXPECT_NEAR(s.top, c.expected.top, 1e-9) << c.x << "," << c.y << "," << c.angle;
    EXPECT_NEAR(s.right, c.expected.right, 1e-9) << c.x << "," << c.y << "," << c.angle;
    EXPECT_NEAR(s.bottom, c.expected.bottom, 1e-9) << c.x << "," << c.y << "," << c.angle;
  }
  // A segment parallel to an edge outside that pair of edges is rejected and
  // left as it was.
  DPoint a{-10, 150}, b{110, 150};
  EXPECT_FALSE(A::ClipSegment(a, b, clip));
  EXPECT_EQ(a.x, -10);
  EXPECT_EQ(b.x, 110);
  DPoint c{-10, 50}, d{110, 50};
  ASSERT_TRUE(A::ClipSegment(c, d, clip));
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(d.x, 100);
}

// A window whose image's top-left corner sits at the viewport's top-left.
struct AssistantWindow : ShownWindow {
  AssistantWindow(int iw, int ih, double zoom) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    SetZoom(zoom);
  }
  void SetZoom(double zoom) {
    const ISize view = window.MasterViewport()->ViewportSize();
    window.SetImagePivotZoom({view.width / 2.0 / zoom, view.height / 2.0 / zoom}, zoom, false);
  }
  A* a() { return window.Assistant(); }
  DPoint V(double x, double y) { return window.MasterViewport()->MapImageToViewport(DPoint{x, y}); }
  DPoint Snap(DPoint p, uint32_t mask, int axes[2]) {
    const DPoint d = a()->Snap(p, axes, mask);
    return {p.x + d.x, p.y + d.y};
  }
};

TEST(InternalAssistant, SnapsToImageEdgesWithinFiveScreenPixels) {
  AssistantWindow shown(200, 150, 1.0);
  struct Case {
    double zoom;
    DPoint p;
    DPoint snapped;
    int axes[2];
  } cases[] = {
      {1.0, {3, 60}, {0, 60}, {1, 0}},   {1.0, {6, 60}, {6, 60}, {0, 0}},     {1.0, {197, 148}, {200, 150}, {1, 1}},
      {4.0, {1.2, 60}, {0, 60}, {1, 0}}, {4.0, {1.3, 60}, {1.3, 60}, {0, 0}}, {1.0, {-5, 60}, {0, 60}, {1, 0}},
  };
  for (const Case& c : cases) {
    shown.SetZoom(c.zoom);
    int axes[2] = {7, 7};
    const DPoint s = shown.Snap(c.p, A::kSnapImage, axes);
    EXPECT_DOUBLE_EQ(s.x, c.snapped.x) << c.zoom << " " << c.p.x;
    EXPECT_DOUBLE_EQ(s.y, c.snapped.y) << c.zoom << " " << c.p.x;
    EXPECT_EQ(axes[0], c.axes[0]) << c.zoom << " " << c.p.x;
    EXPECT_EQ(axes[1], c.axes[1]) << c.zoom << " " << c.p.x;
  }
  // Both mode bits: nothing snaps.
  int axes[2];
  const DPoint s = shown.Snap({3, 2}, A::kSnapImage | A::kNoSnapX | A::kNoSnapY, axes);
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 2);
}

// The indicator runs along the edge from the image's top to its bottom,
// stretched to take in the snapped point; a short one is lengthened to 100
// screen pixels centred on itself.
TEST(InternalAssistant, IndicatorShowsTheLineSnappedTo) {
  AssistantWindow shown(200, 150, 1.0);
  int axes[2];
  shown.Snap({3, 60}, A::kSnapImage, axes);
  EXPECT_TRUE(Visible(shown.a()->snapIndicator));
  std::vector<DPoint> l = Lines(shown.a()->snapIndicator, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].x, shown.V(0, 0).x);
  EXPECT_EQ(l[0].y, shown.V(0, 0).y);
  EXPECT_EQ(l[1].y, shown.V(0, 150).y);

  shown.Snap({3, 170}, A::kSnapImage, axes);
  l = Lines(shown.a()->snapIndicator, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1].y, shown.V(0, 170).y);

  // A grid point line is a point: shown 100 pixels long.
  shown.a()->gridShown = true;
  shown.Snap({102, 63}, A::kSnapGrid | A::kNoSnapY, axes);
  l = Lines(shown.a()->snapIndicator, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].x, shown.V(100, 0).x);
  EXPECT_DOUBLE_EQ(l[1].y - l[0].y, 100.0);
  shown.a()->HideSnapIndicator();
  EXPECT_FALSE(Visible(shown.a()->snapIndicator));
}

TEST(InternalAssistant, GuidelinesAndGridAsSnapTargets) {
  AssistantWindow shown(200, 150, 1.0);
  A* a = shown.a();
  Guideline onEdge;  // vertical, on the image's left edge
  onEdge.x = 0;
  onEdge.angle = 90;
  Guideline diagonal;
  diagonal.x = 100;
  diagonal.y = 100;
  diagonal.angle = 45;
  Guideline dragged;
  dragged.x = 50;
  dragged.angle = InternalAssistant::kHiddenAngle;
  a->SetGuidelinesShown(true);
  a->SetGuidelines({onEdge, diagonal, dragged});

  int axes[2];
  // At equal distance the later guideline sets the coordinate and the
  // indicator keeps the edge's line, widened to both.
  DPoint s = shown.Snap({2, 60}, A::kSnapImage | A::kSnapGuidelines, axes);
  EXPECT_EQ(s.x, 0);
  std::vector<DPoint> l = Lines(a->snapIndicator, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].y, shown.V(0, 0).y);
  EXPECT_EQ(l[1].y, shown.V(0, 150).y);

  // The guideline being dragged is no target.
  s = shown.Snap({52, 60}, A::kSnapGuidelines, axes);
  EXPECT_EQ(s.x, 52);

  // The oblique one pulls the point onto its line, the foot of the
  // perpendicular; with x locked it still may move the point along x.
  s = shown.Snap({120, 118}, A::kSnapGuidelines, axes);
  EXPECT_NEAR(s.x, 119, 1e-9);
  EXPECT_NEAR(s.y, 119, 1e-9);
  EXPECT_EQ(axes[0], 1);
  EXPECT_EQ(axes[1], 1);
  s = shown.Snap({120, 118}, A::kSnapGuidelines | A::kNoSnapX, axes);
  EXPECT_NEAR(s.x, 119, 1e-9);
  s = shown.Snap({120, 118}, A::kSnapGuidelines | A::kNoSnapX | A::kNoSnapY, axes);
  EXPECT_EQ(s.x, 120);

  // The grid offers multiples of the minor step (100 / 4) from the origin.
  a->gridShown = true;
  a->origin[0] = 3;
  s = shown.Snap({80, 61}, A::kSnapGrid | A::kNoSnapY, axes);
  EXPECT_EQ(s.x, 78);
  s = shown.Snap({-20, 61}, A::kSnapGrid | A::kNoSnapY, axes);
  EXPECT_EQ(s.x, -22);
}

TEST(InternalAssistant, CanSnapNeedsAnEnabledTarget) {
  AssistantWindow shown(200, 150, 1.0);
  A* a = shown.a();
  FastViewport* m = shown.window.MasterViewport();
  EXPECT_TRUE(a->CanSnap(A::kSnapImage, m));
  EXPECT_FALSE(a->CanSnap(A::kSnapGrid | A::kSnapGuidelines | A::kSnapObjects, m));
  a->SetSnapRects({DRect(1, 2, 3, 4)});
  EXPECT_TRUE(a->CanSnap(A::kSnapObjects, m));
  a->snapKinds = A::kSnapImage;
  EXPECT_FALSE(a->CanSnap(A::kSnapObjects, m));
  a->snappingEnabled = false;
  EXPECT_FALSE(a->CanSnap(A::kSnapImage, m));
}

std::vector<double> Columns(const std::vector<DPoint>& lines) {
  std::vector<double> out;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i].x == lines[i + 1].x) out.push_back(lines[i].x);
  return out;
}

// Major lines every 100 image pixels times the zoom, one viewport pixel
// before each multiple from the origin; minor lines between them while they
// stay more than five pixels apart.
TEST(InternalAssistant, GridLinesFollowTheZoom) {
  struct Case {
    double zoom;
    int iw, ih;
    double major;  // spacing of major lines in viewport pixels
    int minorPerMajor;
  } cases[] = {{1.0, 2000, 1500, 100, 3}, {0.16, 4000, 3000, 16, 1}, {0.04, 6000, 4000, 8, 0}};
  for (const Case& c : cases) {
    AssistantWindow shown(c.iw, c.ih, c.zoom);
    A* a = shown.a();
    a->gridShown = true;
    a->DrawGrid(0);
    EXPECT_TRUE(Visible(a->gridLayer[0])) << c.zoom;
    const std::vector<double> major = Columns(Lines(a->gridLayer[0], 1));
    const std::vector<double> minor = Columns(Lines(a->gridLayer[0], 2));
    ASSERT_GE(major.size(), 3u) << c.zoom;
    const double left = shown.V(0, 0).x;
    for (std::size_t i = 0; i < major.size(); ++i) {
      const double along = major[i] + 1 - left;
      EXPECT_NEAR(std::fmod(along, c.zoom * 100), 0, 1e-6) << c.zoom << " line " << major[i];
      if (i) {
        EXPECT_DOUBLE_EQ(major[i] - major[i - 1], c.major) << c.zoom;
      }
    }
    if (c.minorPerMajor == 0) {
      EXPECT_TRUE(minor.empty()) << c.zoom;
    } else {
      // Minor lines split each major step evenly and never fall on a major one.
      const double part = c.major / (c.minorPerMajor + 1);
      EXPECT_FALSE(minor.empty()) << c.zoom;
      for (double m : minor) {
        const double along = m + 1 - left;
        EXPECT_NEAR(std::remainder(along, part), 0, 1e-6) << c.zoom << " minor " << m;
        EXPECT_GT(std::abs(std::remainder(along, c.major)), 1e-6) << c.zoom << " minor " << m;
      }
    }
  }
}

TEST(InternalAssistant, GridHiddenUntilShown) {
  AssistantWindow shown(2000, 1500, 1.0);
  shown.a()->DrawGrid(0);
  EXPECT_FALSE(Visible(shown.a()->gridLayer[0]));
  EXPECT_TRUE(Lines(shown.a()->gridLayer[0], 1).empty());
  // A spacing that gives no step draws nothing instead of doubling zero
  // for ever; a grid without subdivisions draws its major lines and offers
  // no snap.
  shown.a()->gridShown = true;
  for (double spacing : {0.0, -100.0, std::nan("")}) {
    shown.a()->gridSpacing = spacing;
    shown.a()->DrawGrid(0);
    EXPECT_TRUE(Lines(shown.a()->gridLayer[0], 1).empty()) << spacing;
  }
  shown.a()->gridSpacing = 100;
  shown.a()->gridSubdivisions = 0;
  shown.a()->DrawGrid(0);
  EXPECT_FALSE(Lines(shown.a()->gridLayer[0], 1).empty());
  EXPECT_TRUE(Lines(shown.a()->gridLayer[0], 2).empty());
  int axes[2];
  const DPoint d = shown.a()->Snap(DPoint{12, 13}, axes, A::kSnapGrid);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
}

// One line per pixel boundary, from 600 %, faint at first.
TEST(InternalAssistant, PixelGridFromSixHundredPercent) {
  struct Case {
    double zoom;
    bool visible;
    float opacity;
  } cases[] = {{5.9, false, 0}, {6.0, true, 0.125f}, {9.0, true, 0.1875f}, {12.0, true, 0.25f}, {20.0, true, 0.25f}};
  for (const Case& c : cases) {
    AssistantWindow shown(300, 200, c.zoom);
    A* a = shown.a();
    a->pixelGridShown = true;
    a->DrawPixelGrid(0);
    EXPECT_EQ(Visible(a->pixelGridLayer[0]), c.visible) << c.zoom;
    if (!c.visible) continue;
    EXPECT_FLOAT_EQ(a->pixelGridLayer[0].FindShape(1)->opacity, c.opacity) << c.zoom;
    const std::vector<double> cols = Columns(Lines(a->pixelGridLayer[0], 1));
    const int width = shown.window.MasterViewport()->ViewportSize().width;
    std::vector<double> expected;
    for (int x = 0; x < 300; ++x) {
      const double at = std::floor(shown.V(x, 0).x + 0.5);
      if (at >= 0 && at < width) expected.push_back(at);
    }
    EXPECT_EQ(cols, expected) << c.zoom;
  }
}

TEST(InternalAssistant, LayoutRulersPlacesThemAndShrinksTheArea) {
  ShownWindow shown;
  A* a = shown.window.Assistant();
  const QRect before = shown.gpu()->geometry();
  QRect area(QPoint(10, 20), QPoint(500, 400));
  a->LayoutRulers(area);
  EXPECT_EQ(area, QRect(QPoint(10, 20), QPoint(500, 400)));
  EXPECT_FALSE(a->corner->isVisible());

  a->rulersShown = true;
  const int t = A::RulerThickness();
  ASSERT_GT(t, 2);
  a->LayoutRulers(area);
  EXPECT_EQ(area, QRect(QPoint(10 + t, 20 + t), QPoint(500, 400)));
  EXPECT_TRUE(a->horizontalRuler->isVisible());
  EXPECT_TRUE(a->verticalRuler->isVisible());
  EXPECT_TRUE(a->corner->isVisible());

  // The window's own layout pass: corner, rulers and the drawing widget
  // moved in by the thickness, the rulers ending where the view ends.
  shown.window.resize(shown.window.width() - 1, shown.window.height());
  shown.window.resize(shown.window.width() + 1, shown.window.height());
  // The X server confirms each resize later; a late confirmation of the
  // narrower one lays the window out once more at that width before the
  // last one lands, so wait for the view to end where it ended before.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.gpu()->geometry().bottomRight() == before.bottomRight(); }, 60000));
  const int x0 = before.left(), y0 = before.top();
  EXPECT_EQ(a->corner->geometry(), QRect(QPoint(x0, y0), QPoint(x0 + t - 2, y0 + t - 2)));
  EXPECT_EQ(a->horizontalRuler->geometry(), QRect(QPoint(x0 + t - 1, y0), QPoint(before.right(), y0 + t - 1)));
  EXPECT_EQ(a->verticalRuler->geometry(), QRect(QPoint(x0, y0 + t - 1), QPoint(x0 + t - 1, before.bottom())));
  EXPECT_EQ(shown.gpu()->geometry(), QRect(QPoint(x0 + t, y0 + t), before.bottomRight()));
}

TEST(InternalAssistant, SameResolutionRepaintsNothing) {
  ShownWindow shown;
  A* a = shown.window.Assistant();
  a->horizontalRuler->dirty = false;
  a->SetResolution(DPoint{72, 72});
  EXPECT_FALSE(a->horizontalRuler->dirty);
  a->SetResolution(DPoint{300, 300});
  EXPECT_TRUE(a->horizontalRuler->dirty);
  EXPECT_EQ(a->Resolution().x, 300);
}

TEST(InternalAssistant, GuidelinesDrawnOnlyWhenShownAndInView) {
  AssistantWindow shown(2000, 1500, 1.0);
  A* a = shown.a();
  Guideline v;
  v.x = 40;
  v.angle = 90;
  Guideline outside;
  outside.y = 5000;
  outside.angle = 0;
  a->SetGuidelines({v, outside});
  EXPECT_FALSE(Visible(a->guidelineLayer));
  EXPECT_TRUE(Lines(a->guidelineLayer, 1).empty());
  a->SetGuidelinesShown(true);
  EXPECT_TRUE(Visible(a->guidelineLayer));
  const std::vector<DPoint> l = Lines(a->guidelineLayer, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].x, shown.V(40, 0).x);
  EXPECT_EQ(l[1].x, shown.V(40, 0).x);
  EXPECT_EQ(a->guidelines[1].x1, 0);
  EXPECT_EQ(a->guidelines[1].x2, 0);
}

}  // namespace
}  // namespace Tavro::DataView::Test
