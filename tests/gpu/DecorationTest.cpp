// Decorations: state bits, repaint signalling, 8-pixel repaint cells,
// screen vertices of frames and pies, hit tests; clip items and image
// shapes. Expected values are worked from the geometry by hand.
#include "ViewportSupport.h"

#include "gpu/ClipperItem.h"
#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/ShapeArea.h"
#include "gpu/ShapeImage.h"
#include "gpu/ShapePie.h"
#include "storage/ChannelTraits.h"
#include "storage/PixelPlane.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tavro::GPU {
namespace {

using Region = Tavro::Detail::Region;

// Builds small decorations and compares their state, signals, repaint regions, vertices and hit
// ids with numbers worked out beforehand. A case goes through Reset, the Add calls and mostly
// UpdateBounds, then asks TestPaint for the cells to repaint, Prepare for screen vertices, or
// HitTest and ShapesAt for ids. TestPaint changes what it reports on: it records the painted place
// and alters the flag of later Repaint signals, so the order of calls within a case matters. Clip
// items and image shapes follow at the end, checked by their rectangles alone.
DAffineTransform translation(double x, double y) {
  DAffineTransform t;
  t.m[6] = x;
  t.m[7] = y;
  return t;
}

// x' = x m0 + y m3 + m6, y' = x m1 + y m4 + m7.
DAffineTransform quarterTurns(int turns, double tx, double ty) {
  // Whole-number cosines and sines keep the mapped corners exact, so they can be compared without
  // a tolerance. turns indexes the tables and must be 0 to 3. One turn with a shift of (100, 100)
  // gives x' = 100 - y and y' = 100 + x, so (10, 20) goes to (80, 110).
  static const int c[4] = {1, 0, -1, 0}, s[4] = {0, 1, 0, -1};
  DAffineTransform t;
  t.m[0] = c[turns];
  t.m[1] = s[turns];
  t.m[3] = -s[turns];
  t.m[4] = c[turns];
  t.m[6] = tx;
  t.m[7] = ty;
  return t;
}

// Keeps the region's own order and division into rectangles, so comparing the result checks more
// than the bounding box.
std::vector<IRect> rectsOf(const Region& r) {
  return std::vector<IRect>(r.begin(), r.end());
}

// The two resets differ in bit 0x08 alone, which follows the visible argument. Bit 0x02 is there
// after a reset but not after construction, hence 0x68 against 0x6A.
TEST(Decoration, StateBitsAfterConstructionAndReset) {
  struct Case {
    const char* name;
    bool reset, visible;
    uint32_t state;
  } cases[] = {
      {"constructed", false, false, 0x68}, {"reset hidden", true, false, 0x62}, {"reset shown", true, true, 0x6A}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoration d;
    if (c.reset) {
      d.SetConnected(true);  // a reset clears it
      d.Reset(9, c.visible, 4, 0.5f);
    }
    EXPECT_EQ(d.state, c.state);
    if (c.reset) {
      EXPECT_EQ(d.orderKey, 4);
      EXPECT_EQ(d.drawStyle, 9u);
      EXPECT_EQ(d.opacity, 0.5f);
    }
  }
}

TEST(Decoration, FreshDecorationPaintsNothing) {
  Decoration d;
  FastViewport vp;
  Region dirty;
  int requests = 0;
  EXPECT_FALSE(d.TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests));
  EXPECT_TRUE(dirty.isEmpty());
}

TEST(Decoration, EndUpdateAsksAFullRepaintUntilPainted) {
  FastViewport vp;
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddArea(true, true, 1, 10, 10, 19, 19);
  d.UpdateBounds();
  // The spy listens to the signal itself, so a count of 0 means that the decoration emitted
  // nothing, not that the viewport missed it.
  QSignalSpy spy(&d, &Decoration::Repaint);
  d.BeginUpdate();
  d.EndUpdate();
  EXPECT_EQ(spy.count(), 0);  // not connected yet
  vp.ConnectDecoration(&d);
  d.BeginUpdate();
  d.EndUpdate();
  ASSERT_EQ(spy.count(), 1);
  // The argument is true as long as nothing has been painted since the reset. The TestPaint below
  // turns it to false for the next bracket.
  EXPECT_TRUE(spy[0][0].toBool());
  Region dirty;
  int requests = 0;
  ASSERT_TRUE(d.TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests));
  d.BeginUpdate();
  d.EndUpdate();
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FALSE(spy[1][0].toBool());
  vp.DisconnectDecoration(&d);
}

