// A striped frame left alone: its stripes move, nothing else does, so a
// test paint asks for the cells along its four sides only; any change to
// the decoration brings back the whole box, old place and new.
#include "ViewportSupport.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tavro::GPU {
namespace animation_test {

using Region = Tavro::Detail::Region;

constexpr uint32_t kStripes = 8;
constexpr uint32_t kPlain = 2;

std::vector<IRect> sideRects(const Region& r) {
  return std::vector<IRect>(r.begin(), r.end());
}

// The decoration of a 100 x 60 frame at (20, 20), painted once.
struct Frame {
  explicit Frame(uint32_t style) {
    d.Reset(style, true, 0, 1.0f);
    d.AddArea(false, true, 1, 20, 20, 119, 79);
    d.UpdateBounds();
    Region first;
    EXPECT_TRUE(d.TestPaint(&vp, first, clip, true, &requests));
    EXPECT_EQ(first.bounds(), box);
  }
  // The frame runs over pixels 20..119 and 20..79: L = T = 19, R = 120,
  // B = 80, in cells of 8.
  const IRect clip{0, 0, 200, 200};
  const IRect box{16, 16, 128, 88};
  FastViewport vp;
  Decoration d;
  int requests = 0;
};

TEST(DecorationAnimation, UnchangedStripedFrameRepaintsItsSidesOnly) {
  Frame f(kStripes);
  Region tick;
  ASSERT_TRUE(f.d.TestPaint(&f.vp, tick, f.clip, true, &f.requests));
  // Top, right, bottom and left sides: vertices (20, 20), (119, 20),
  // (119, 79), (20, 79), each side widened by a pixel and taken to cells.
  const std::vector<IRect> sides = {IRect(16, 16, 128, 24), IRect(112, 16, 128, 88), IRect(16, 72, 128, 88),
                                    IRect(16, 16, 24, 88)};
  Region expected;
  for (const IRect& r : sides) expected.add(r);
  EXPECT_EQ(tick.bounds(), expected.bounds());
  for (const IRect& r : sideRects(tick))
    EXPECT_TRUE(r.intersected(IRect(24, 24, 112, 72)).isEmpty()) << r.left << "," << r.top;
  EXPECT_EQ(f.d.paintedRect, f.box);
  // The viewport keeps its timer for the stripes.
  EXPECT_EQ(f.requests, 2);
}

TEST(DecorationAnimation, AnyChangeRepaintsTheWholeBox) {
  struct Case {
    const char* name;
    uint32_t style;
    void (*change)(Decoration&);
  } cases[] = {
      {"plain frame, unchanged", kPlain, [](Decoration&) {}},
      {"striped, colour", kStripes, [](Decoration& d) { d.SetShapeColor(1, Qt::red); }},
      {"striped, update bracket", kStripes, [](Decoration& d) { d.BeginUpdate(), d.EndUpdate(); }},
      {"striped, same transform again", kStripes, [](Decoration& d) { d.SetTransform(DAffineTransform()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f(c.style);
    c.change(f.d);
    Region next;
    ASSERT_TRUE(f.d.TestPaint(&f.vp, next, f.clip, true, &f.requests));
    EXPECT_EQ(sideRects(next), (std::vector<IRect>{f.box}));
  }
}

TEST(DecorationAnimation, MovedStripedFrameRepaintsOldAndNewPlace) {
  Frame f(kStripes);
  DAffineTransform t;
  t.m[6] = 40;
  f.d.SetTransform(t);
  Region moved;
  ASSERT_TRUE(f.d.TestPaint(&f.vp, moved, f.clip, true, &f.requests));
  EXPECT_EQ(moved.bounds(), IRect(16, 16, 168, 88));
  // Settled in its new place: sides only again.
  Region tick;
  ASSERT_TRUE(f.d.TestPaint(&f.vp, tick, f.clip, true, &f.requests));
  EXPECT_EQ(tick.bounds(), IRect(56, 16, 168, 88));
  for (const IRect& r : sideRects(tick)) EXPECT_TRUE(r.intersected(IRect(64, 24, 152, 72)).isEmpty());
}

TEST(DecorationAnimation, ShapesDrawnOverTheStripesAreFoundWhereTheyTouch) {
  // The top side runs along row 20; a line of width 1 touches its own row,
  // one of width 3 a row on either side too.
  const struct {
    const char* name;
    bool before;  // added before the striped area, so drawn under it
    bool visible;
    void (*add)(Decoration&, bool visible);
    bool touches;
  } cases[] = {
      {"line two rows above", false, true, [](Decoration& d, bool v) { d.AddLine(v, 2, 30, 18, 60, 18); }, false},
      {"line on the next row", false, true, [](Decoration& d, bool v) { d.AddLine(v, 2, 30, 19, 60, 19); }, false},
      {"line on the side", false, true, [](Decoration& d, bool v) { d.AddLine(v, 2, 30, 20, 60, 20); }, true},
      {"wide line on the next row", false, true,
       [](Decoration& d, bool v) {
         d.SetWidth(3);
         d.AddLine(v, 2, 30, 19, 60, 19);
       },
       true},
      {"line on the side, drawn first", true, true, [](Decoration& d, bool v) { d.AddLine(v, 2, 30, 20, 60, 20); },
       false},
      {"hidden line on the side", false, false, [](Decoration& d, bool v) { d.AddLine(v, 2, 30, 20, 60, 20); }, false},
      {"filled area across the side", false, true, [](Decoration& d, bool v) { d.AddArea(true, v, 2, 50, 10, 59, 30); },
       true},
      // Segments are separate: a pair far off on either side of the frame
      // spans it, but touches nothing.
      {"corner marks off the frame", false, true,
       [](Decoration& d, bool v) {
         const DPoint marks[4] = {{10, 10}, {10, 15}, {130, 85}, {130, 90}};
         d.AddLines(marks, 4, v, 2);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FastViewport vp;
    Decoration d;
    const IRect clip(0, 0, 200, 200);
    int requests = 0;
    d.Reset(kStripes, true, 0, 1.0f);
    if (c.before) {
      d.SetDrawStyle(kPlain);
      c.add(d, c.visible);
      d.SetDrawStyle(kStripes);
    }
    d.AddArea(false, true, 1, 20, 20, 119, 79);
    if (!c.before) {
      d.SetDrawStyle(kPlain);
      c.add(d, c.visible);
    }
    d.UpdateBounds();
    Region first, tick;
    ASSERT_TRUE(d.TestPaint(&vp, first, clip, true, &requests));
    EXPECT_FALSE(d.StripesOnly());
    ASSERT_TRUE(d.TestPaint(&vp, tick, clip, true, &requests));
    ASSERT_TRUE(d.StripesOnly());
    ASSERT_EQ(d.StripeLines().size(), 4u);
    const IRect top = d.StripeLines()[0];
    EXPECT_EQ(top.top, 20);
    EXPECT_EQ(top.bottom, 21);
    EXPECT_EQ(!d.StripeOverlaps().empty(), c.touches);
    // Within the side, and within the widest pen's reach of the later
    // shape's columns (30 to 60).
    for (const IRect& o : d.StripeOverlaps()) {
      EXPECT_TRUE(o.intersected(top) == o) << o.left << "," << o.top << "," << o.right << "," << o.bottom;
      EXPECT_GE(o.left, 28);
      EXPECT_LE(o.right, 63);
    }
  }
}

TEST(DecorationAnimation, ATurnedFrameStillRepaintsOnlyItsStripes) {
  Frame f(kStripes);
  DAffineTransform t;
  const double a = 0.3;
  t.m[0] = std::cos(a), t.m[1] = std::sin(a), t.m[3] = -std::sin(a), t.m[4] = std::cos(a);
  f.d.SetTransform(t);
  Region moved, tick;
  ASSERT_TRUE(f.d.TestPaint(&f.vp, moved, f.clip, true, &f.requests));
  ASSERT_TRUE(f.d.TestPaint(&f.vp, tick, f.clip, true, &f.requests));
  EXPECT_TRUE(f.d.StripesOnly());
}

}  // namespace animation_test
}  // namespace Tavro::GPU
