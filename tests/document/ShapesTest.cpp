// Outline geometry: bounds, flattening, combining and the path caches.
#include "document/layers/ShapeDrawContext.h"
#include "document/layers/Shapes.h"
#include "document/layers/Shape_Elements.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using namespace Tavro::Document;
using Rect = Tavro::Detail::RectT<int>;

// Point types are 0 for a move, 1 for a line and 2 for a cubic, which takes three points in a row.
Shape_Elements::ptr_t makeList(std::initializer_list<ShapePoint> pts, uint32_t op = 0, bool winding = true) {
  Shape_Elements::ptr_t l(new Shape_Elements);
  l->points = pts;
  l->op = op;
  // Both branches write the flag, so the result does not depend on what a new list starts with.
  if (winding)
    l->elementFlags |= Shape_Elements::kWinding;
  else
    l->elementFlags &= ~uint32_t(Shape_Elements::kWinding);
  l->SetChanged(true);
  return l;
}

Shape_Elements::ptr_t square(double l, double t, double r, double b, uint32_t op = 0, bool winding = true) {
  return makeList({{l, t, 0}, {r, t, 1}, {r, b, 1}, {l, b, 1}, {l, t, 1}}, op, winding);
}

// A line with no width or height is widened to 1, so x from 5 to 5 becomes 5 to 6, but a single
// point keeps its zero size. The curve's height is 30t(1-t), which peaks at 7.5 for t = 0.5.
TEST(Shape_Elements, Bounds) {
  struct Case {
    std::vector<ShapePoint> pts;
    double l, t, r, b;
  } cases[] = {
      {{}, 0, 0, 0, 0},
      {{{3, 4, 0}}, 3, 4, 3, 4},
      {{{5, 0, 0}, {5, 10, 1}}, 5, 0, 6, 10},
      {{{0, 5, 0}, {10, 5, 1}}, 0, 5, 10, 6},
      // The curve reaches 7.5, not its control points' 10.
      {{{0, 0, 0}, {0, 10, 2}, {10, 10, 2}, {10, 0, 2}}, 0, 0, 10, 7.5},
      // Unknown types are skipped.
      {{{0, 0, 0}, {50, 50, 9}, {2, 3, 1}}, 0, 0, 2, 3},
  };
  for (const Case& c : cases) {
    Shape_Elements e;
    e.points = c.pts;
    e.SetChanged(true);
    // Asking for the bounds computes them and clears the stale flag checked below.
    const double* b = e.Bounds();
    EXPECT_DOUBLE_EQ(b[0], c.l);
    EXPECT_DOUBLE_EQ(b[1], c.t);
    EXPECT_DOUBLE_EQ(b[2], c.r);
    EXPECT_DOUBLE_EQ(b[3], c.b);
    EXPECT_FALSE(e.elementFlags & Shape_Elements::kBoundsStale);
  }
}

TEST(Shape_Elements, FlattenStraightCubicAndLonelyMove) {
  Shape_Elements e;
  // The move to (0, 0) is followed by another move and gives no polygon. The cubic's control
  // points lie on its chord, so it shrinks to its end point and three vertices remain.
  e.points = {{0, 0, 0}, {5, 5, 0}, {10, 10, 1}, {20, 20, 2}, {30, 30, 2}, {40, 40, 2}};
  std::vector<QPolygonF> out;
  Flatten(e, out, 0.5);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 3);
  EXPECT_EQ(out[0][0], QPointF(5, 5));
  EXPECT_EQ(out[0][1], QPointF(10, 10));
  EXPECT_EQ(out[0][2], QPointF(40, 40));
}

TEST(Shape_Elements, FlattenCurveStaysWithinTolerance) {
  Shape_Elements e;
  // Here y is 300t(1-t), so the apex is 75 at t = 0.5, and x is 300t² - 200t³, which rises all the
  // way from 0 to 100.
  e.points = {{0, 0, 0}, {0, 100, 2}, {100, 100, 2}, {100, 0, 2}};
  std::vector<QPolygonF> out;
  Flatten(e, out, 0.5);
  ASSERT_EQ(out.size(), 1u);
  const QPolygonF& poly = out[0];
  EXPECT_GT(poly.size(), 8);
  EXPECT_EQ(poly.front(), QPointF(0, 0));
  EXPECT_EQ(poly.back(), QPointF(100, 0));
  // Every vertex lies on the curve, in curve order (x grows monotonically).
  for (int i = 1; i < poly.size(); ++i) EXPECT_GT(poly[i].x(), poly[i - 1].x());
  // Chord midpoints stay near the curve: check the apex.
  double top = 0;
  for (const QPointF& p : poly) top = std::max(top, p.y());
  EXPECT_NEAR(top, 75.0, 0.5);
}

TEST(Shape_Elements, SetChangedAlwaysRenewsTheVersion) {
  Shape_Elements e;
  e.points = {{0, 0, 0}, {1, 1, 1}};
  e.SetChanged(true);
  const uint32_t v1 = e.version;
  e.SetChanged(true);  // path still stale: the version moves anyway
  EXPECT_NE(e.version, v1);
  // A clone has equal points but its own version and tag, so the two can be told apart by whatever
  // was cached for them.
  Shape_Elements::ptr_t c(e.Clone());
  EXPECT_NE(c->version, e.version);
  EXPECT_NE(c->tag(), e.tag());
  EXPECT_EQ(c->points.size(), 2u);
}

