// A striped frame left alone: its stripes move, nothing else does, so a
// test paint asks for the cells along its four sides only; any change to
// the decoration brings back the whole box, old place and new.
#include "ViewportSupport.h"

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"

#include <gtest/gtest.h>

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

}  // namespace animation_test
}  // namespace Tavro::GPU