TEST(Decoration, TransformOfHiddenShapesIsSilentButUsed) {
  FastViewport vp;
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  // The decoration is shown but its one shape is hidden, which is what keeps SetTransform from
  // emitting. The shift by 40 is stored all the same and shows in the cells once the shape
  // appears.
  d.AddArea(true, false, 1, 0, 0, 9, 9);
  d.UpdateBounds();
  vp.ConnectDecoration(&d);
  QSignalSpy spy(&d, &Decoration::Repaint);
  d.SetTransform(translation(40, 0));
  EXPECT_EQ(spy.count(), 0);
  d.BeginUpdate();
  d.SetShapeVisible(1, true);
  d.EndUpdate();
  Region dirty;
  int requests = 0;
  ASSERT_TRUE(d.TestPaint(&vp, dirty, IRect(0, 0, 100, 100), false, &requests));
  // Mapped (40, 0)-(50, 10): cells from 39 and -1 to 56 and 16.
  EXPECT_EQ(rectsOf(dirty), (std::vector<IRect>{IRect(32, 0, 56, 16)}));
  // With visible shapes a transform asks for a partial repaint.
  d.SetTransform(translation(0, 0));
  // The first signal came from the EndUpdate that showed the shape, the second from this
  // transform.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FALSE(spy[1][0].toBool());
  vp.DisconnectDecoration(&d);
}

TEST(Decoration, RepaintCellsCoverOldAndNewPlaces) {
  FastViewport vp;
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddArea(false, true, 1, 10, 10, 19, 19);
  d.UpdateBounds();
  // The width of 50 is no multiple of 8, so a rectangle cut by the viewport can be told from one
  // that ends on a cell.
  const IRect clip(0, 0, 50, 200);
  int requests = 0;
  Region first;
  ASSERT_TRUE(d.TestPaint(&vp, first, clip, false, &requests));
  // Bounds (10, 10)-(20, 20) mapped: L = T = 9, R = B = 20.
  EXPECT_EQ(rectsOf(first), (std::vector<IRect>{IRect(8, 8, 24, 24)}));
  EXPECT_EQ(d.paintedRect, IRect(8, 8, 24, 24));
  d.SetTransform(translation(30, 0));
  Region moved;
  ASSERT_TRUE(d.TestPaint(&vp, moved, clip, false, &requests));
  // Union of where it was and where it is, clipped to the viewport.
  EXPECT_EQ(moved.bounds(), IRect(8, 8, 50, 24));
  // Moved by 30, the frame has L = 39 and R = 50, which widen to 32 and 56. paintedRect keeps the
  // 56, while the region handed out above stops at 50.
  EXPECT_EQ(d.paintedRect, IRect(32, 8, 56, 24));
  // Hidden: the last place once, then nothing.
  d.SetVisible(false);
  Region gone;
  // TestPaint still returns true for a decoration just hidden, because its old place has to be
  // painted over. That clears the record, and the next call returns false.
  EXPECT_TRUE(d.TestPaint(&vp, gone, clip, false, &requests));
  EXPECT_EQ(rectsOf(gone), (std::vector<IRect>{IRect(32, 8, 50, 24)}));
  Region again;
  EXPECT_FALSE(d.TestPaint(&vp, again, clip, false, &requests));
  EXPECT_TRUE(again.isEmpty());
  EXPECT_EQ(requests, 0);
}

