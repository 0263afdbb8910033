// Layer content through a placement transform: where the content lands and
// the raster plane resampled into it.
#include "core/ProgressData.h"
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;

// Sets the affine entries and leaves m[2], m[5] and m[8] as constructed. Points are row vectors:
// x' = m0 * x + m3 * y + m6 and y' = m1 * x + m4 * y + m7.
DAffineTransform matrix(double m0, double m1, double m3, double m4, double m6, double m7) {
  DAffineTransform t;
  t.m[0] = m0;
  t.m[1] = m1;
  t.m[3] = m3;
  t.m[4] = m4;
  t.m[6] = m6;
  t.m[7] = m7;
  return t;
}

// Checks the fit's arithmetic by hand-worked numbers. A destination starting at -10 moves the
// origin down to the multiple of 64 below it, -64; the width becomes 300 + 64 = 364 to still reach
// the document's right edge, and the copy offset is -10 + 64 = 54. A destination starting inside
// the document leaves the origin at 0.
TEST(TransformedFit, WorkedRectangles) {
  struct Case {
    const char* name;
    DAffineTransform m;
    bool transformOnly;
    Rect destination;
    QSize size;
    Point origin;
    Point copy;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"identity", matrix(1, 0, 0, 1, 0, 0), false, Rect(0, 0, 100, 50), QSize(300, 200), Point(0, 0), Point(0, 0)},
      {"half-pixel shift widens to whole pixels", matrix(1, 0, 0, 1, 10.5, 20), false, Rect(10, 20, 111, 70),
       QSize(300, 200), Point(0, 0), Point(10, 20)},
      {"an edge within 1e-6 of an integer snaps", matrix(1, 0, 0, 1, -10, -1e-7), false, Rect(-10, 0, 90, 50),
       QSize(364, 200), Point(-64, 0), Point(54, 0)},
      {"collapsed height keeps one pixel", matrix(1, 0, 0, 0, 0, 0), false, Rect(0, 0, 100, 1), QSize(300, 200),
       Point(0, 0), Point(0, 0)},
      {"quarter turn", matrix(0, 1, -1, 0, 0, 0), false, Rect(-50, 0, 0, 100), QSize(364, 200), Point(-64, 0),
       Point(14, 0)},
      {"transform only starts at the document corner", matrix(1, 0, 0, 1, -20, -30), true, Rect(-20, -30, 80, 20),
       QSize(300, 200), Point(0, 0), Point(-20, -30)},
      {"past the far corner grows the placement", matrix(2, 0, 0, 2, 250, 150), false, Rect(250, 150, 450, 250),
       QSize(450, 250), Point(0, 0), Point(250, 150)},
      {"non-finite matrix", matrix(nan, 0, 0, 1, 0, 0), false, Rect(), QSize(), Point(), Point()},
  };
  // Left, top, right and bottom, not a width and height.
  const double rect[4] = {0, 0, 100, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a nonempty value, so the non-finite case proves that the rectangle is reset and
    // not just left alone.
    Rect destination(1, 2, 3, 4);
    const Layer::Fit f = Layer::TransformedFit(rect, c.m, c.transformOnly, QSize(300, 200), destination);
    EXPECT_EQ(destination, c.destination);
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.origin, c.origin);
    EXPECT_EQ(f.copyOffset, c.copy);
  }
}

TEST(TransformedFit, ProjectiveTransformOnlyIsClippedToTheDocument) {
  DAffineTransform m = matrix(1, 0, 0, 1, 0, 0);
  // This entry makes w vary with x, so points to the right shrink towards the origin and points
  // left of it spread out.
  m.m[2] = 0.001;  // w = 1 + x / 1000
  const double rect[4] = {-100, 0, 400, 150};
  Rect destination;
  const Layer::Fit f = Layer::TransformedFit(rect, m, true, QSize(300, 200), destination);
  // What lands on the document is the part x >= 0: its corners go to
  // (0, 0), (400 / 1.4, 0), (400 / 1.4, 150 / 1.4) and (0, 150).
  // The clipping helper pads its far edges by 1e-5, which can reach the
  // next whole pixel.
  EXPECT_EQ(destination.left, 0);
  EXPECT_EQ(destination.top, 0);
  // 400 / 1.4 is 285.71, which widens to the whole pixel edge 286; the padding is too small to
  // reach 287.
  EXPECT_EQ(destination.right, 286);
  EXPECT_GE(destination.bottom, 150);
  EXPECT_LE(destination.bottom, 151);
  EXPECT_EQ(f.size, QSize(300, 200));
  EXPECT_EQ(f.origin, Point(0, 0));
  EXPECT_EQ(f.copyOffset, Point(0, 0));
  // Without the switch the whole area counts, unclipped: x from -100 / 0.9.
  const Layer::Fit g = Layer::TransformedFit(rect, m, false, QSize(300, 200), destination);
  // At x = -100 w is 0.9, so the left edge is -111.1, widened to -112, and the bottom is 150 / 0.9
  // = 166.7, widened to 167. The right edge is the same as before. The origin then drops to the
  // next multiple of 64, -128.
  EXPECT_EQ(destination, Rect(-112, 0, 286, 167));
  EXPECT_EQ(g.origin, Point(-128, 0));
}