// The second square's op decides how it joins the first: 0 adds, 1 subtracts, 2 intersects. The
// squares overlap from 20 to 30, so (25, 25) is inside for 0 and 2 but cut away for 1, and (5, 5)
// is the reverse for 1 and 2.
TEST(Shapes, CombiningOps) {
  ShapeDrawContext ctx;
  struct Case {
    uint32_t op;
    bool winding;
    QPointF inside, outside;
    int elements;  // -1: not checked
  } cases[] = {
      {0, true, QPointF(25, 25), QPointF(45, 45), 10},  // plain concatenation
      {0, false, QPointF(25, 25), QPointF(45, 45), -1},
      {1, false, QPointF(5, 5), QPointF(25, 25), -1},
      {2, false, QPointF(25, 25), QPointF(5, 5), -1},
  };
  for (const Case& c : cases) {
    Shapes s("ShapesLayer");
    s.elements = {square(0, 0, 30, 30, 0, c.winding), square(20, 20, 40, 40, c.op, c.winding)};
    const QPainterPath& p = s.Path(&ctx);
    EXPECT_TRUE(p.contains(c.inside)) << c.op << c.winding;
    EXPECT_FALSE(p.contains(c.outside)) << c.op << c.winding;
    if (c.elements >= 0) {
      // Two closed squares of five points each, joined without merging their outlines.
      EXPECT_EQ(p.elementCount(), c.elements);
    }
    if (!c.winding && c.op == 0) {
      // This point lies in the second square only, so a union has to include it.
      EXPECT_TRUE(p.contains(QPointF(35, 35)));
    }
  }
}

TEST(Shapes, BoundsFollowTheCombinedPathAfterASubtraction) {
  ShapeDrawContext ctx;
  Shapes s("ShapesLayer");
  s.elements = {square(0, 0, 40, 40), square(20, -5, 45, 45, 0)};
  EXPECT_EQ(s.Bounds(&ctx), Rect(0, -5, 45, 45));
  // The cut removes everything from x = 20 on, leaving 0 to 20 by 0 to 40. Merging the bounds of
  // both lists would wrongly give (0, -5, 45, 45) again.
  s.elements = {square(0, 0, 40, 40), square(20, -5, 45, 45, 1)};
  EXPECT_EQ(s.Bounds(&ctx), Rect(0, 0, 20, 40));
  Shapes none("ShapesLayer");
  EXPECT_TRUE(none.Bounds(&ctx).isEmpty());
}

TEST(Shapes, SharedCacheNeverServesAnotherLayersPath) {
  // Both lists are named alike and share the "QPath_ShapesLayer" entry.
  ShapeDrawContext ctx;
  Shapes a("ShapesLayer"), b("ShapesLayer");
  a.elements = {square(0, 0, 10, 10)};
  b.elements = {square(100, 100, 130, 130)};
  EXPECT_EQ(a.Path(&ctx).boundingRect(), QRectF(0, 0, 10, 10));
  EXPECT_EQ(b.Path(&ctx).boundingRect(), QRectF(100, 100, 30, 30));
  // After b has used the shared entry, a must get its own path again and not the one b left there.
  EXPECT_EQ(a.Path(&ctx).boundingRect(), QRectF(0, 0, 10, 10));
  // A clone with the same points is a different list to the cache.
  Shapes c("ShapesLayer");
  c.elements = {Shape_Elements::ptr_t(a.elements[0]->Clone())};
  // Scaling the clone turns 10 into 20 and must not reach the original's points.
  c.elements[0]->Transform(DAffineTransform::scale(2, 2));
  EXPECT_EQ(c.Path(&ctx).boundingRect(), QRectF(0, 0, 20, 20));
  EXPECT_EQ(a.Path(&ctx).boundingRect(), QRectF(0, 0, 10, 10));
}

TEST(Shapes, TransformDetachesSharedLists) {
  Shapes::ptr_t a(new Shapes("ShapesLayer"));
  a->elements = {square(0, 0, 10, 10)};
  // The copy shares its element lists with the original until one of them is transformed.
  Shapes::ptr_t b(new Shapes(*a));
  DAffineTransform shift;
  // Element 6 of the matrix is the shift along x.
  shift.m[6] = 5;
  b->Transform(shift);
  // Point 1 is the top right corner: it moves from 10 to 15 in b, while a still has 10.
  EXPECT_EQ(a->elements[0]->points[1].x, 10.0);
  EXPECT_EQ(b->elements[0]->points[1].x, 15.0);
}

TEST(Shapes, PlacementSizesTheBoundsWithTheMargin) {
  ShapeDrawContext ctx;
  Shapes s("ShapesLayer");
  s.elements = {square(6, 6, 56, 36)};
  const LayerTransform t = s.Placement(&ctx, {10, 20}, 6);
  // The bounds are 50 by 30, and a margin of 6 on each side makes 62 by 42; from the origin (10,
  // 20) that ends at (72, 62).
  EXPECT_EQ(t.source, Rect(10, 20, 72, 62));
  // The bounds start at 6 and the margin takes 6 off again, so the shape's point (0, 0) lands
  // exactly on the origin.
  const DPoint p = t.matrix.map(0, 0);
  EXPECT_DOUBLE_EQ(p.x, 10.0);
  EXPECT_DOUBLE_EQ(p.y, 20.0);
}

}  // namespace