TEST(Decoration, StripedShapesKeepTheViewportAnimating) {
  FastViewport vp;
  Decoration d;
  d.Reset(8, true, 0, 1.0f);
  d.AddArea(false, true, 1, 0, 0, 9, 9);
  d.AddLine(true, 2, 0, 0, 5, 5);
  // Holds for shapes added from here on. The area and the first line keep style 8 and ask for one
  // request each, the second line asks for none, which makes 2.
  d.SetDrawStyle(2);
  d.AddLine(true, 3, 0, 0, 5, 5);
  d.UpdateBounds();
  Region dirty;
  int requests = 0;
  d.TestPaint(&vp, dirty, IRect(0, 0, 64, 64), false, &requests);
  EXPECT_EQ(requests, 2);
}

TEST(Decoration, FrameRunsOverTheOutermostPixelsUnderQuarterTurns) {
  for (int turns = 0; turns < 4; ++turns) {
    SCOPED_TRACE(turns * 90);
    Decoration d;
    d.Reset(2, true, 0, 1.0f);
    // Corners are inclusive, so a right edge of -1 with a left edge of 0 gives a width of 0.
    // SetArea then supplies the real rectangle under the same id.
    d.AddArea(false, true, 1, 0, 0, -1, -1);  // empty
    d.SetArea(1, false, 10, 10, 19, 19);
    d.SetTransform(quarterTurns(turns, 100, 100));
    d.UpdateBounds();
    auto* area = static_cast<cShapeArea*>(d.FindShape(1, cDecoShape::kArea));
    area->Prepare();
    // The mapped corners of the area bound a 10 x 10 block of viewport
    // pixels; each frame vertex is the block's pixel at that corner.
    const DPoint corners[4] = {d.transform.map(10, 10), d.transform.map(20, 10), d.transform.map(20, 20),
                               d.transform.map(10, 20)};
    // The largest mapped coordinates lie one past the block's last pixel, so they lose 1 and the
    // others stay. For one turn the corners are (90, 110), (90, 120), (80, 120) and (80, 110), and
    // the expected vertices (89, 110), (89, 119), (80, 119) and (80, 110).
    double maxX = corners[0].x, maxY = corners[0].y;
    for (const DPoint& c : corners) maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
    // Five vertices for four corners: the last repeats the first to close the outline.
    for (int i = 0; i < 5; ++i) {
      const DPoint& c = corners[i % 4];
      EXPECT_EQ(area->vertices[2 * i], c.x == maxX ? c.x - 1 : c.x) << i;
      EXPECT_EQ(area->vertices[2 * i + 1], c.y == maxY ? c.y - 1 : c.y) << i;
    }
  }
  // Without a transform the frame of (10, 10)-(19, 19) inclusive.
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddArea(false, true, 1, 10, 10, 19, 19);
  auto* area = static_cast<cShapeArea*>(d.FindShape(1));
  area->Prepare();
  const float expected[10] = {10, 10, 19, 10, 19, 19, 10, 19, 10, 10};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(area->vertices[i], expected[i]) << i;
}

TEST(Decoration, PieSegmentsFollowTheScreenRadius) {
  struct Case {
    const char* name;
    double radius, scale, start, end;
    uint64_t vertices;
  } cases[] = {
      // trunc(sqrt(20 / 600) x 250 + 0.5) = 46 segments, open arc closed once more.
      {"radius 20 half arc", 20, 1, 0, M_PI, 46 + 1 + 1},
      {"radius 1000 at scale 2 held to 250", 1000, 2, 0, M_PI, 250 + 1 + 1},
      {"tiny radius gets six, ends within a pixel", 0.1, 1, 0, M_PI, 6 + 1},
      {"full circle ends where it starts", 1000, 2, 0, double(float(2 * M_PI)), 250 + 1},
  };
  // The radius in the formula is the one on screen, radius times scale. For 2000 it gives 456,
  // held to 250; for 0.1 it gives 3, raised to 6. n segments take n + 1 vertices, and one more
  // returns to the start unless the arc already ends there or within a pixel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoration d;
    d.Reset(2, true, 0, 1.0f);
    d.AddPie({50, 50}, 1, true, 1, c.radius, 1.0, c.start, c.end);
    DAffineTransform t;
    t.m[0] = t.m[4] = c.scale;
    d.SetTransform(t);
    auto* pie = static_cast<cShapePie*>(d.FindShape(1));
    pie->Prepare();
    EXPECT_EQ(pie->vertexCount, c.vertices);
    const std::size_t last = std::size_t(pie->vertexCount) - 1;
    // Holds for the closed arcs exactly or nearly so, and for the tiny one because its ends are
    // just 0.2 apart.
    EXPECT_NEAR(pie->vertices[2 * last], pie->vertices[0], 0.5);
    EXPECT_NEAR(pie->vertices[2 * last + 1], pie->vertices[1], 0.5);
    EXPECT_EQ(pie->centreVertex[0], float(50 * c.scale));
  }
}