// An RGBA plane whose every byte tells its position: red x, green y, blue
// x + y, alpha 255.
constexpr int kW = 128, kH = 64;
// Bits 2, 3, 4 and 13 are set, the same numbers patternLayer uses to reach the plane's channels.
constexpr uint32_t kRgba = 0x201C;

// Runs from 1 to 255 over the 128 columns without repeating, so a shift by one column changes the
// byte at once.
uint8_t redAt(int x, int y) {
  return uint8_t(x * 2 + 1);
}
// Runs from 7 to 196 over the 64 rows without repeating, so red and green together identify the
// source pixel.
uint8_t greenAt(int x, int y) {
  return uint8_t(y * 3 + 7);
}

// The plane holds the content from its own (0, 0); origin says where that corner lies on the
// document. Each call builds a new plane, so cases share no pixels.
RasterLayer::ptr_t patternLayer(const Point& origin) {
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(kRgba, DS::kTypeU8, kW, kH));
  std::vector<uint8_t> r(kW * kH), g(kW * kH), b(kW * kH), a(kW * kH, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      r[y * kW + x] = redAt(x, y);
      g[y * kW + x] = greenAt(x, y);
      b[y * kW + x] = uint8_t(x + y);
    }
  const Rect all(0, 0, kW, kH);
  DS::setData(*plane->channel(2), all, r.data(), kW);
  DS::setData(*plane->channel(3), all, g.data(), kW);
  DS::setData(*plane->channel(4), all, b.data(), kW);
  DS::setData(*plane->channel(13), all, a.data(), kW);
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetId(1);
  layer->SetPlane(plane);
  layer->SetDataOrigin(origin);
  return layer;
}

// Reads a one-pixel rectangle, whose right and bottom are exclusive. The point must lie on the
// plane.
uint8_t byteAt(const DS::PixelPlane& p, int id, int x, int y) {
  uint8_t v = 0;
  DS::getData(*p.channel(id), Rect(x, y, x + 1, y + 1), &v, 1);
  return v;
}

// The scale is set before SetSource. A caller that changes the position afterwards has to call
// UpdateMatrices itself.
LayerTransform placed(const Point& origin, double sx = 1.0, double sy = 1.0) {
  LayerTransform t;
  t.scale = {sx, sy};
  t.SetSource(origin, QSize(kW, kH));
  return t;
}

const uint32_t kModes[] = {0, RasterLayer::kNotSmooth | RasterLayer::kBilinear, RasterLayer::kNotSmooth};