// add has to put exactly one shape on the decoration, with the id kHit where a hit is expected,
// since the loop tests the front shape and compares with that id.
struct HitCase {
  const char* name;
  std::function<void(Decoration&)> add;
  DPoint point;
  bool edge;
  bool hit;
};

TEST(Decoration, ShapeHitTolerances) {
  // The top bit makes the id negative as a signed number, and shapes with other ids are not
  // reported.
  const uint32_t kHit = 0x80000007u;
  const DPoint dots[] = {{20, 20}};
  // The points pair up as (0, 0)-(10, 0) and (50, 50)-(50, 60), with one left over. (30, 25) is
  // the middle of the gap from (10, 0) to (50, 50), so a joined polyline would be hit there.
  const DPoint pairs[] = {{0, 0}, {10, 0}, {50, 50}, {50, 60}, {90, 90}};
  const HitCase cases[] = {
      {"dot within width / 2 + 3.5", [&](Decoration& d) { d.AddDots(dots, 1, true, kHit); }, {23.9, 20}, false, true},
      {"dot beyond", [&](Decoration& d) { d.AddDots(dots, 1, true, kHit); }, {24.1, 20}, false, false},
      {"positive id never", [&](Decoration& d) { d.AddDots(dots, 1, true, 7); }, {20, 20}, false, false},
      {"hidden never", [&](Decoration& d) { d.AddDots(dots, 1, false, kHit); }, {20, 20}, false, false},
      {"line within 3.5", [&](Decoration& d) { d.AddLine(true, kHit, 0, 10, 40, 10); }, {20, 13.5}, false, true},
      {"line beyond", [&](Decoration& d) { d.AddLine(true, kHit, 0, 10, 40, 10); }, {20, 13.6}, false, false},
      {"wide line half width + 1.75",
       [&](Decoration& d) {
         // Half of 10 plus 1.75 reaches 6.75, and the point is 6.7 from the line.
         d.SetWidth(10);
         d.AddLine(true, kHit, 0, 10, 40, 10);
       },
       {20, 16.7},
       false,
       true},
      {"line past its end", [&](Decoration& d) { d.AddLine(true, kHit, 0, 10, 40, 10); }, {44, 10}, false, false},
      {"second pair of lines", [&](Decoration& d) { d.AddLines(pairs, 5, true, kHit); }, {52, 55}, false, true},
      {"between pairs is no segment", [&](Decoration& d) { d.AddLines(pairs, 5, true, kHit); }, {30, 25}, false, false},
      {"area inside", [&](Decoration& d) { d.AddArea(true, true, kHit, 10, 10, 29, 29); }, {29.5, 20}, false, true},
      {"area outside", [&](Decoration& d) { d.AddArea(true, true, kHit, 10, 10, 29, 29); }, {30.1, 20}, false, false},
      {"area edge", [&](Decoration& d) { d.AddArea(false, true, kHit, 10, 10, 29, 29); }, {20, 13}, true, true},
      {"area middle is no edge",
       [&](Decoration& d) { d.AddArea(false, true, kHit, 10, 10, 29, 29); },
       {20, 20},
       true,
       false},
      {"pie rim",
       [&](Decoration& d) {
         // The point is 23 from the centre, 3 beyond the radius of 20.
         d.AddPie({50, 50}, 0, true, kHit, 20, 1, 0, M_PI);
       },
       {50, 73},
       true,
       true},
      {"pie inside its chord segment",
       [&](Decoration& d) {
         // The arc from 0 to pi fills the half with the smaller y, so (50, 40) is inside, while
         // (50, 55) in the next case lies across the chord y = 50.
         d.AddPie({50, 50}, 1, true, kHit, 20, 1, 0, M_PI);
       },
       {50, 40},
       false,
       true},
      {"pie beyond its chord",
       [&](Decoration& d) {
         d.AddPie({50, 50}, 1, true, kHit, 20, 1, 0, M_PI);
       },
       {50, 55},
       false,
       false},
      {"full pie disc",
       [&](Decoration& d) {
         // A whole turn has no chord, so the point missed by the half pie is now inside.
         d.AddPie({50, 50}, 1, true, kHit, 20, 1, 0, 2 * M_PI);
       },
       {50, 55},
       false,
       true},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Decoration d;
    d.Reset(2, true, 0, 1.0f);
    c.add(d);
    std::vector<uint32_t> ids;
    // Asks the shape directly, past the decoration's transform and bounds, which is why
    // UpdateBounds is not needed here.
    d.Shapes().front()->HitTest(c.point, c.edge, ids);
    EXPECT_EQ(ids, c.hit ? std::vector<uint32_t>{kHit} : std::vector<uint32_t>{});
  }
}

TEST(Decoration, ShapesAtMapsThePointAndReportsNegativeIdsOnce) {
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddArea(true, true, 5, 0, 0, 9, 9);
  d.AddArea(true, true, 0x80000005u, 0, 0, 9, 9);
  d.AddArea(true, true, 0x80000006u, 20, 0, 29, 9);
  d.AddArea(true, true, 0x80000005u, 0, 0, 4, 4);
  d.UpdateBounds();
  d.SetTransform(quarterTurns(0, 100, 50));
  // The point maps back to (2, 2), which lies in three shapes. Id 5 is not negative and is left
  // out; the two shapes sharing 0x80000005 report it once each, so it comes twice.
  EXPECT_EQ(d.ShapesAt({102, 52}, false), (std::vector<uint32_t>{0x80000005u, 0x80000005u}));
  EXPECT_EQ(d.ShapesAt({125, 55}, false), (std::vector<uint32_t>{0x80000006u}));
  EXPECT_TRUE(d.ShapesAt({2, 2}, false).empty());  // outside the mapped bounds
  d.SetVisible(false);
  EXPECT_TRUE(d.ShapesAt({102, 52}, false).empty());
}

TEST(Decoration, PenEditsTakeEffectWithoutDirtying) {
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddLine(true, 4, 0, 0, 10, 10);
  d.UpdateBounds();
  Region dirty;
  FastViewport vp;
  int requests = 0;
  d.TestPaint(&vp, dirty, IRect(0, 0, 64, 64), false, &requests);
  // Taken after a paint, so that a bit set by the edits below would show.
  const uint32_t state = d.state;
  d.SetShapeColor(4, QColor(0, 0, 0));
  d.SetShapeColor(4, QColor(255, 0, 0));
  d.SetShapeOpacity(4, 0.5f);
  EXPECT_EQ(d.state, state);
  EXPECT_EQ(d.FindShape(4)->EffectiveColor().rgb(), QColor(255, 0, 0).rgb());
  // 0.5 x 255 = 127.5, rounded up. The opacity enters the effective colour alone; the stored
  // colour stays opaque, as the last check shows.
  EXPECT_EQ(d.FindShape(4)->EffectiveColor().alpha(), 128);
  d.SetShapeColor(0, QColor(0, 255, 0));  // id 0 addresses nothing
  EXPECT_EQ(d.FindShape(4)->color, QColor(255, 0, 0));
}