// Every mode reproduces whole-pixel placements exactly.
TEST(RasterTransformPlane, WholePixelPlacementsCopyTheSource) {
  const struct {
    const char* name;
    DPoint move;
    uint32_t extraFlags;
    Point origin;
    QSize size;
  } cases[] = {
      {"in place", {0, 0}, 0, Point(0, 0), QSize(256, 128)},
      {"moved by (10, 5)", {10, 5}, 0, Point(0, 0), QSize(256, 128)},
      {"moved left off the document", {-100, 0}, 0, Point(-64, 0), QSize(320, 128)},
      {"transform only", {10, 5}, RasterLayer::kTransformOnly, Point(0, 0), QSize(256, 128)},
  };
  // The content covers document columns 64 to 191. Moved left by 100 it starts at -36, so the
  // origin becomes -64 and the width 256 + 64 = 320.
  const Point start(64, 0);
  for (const auto& c : cases)
    for (uint32_t mode : kModes) {
      SCOPED_TRACE(::testing::Message() << c.name << " flags " << mode);
      RasterLayer::ptr_t source = patternLayer(start);
      RasterLayer target(*source);
      LayerTransform t = placed(start);
      t.position.x += c.move.x;
      t.position.y += c.move.y;
      t.UpdateMatrices();
      ASSERT_TRUE(target.TransformPlane(*source, t, QSize(256, 128), mode | c.extraFlags, nullptr));
      EXPECT_EQ(target.dataOrigin(), c.origin);
      const DS::PixelPlane& p = target.Plane();
      ASSERT_EQ(QSize(p.width(), p.height()), c.size);
      // Offset from a source pixel to its place in the result plane: document position less the
      // new origin. For the move to the left it is 64 - 100 + 64 = 28.
      const int dx = start.x + int(c.move.x) - c.origin.x, dy = start.y + int(c.move.y) - c.origin.y;
      // The smooth kernels may fade the content's outermost pixels.
      const int edge = mode == RasterLayer::kNotSmooth ? 0 : 1;
      int wrong = 0;
      for (int y = edge; y < kH - edge; ++y)
        for (int x = edge; x < kW - edge; ++x) {
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= p.width() || py >= p.height()) continue;
          if (byteAt(p, 2, px, py) != redAt(x, y) || byteAt(p, 3, px, py) != greenAt(x, y) ||
              byteAt(p, 13, px, py) != 255)
            ++wrong;
        }
      EXPECT_EQ(wrong, 0);
      // Outside the content the plane is transparent.
      if (dx > 0) {
        // The column just left of the content must have no alpha, in the smooth modes too, so no
        // kernel may spread beyond the content on a whole-pixel move.
        EXPECT_EQ(byteAt(p, 13, dx - 1, dy), 0);
      }
      const Rect b = target.Bounds();
      const Rect content = Rect(dx, dy, dx + kW, dy + kH).intersected(Rect(0, 0, p.width(), p.height()));
      const Rect inner = Rect(dx + edge, dy + edge, dx + kW - edge, dy + kH - edge).intersected(content);
      // Bounds is held between two rectangles in plane coordinates: it may not exceed the content,
      // and it must contain the content less the edge that a smooth kernel may fade.
      EXPECT_EQ(b.intersected(content), b);
      EXPECT_EQ(b.intersected(inner), inner);
    }
}

// The doubled content spans document columns 64 to 319, past the 256-wide document, so the plane
// has to grow to hold the pixels read here. No sample falls on a tie: result column 4 samples at
// 4.5 / 2 - 0.5 = 1.75 and column 5 at 2.25, and both round to source column 2.
TEST(RasterTransformPlane, NearestDoublingRepeatsEachPixel) {
  const Point start(64, 0);
  RasterLayer::ptr_t source = patternLayer(start);
  RasterLayer target(*source);
  ASSERT_TRUE(
      target.TransformPlane(*source, placed(start, 2.0, 2.0), QSize(256, 128), RasterLayer::kNotSmooth, nullptr));
  const DS::PixelPlane& p = target.Plane();
  const Point o = target.dataOrigin();
  const int dx = start.x - o.x, dy = start.y - o.y;
  int wrong = 0;
  for (int y = 0; y < 2 * kH; ++y)
    for (int x = 0; x < 2 * kW; ++x)
      if (byteAt(p, 2, x + dx, y + dy) != redAt(x / 2, y / 2) || byteAt(p, 3, x + dx, y + dy) != greenAt(x / 2, y / 2))
        ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST(RasterTransformPlane, UnrenderableTransformsAndCancelLeaveTheLayer) {
  const Point start(64, 0);
  LayerTransform singular = placed(start, 0.0, 1.0);
  LayerTransform nonFinite = placed(start);
  // Set after the record is complete, so the infinite entry is the one fault in an otherwise
  // usable transform.
  nonFinite.matrix.m[0] = std::numeric_limits<double>::infinity();
  const LayerTransform null;
  DS::ProgressData cancelled;
  cancelled.cancel();
  const struct {
    const char* name;
    const LayerTransform* t;
    DS::ProgressData* progress;
  } cases[] = {{"singular", &singular, nullptr},
               {"non-finite", &nonFinite, nullptr},
               {"null record", &null, nullptr},
               {"cancelled", nullptr, &cancelled}};
  // Stands in for the null transform of the cancelled case below. It is renderable, so a refusal
  // there can come only from the cancelled progress.
  const LayerTransform moved = [&] {
    LayerTransform t = placed(start);
    t.position.x += 3;
    t.UpdateMatrices();
    return t;
  }();
  for (const auto& c : cases)
    for (uint32_t mode : kModes) {
      SCOPED_TRACE(::testing::Message() << c.name << " flags " << mode);
      RasterLayer::ptr_t source = patternLayer(start);
      RasterLayer target(*source);
      const DS::PixelPlane* before = target.PlaneHolder().get();
      EXPECT_FALSE(target.TransformPlane(*source, c.t ? *c.t : moved, QSize(256, 128), mode, c.progress));
      // Both the plane's identity and its origin must survive; a new origin with the old plane
      // would move the content on the document.
      EXPECT_EQ(target.PlaneHolder().get(), before);
      EXPECT_EQ(target.dataOrigin(), start);
    }
}

}  // namespace