TEST(ClipperItem, ClipRectWidensToCellsOrTakesTheFallback) {
  ClipperItem c;
  c.bounds[0] = 10.5, c.bounds[1] = 3, c.bounds[2] = 20, c.bounds[3] = 9;
  IRect acc;
  // With kInside set the item adds its own bounds, 10.5 going down to 8 and 9 up to 16, and the
  // fallback is ignored. With the bit cleared the fallback is united with what acc already holds,
  // unwidened.
  c.state |= ClipperItem::kInside;
  c.ClipRect(&acc, IRect(0, 0, 1, 1));
  EXPECT_EQ(acc, IRect(8, 0, 24, 16));
  EXPECT_FALSE(c.state & ClipperItem::kPrepare);
  c.state &= ~ClipperItem::kInside;
  c.ClipRect(&acc, IRect(30, 30, 40, 40));
  EXPECT_EQ(acc, IRect(8, 0, 40, 40));
  ClipperItem empty;
  IRect untouched(1, 2, 3, 4);
  empty.ClipRect(&untouched, IRect(0, 0, 100, 100));
  EXPECT_EQ(untouched, IRect(1, 2, 3, 4));
}

TEST(ClipperItem, PartialDrawMaskTakesTheRegionBox) {
  FastViewport::sPartialDrawMask m;
  EXPECT_EQ(m.state, 0x401u);
  Region r;
  r.add(IRect(0, 0, 10, 10));
  r.add(IRect(40, 20, 50, 30));
  m.SetRegion(r);
  EXPECT_EQ(m.bounds[0], 0);
  EXPECT_EQ(m.bounds[2], 50);
  // The bounds span both rectangles and the gap between them; the region keeps the two apart.
  EXPECT_EQ(m.mappedBounds[3], 30);
  EXPECT_EQ(m.region.size(), 2u);
}

DataStorage::PixelPlane rgbPlane(int w, int h) {
  return DataStorage::PixelPlane(DataStorage::ChannelSet(0x1C), DataStorage::kTypeU8, w, h);
}

TEST(ShapeImage, BoundsFollowTheOffsetAndEmptyPlanesDrawNothing) {
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  d.AddImage(rgbPlane(100, 50), IRect(0, 0, 100, 50), {10, 20}, true, 0x80000001u);
  d.AddImage(DataStorage::PixelPlane(), IRect(0, 0, 0, 0), {0, 0}, true, 2);
  d.UpdateBounds();
  // The offset is subtracted: 0 to 100 becomes -10 to 90, and 0 to 50 becomes -20 to 30. That is
  // why x = 95 misses below.
  const DRect b = d.FindShape(0x80000001u)->Bounds();
  EXPECT_EQ(b, DRect(-10, -20, 90, 30));
  EXPECT_TRUE(d.FindShape(2)->Bounds().isEmpty());
  EXPECT_EQ(d.ShapesAt({0, 0}, false), std::vector<uint32_t>{0x80000001u});
  EXPECT_TRUE(d.ShapesAt({95, 0}, false).empty());
  d.SetImage(2, rgbPlane(1, 1), IRect(0, 0, 1, 1), {0, 0});
  EXPECT_FALSE(d.FindShape(2)->Bounds().isEmpty());
  // A non-negative id is never hit.
  EXPECT_EQ(d.ShapesAt({0.5, 0.5}, false), std::vector<uint32_t>{0x80000001u});
}

TEST(ShapeImage, PartOfAPlaneAndNewContentNumbers) {
  Decoration d;
  d.Reset(2, true, 0, 1.0f);
  // The rectangle reaches past the 100 x 50 plane, so (90, 40)-(100, 50) is left. imageRect counts
  // from the part's own corner, not from the plane's.
  d.AddImage(rgbPlane(100, 50), IRect(90, 40, 130, 70), {0, 0}, true, 3);
  auto* s = static_cast<cShapeImage*>(d.FindShape(3));
  EXPECT_EQ(s->imageRect, DRect(0, 0, 10, 10));  // clipped to the plane
  const int before = s->grid.transaction;
  d.SetImage(3, rgbPlane(20, 20), IRect(0, 0, 20, 20), {0, 0});
  // A new plane under the same id has to change the number, even though the shape object stays the
  // same.
  EXPECT_NE(s->grid.transaction, before);
  EXPECT_NE(s->grid.transaction, 0);
  EXPECT_EQ(s->imageRect, DRect(0, 0, 20, 20));
}

}  // namespace
}  // namespace Tavro::GPU
