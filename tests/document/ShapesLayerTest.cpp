// The shapes layer: pen margin, rasterising into its plane (sizing,
// clearing, fills and stroke) and the placement of its data.
#include "document/layers/ShapesLayer.h"
#include "document/layers/sShapesLayerFillCache.h"
#include "storage/ChannelCopy.h"
#include "core/LaneWidth.h"
#include "storage/QImageConversion.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "tests/document/LayerPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

// Bits 2, 3, 4 and 13: red, green, blue and alpha.
constexpr uint32_t kRgba = 0x201C;

// Builds a closed outline. The first point carries 0 and begins the figure, the others carry 1 and
// continue it; the first point is then repeated to close it, so four corners give five points. The
// input must not be empty, since pts[0] is read.
Shape_Elements::ptr_t polygon(const std::vector<QPointF>& pts) {
  Shape_Elements::ptr_t l(new Shape_Elements);
  for (size_t i = 0; i < pts.size(); ++i) l->points.push_back({pts[i].x(), pts[i].y(), i == 0 ? 0u : 1u});
  l->points.push_back({pts[0].x(), pts[0].y(), 1});
  l->elementFlags |= Shape_Elements::kWinding;
  // Set after the points are in place, because they were pushed directly into the list.
  l->SetChanged(true);
  return l;
}

// Corners run from the top left through the top right, so points[1] has the right edge as its x.
// The area covered is r - l by b - t.
Shape_Elements::ptr_t rectList(double l, double t, double r, double b) {
  return polygon({{l, t}, {r, t}, {r, b}, {l, b}});
}

// Replaces whatever elements a new holder has with this one list; the style keeps its defaults
// until a test changes it.
ShapesLayer::sDataHolder::ptr_t holderWith(Shape_Elements::ptr_t list) {
  ShapesLayer::sDataHolder::ptr_t h(new ShapesLayer::sDataHolder);
  h->shapes->elements = {list};
  return h;
}

// Reads one byte through a rectangle whose right and bottom edges are exclusive. The channel must
// exist in the plane, as it is dereferenced unchecked.
uint8_t at(const PixelPlane& p, int id, int x, int y) {
  uint8_t v = 0;
  Tavro::DataStorage::getData(*p.channel(id), Rect(x, y, x + 1, y + 1), &v, 1);
  return v;
}

std::vector<Rect> rectsOf(const Tavro::Detail::Region& r) {
  return r.rects();
}

// Sums the rectangles one by one, so it equals the covered area only while they do not overlap.
int area(const Tavro::Detail::Region& r) {
  int a = 0;
  for (const Rect& x : r) a += x.width() * x.height();
  return a;
}

// Join style 0, the miter, needs twice the pen width (3 gives 6), the other joins half of it
// rounded down (3 gives 1, 10 gives 5). A miter pen of width 1 needs no margin, and neither does a
// pen that is off, whatever its width. StrokeOutset has to agree with PenMargin in each case.
TEST(ShapesLayer, PenMargin) {
  struct Case {
    int penMode, width, join, expected;
  } cases[] = {{1, 3, 0, 6}, {1, 3, 128, 1}, {1, 3, 64, 1}, {1, 1, 0, 0}, {0, 9, 0, 0}, {1, 10, 64, 5}};
  for (const Case& c : cases) {
    ShapesLayer::sDataHolder h;
    h.style.penMode = c.penMode;
    h.style.penWidth = c.width;
    h.style.joinStyle = c.join;
    EXPECT_EQ(ShapesLayer::PenMargin(h), c.expected);
    EXPECT_EQ(h.StrokeOutset(), c.expected);
  }
}

// A clone gets its own tag and style but points to the same shapes object and the same plane
// channels. Changing the shapes through one holder would therefore show in the other.
TEST(ShapesLayer, HolderCopySharesShapesAndCopiesStyle) {
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 10, 10));
  h->plane = PixelPlane(kRgba, kTypeU8, 64, 64);
  ShapesLayer::sDataHolder::ptr_t c(h->clone());
  EXPECT_NE(c->tag(), h->tag());
  EXPECT_EQ(c->shapes.get(), h->shapes.get());
  EXPECT_EQ(c->plane.channel(2), h->plane.channel(2));
  c->style.penWidth = 7;
  EXPECT_EQ(h->style.penWidth, 1);
}

// Three ways to have nothing visible: no fill, a fill of zero opacity and an outline without
// points. No case turns the pen on. The plane keeps its size and is reported as changed in full.
TEST(ShapesLayer, NothingToDrawClearsTheWholePlane) {
  ShapeDrawContext ctx;
  struct Case {
    int fillMode, opacity;
    bool empty;
  } cases[] = {{0, 100, false}, {1, 0, false}, {1, 100, true}};
  for (const Case& c : cases) {
    ShapesLayer::sDataHolder::ptr_t h = c.empty ? holderWith(Shape_Elements::ptr_t(new Shape_Elements))
                                                : holderWith(rectList(0, 0, 10, 10));
    h->style.fillMode = c.fillMode;
    h->style.opacity = c.opacity;
    h->plane = PixelPlane(kRgba, kTypeU8, 128, 64);
    const uint8_t full = 255;
    // Opaque alpha everywhere makes the clearing visible, even at (100, 30), far from the
    // rectangle.
    h->plane.writableChannel(13)->fill(Rect(0, 0, 128, 64), &full);
    Tavro::Detail::Region changed;
    ShapesLayer::drawShapes(*h, QSize(500, 500), Point(), &ctx, &changed);
    EXPECT_EQ(rectsOf(changed), std::vector<Rect>{Rect(0, 0, 128, 64)});
    EXPECT_EQ(at(h->plane, 13, 100, 30), 0);
    EXPECT_EQ(h->plane.width(), 128);
  }
}

// Opacity belongs to the fill alone. The half-pixel coordinates centre a pen of width 1 on row 10:
// the stroke spans y from 10 to 11, so row 10 is fully covered and rows 9 and 11 stay empty.
TEST(ShapesLayer, ZeroFillOpacityStillDrawsThePen) {
  ShapeDrawContext ctx;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(10.5, 10.5, 40.5, 40.5));
  h->style.opacity = 0;
  h->style.penMode = 1;
  h->style.penWidth = 1;
  h->style.penColor = ColorExchange(QColor(Qt::red));
  ShapesLayer::drawShapes(*h, QSize(500, 500), Point(), &ctx, nullptr);
  EXPECT_EQ(at(h->plane, 13, 20, 20), 0);
  EXPECT_EQ(at(h->plane, 13, 20, 10), 255);
  EXPECT_EQ(at(h->plane, 2, 20, 10), 255);
  EXPECT_EQ(at(h->plane, 13, 20, 9), 0);
  EXPECT_EQ(at(h->plane, 13, 20, 11), 0);
}

TEST(ShapesLayer, PlaneSizingKeepsOrShrinksByTheRatio) {
  // Padded bounds of F × F content against a 256 × 256 plane: 210 keeps
  // the plane (ratio 1.49), 190 shrinks it (ratio 1.82) to the next 64.
  ShapeDrawContext ctx;
  // Sides go up to a multiple of 64: 100 needs 128 and 300 needs 320. A before value of 0 stands
  // for a holder without a plane.
  struct Case {
    int side, before, after;
  } cases[] = {{210, 256, 256}, {190, 256, 192}, {100, 0, 128}, {300, 256, 320}};
  for (const Case& c : cases) {
    ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, c.side, c.side));
    if (c.before) h->plane = PixelPlane(kRgba, kTypeU8, c.before, c.before);
    Tavro::Detail::Region changed;
    ShapesLayer::drawShapes(*h, QSize(1000, 1000), Point(), &ctx, &changed);
    EXPECT_EQ(h->plane.width(), c.after) << c.side;
    EXPECT_EQ(h->plane.height(), c.after) << c.side;
    // A plane that grew starts clear: only the drawn part is reported.
    const int reported = c.after > c.before ? c.side * c.side : c.after * c.after;
    EXPECT_EQ(area(changed), reported) << c.side;
    // Edges are exclusive: the pixel at side - 1 is the last one filled and the pixel at side the
    // first one outside.
    EXPECT_EQ(at(h->plane, 13, c.side - 1, c.side - 1), 255);
    if (c.after > c.side) {
      EXPECT_EQ(at(h->plane, 13, c.side, c.side), 0);
    }
  }
}

// The content keeps the 256 × 128 plane, so its old pixels survive unless they are cleared. One
// probe lies to the right of the shape, one below it and one inside, and the report must cover the
// cleared part too.
TEST(ShapesLayer, StaleContentOutsideTheShapesIsCleared) {
  ShapeDrawContext ctx;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 210, 100));
  h->plane = PixelPlane(kRgba, kTypeU8, 256, 128);
  const uint8_t full = 255;
  h->plane.writableChannel(13)->fill(Rect(0, 0, 256, 128), &full);
  Tavro::Detail::Region changed;
  ShapesLayer::drawShapes(*h, QSize(1000, 1000), Point(), &ctx, &changed);
  EXPECT_EQ(h->plane.width(), 256);
  EXPECT_EQ(at(h->plane, 13, 230, 50), 0);
  EXPECT_EQ(at(h->plane, 13, 100, 120), 0);
  EXPECT_EQ(at(h->plane, 13, 100, 50), 255);
  EXPECT_EQ(area(changed), 256 * 128);
}

// Opacity goes into alpha only and the colour is not premultiplied: blue stays 255 at half
// opacity. 50 percent of 255 is 127.5, hence the tolerance of 1.
TEST(ShapesLayer, SolidFillCarriesColourAndOpacity) {
  ShapeDrawContext ctx;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 50, 50));
  h->style.fillColor = ColorExchange(QColor(0, 0, 255));
  h->style.opacity = 50;
  ShapesLayer::drawShapes(*h, QSize(100, 100), Point(), &ctx, nullptr);
  EXPECT_EQ(at(h->plane, 4, 25, 25), 255);
  EXPECT_EQ(at(h->plane, 2, 25, 25), 0);
  EXPECT_NEAR(at(h->plane, 13, 25, 25), 128, 1);
}

TEST(ShapesLayer, GradientFillFollowsTheLayerFrame) {
  // Linear, angle 0, smoothness 0, no dither over a 200 × 64 rectangle:
  // column x has grey x × 255 / 200.
  ShapeDrawContext ctx;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 200, 64));
  h->style.fillMode = sShapesStyle::kFillGradient;
  h->style.dither = 0;
  h->style.gradient.smoothness = 0;
  ShapesLayer::drawShapes(*h, QSize(1000, 1000), Point(), &ctx, nullptr);
  for (int x : {0, 50, 100, 150, 199}) {
    // Rounds half up: column 50 gives 63.75 and so 64, column 199 gives 253.725 and so 254.
    const int expected = int(std::floor(x * 255.0 / 200.0 + 0.5));
    EXPECT_EQ(at(h->plane, 2, x, 30), expected) << x;
    EXPECT_EQ(at(h->plane, 13, x, 30), 255) << x;
  }
  // The plane is wider than the shape. Past column 199 the coverage is zero, so the gradient must
  // not show there.
  EXPECT_EQ(at(h->plane, 13, 210, 30), 0);
}

// With alignWithLayer off the gradient spans the canvas and the layer shows a section of it. Plane
// column 0 is 100 / 400 of the way, 63.75 or grey 64; column 60 is canvas column 160, grey 102.
TEST(ShapesLayer, FixedGradientFollowsTheCanvas) {
  ShapeDrawContext ctx;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 100, 64));
  h->style.fillMode = sShapesStyle::kFillGradient;
  h->style.alignWithLayer = 0;
  h->style.dither = 0;
  h->style.gradient.smoothness = 0;
  // Canvas 400 wide, layer at x = 100: plane column 0 is canvas column 100.
  ShapesLayer::drawShapes(*h, QSize(400, 100), Point(100, 0), &ctx, nullptr);
  EXPECT_EQ(at(h->plane, 2, 0, 30), int(std::floor(100 * 255.0 / 400.0 + 0.5)));
  EXPECT_EQ(at(h->plane, 2, 60, 30), int(std::floor(160 * 255.0 / 400.0 + 0.5)));
}

TEST(ShapesLayer, GradientIsRenderedAgainOnlyWhenItsPixelsChange) {
  // The rendered gradient is kept through a change the fill does not read
  // (the opacity reaches the pixels through the coverage), and rendered
  // again for any other; either way the layer ends as a layer drawn afresh
  // with the new style.
  struct Case {
    const char* change;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*apply)(sShapesStyle&);
    bool rendered;
  };
  const Case cases[] = {
      {"opacity", [](sShapesStyle& s) { s.opacity = 60; }, false},
      {"reserved", [](sShapesStyle& s) { s.gradientReserved = 7; }, false},
      {"angle", [](sShapesStyle& s) { s.angle = 30; }, true},
      {"kind", [](sShapesStyle& s) { s.gradientType = 4; }, true},
      {"reverse", [](sShapesStyle& s) { s.reverse = 1; }, true},
      {"dither", [](sShapesStyle& s) { s.dither = 1; }, true},
      {"smoothness", [](sShapesStyle& s) { s.gradient.smoothness = 20; }, true},
  };
  // Common starting style for the redrawn layer and the fresh one. The second stop is translucent,
  // so the gradient contributes to the alpha as well and an error there would show in channel 13.
  auto styled = [](ShapesLayer::sDataHolder& h) {
    h.style.fillMode = sShapesStyle::kFillGradient;
    h.style.gradientType = 1;
    h.style.dither = 0;
    h.style.gradient.stops[1].opacity = 40;
  };
  for (const Case& c : cases) {
    ShapeDrawContext ctx;
    ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 300, 130));
    styled(*h);
    ShapesLayer::drawShapes(*h, QSize(1000, 1000), Point(), &ctx, nullptr);
    // The cache belongs to the context, so both draws of this case find the same one.
    Tavro::Ptr<Private::sShapesLayerFillCache> cache = ShapesLayer::FillCache(&ctx);
    // A copy shares the rendered channels: rendering again replaces them.
    const PixelPlane before(cache->frames[Private::sShapesLayerFillCache::kAligned].plane);
    c.apply(h->style);
    ShapesLayer::drawShapes(*h, QSize(1000, 1000), Point(), &ctx, nullptr);
    const PixelPlane& after = cache->frames[Private::sShapesLayerFillCache::kAligned].plane;
    // Compares channel identity, not pixels: a new rendering replaces the channel even where the
    // bytes happen to be equal. The earlier copy keeps the old channel alive, so its address
    // cannot be reused for the new one.
    EXPECT_EQ(after.channel(2) != before.channel(2), c.rendered) << c.change;

    // A context of its own, so the fresh layer cannot pick up the gradient kept for the first one.
    ShapeDrawContext freshContext;
    ShapesLayer::sDataHolder::ptr_t fresh = holderWith(rectList(0, 0, 300, 130));
    styled(*fresh);
    c.apply(fresh->style);
    ShapesLayer::drawShapes(*fresh, QSize(1000, 1000), Point(), &freshContext, nullptr);
    ASSERT_EQ(h->plane.width(), fresh->plane.width()) << c.change;
    const Rect all(0, 0, h->plane.width(), h->plane.height());
    // Every pixel of all four channels is compared, so a gradient that was wrongly kept shows up
    // wherever it differs.
    for (int id : {2, 3, 4, 13}) {
      std::vector<uint8_t> got(size_t(all.width()) * size_t(all.height())), want(got.size());
      Tavro::DataStorage::getData(*h->plane.channel(id), all, got.data(), all.width());
      Tavro::DataStorage::getData(*fresh->plane.channel(id), all, want.data(), all.width());
      EXPECT_TRUE(got == want) << c.change << " channel " << id;
    }
  }
}

TEST(ShapesLayer, GradientCoverageIsTheOutlinePaintedInOnePiece) {
  // The coverage of a gradient fill is painted in cells of whole tiles, in
  // parallel; with opaque stops the layer's alpha is that coverage, which
  // the toolkit's painter gives for the whole outline painted in one image.
  ShapeDrawContext ctx;
  // About 700 by 518 pixels with slanted edges and fractional corners, so the outline crosses many
  // tile borders and has partly covered pixels where separately painted cells could disagree.
  const std::vector<QPointF> outline = {{3.3, 40.7}, {350.25, 0.5}, {701.6, 230.1}, {420.4, 517.9}, {60.7, 390.2}};
  ShapesLayer::sDataHolder::ptr_t h = holderWith(polygon(outline));
  h->style.fillMode = sShapesStyle::kFillGradient;
  // Must match the 0.73 given to the reference brush below.
  h->style.opacity = 73;
  h->style.gradientType = 2;
  ShapesLayer layer;
  layer.SetData(h);
  // Moves the outline to the plane's origin with a margin of 0; the layer's data origin takes up
  // the shift and is passed on to the draw.
  ShapesLayer::NormalizeShapes(*h, layer, h->shapes->Placement(&ctx, Point(), 0), &ctx);
  ShapesLayer::drawShapes(*h, QSize(2000, 2000), layer.dataOrigin(), &ctx, nullptr);
  const PixelPlane& plane = h->plane;
  QImage reference(plane.width(), plane.height(), QImage::Format_ARGB32);
  reference.fill(Qt::transparent);
  {
    // Scoped so that the painter has finished before the image is read.
    QPainter p(&reference);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor white(Qt::white);
    white.setAlphaF(0.73);
    p.setBrush(white);
    p.drawPath(h->shapes->Path(&ctx));
  }
  std::vector<uint8_t> alpha(size_t(plane.width()) * size_t(plane.height()));
  Tavro::DataStorage::getData(*plane.channel(13), Rect(0, 0, plane.width(), plane.height()), alpha.data(),
                              plane.width());
  int wrong = 0, covered = 0;
  for (int y = 0; y < plane.height(); ++y) {
    for (int x = 0; x < plane.width(); ++x) {
      const int want = qAlpha(reference.pixel(x, y));
      const int got = alpha[size_t(y) * size_t(plane.width()) + size_t(x)];
      covered += got != 0;
      // Counts every mismatch but prints only the first three, so a systematic difference does not
      // flood the log.
      if (got != want && ++wrong <= 3) ADD_FAILURE() << x << "," << y << ": " << got << " vs " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Guards against an empty result, which could match an empty reference without a single error.
  EXPECT_GT(covered, 200000);
}

// Ten corners, 36 degrees apart, alternating between the outer and the inner radius. Since y grows
// downwards, the start angle of -90 degrees puts the first corner at the top, at (cx, cy - outer).
QPolygonF star(double cx, double cy, double outer, double inner) {
  QPolygonF p;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? inner : outer;
    p << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

// Combines a radial gradient with a miter stroke. A width of 6 gives a margin of 12, the figure
// used for the placement and for the expected bounds.
TEST(ShapesLayer, StarWithGradientAndMiterStroke) {
  ShapeDrawContext ctx;
  const QPolygonF s = star(112, 112, 100, 40);
  ShapesLayer::sDataHolder::ptr_t h = holderWith(polygon(std::vector<QPointF>(s.begin(), s.end())));
  h->style.fillMode = sShapesStyle::kFillGradient;
  h->style.gradientType = 1;
  h->style.dither = 0;
  h->style.gradient.stops[0].color = ColorExchange(QColor(255, 200, 0));
  h->style.gradient.stops[1].color = ColorExchange(QColor(200, 0, 80));
  h->style.penMode = 1;
  h->style.penWidth = 6;
  h->style.joinStyle = 0;
  h->style.penColor = ColorExchange(QColor(0, 0, 128));
  ShapeDrawContext* c = &ctx;
  // The shapes are kept at the pen margin, as a layer keeps them.
  ShapesLayer layer;
  layer.SetData(h);
  // After this the outline begins at (12, 12) in the plane, which leaves room for the stroke's
  // sharp corners.
  ShapesLayer::NormalizeShapes(*h, layer, h->shapes->Placement(c, Point(), 12), c);
  EXPECT_EQ(ShapesLayer::PenMargin(*h), 12);
  const Rect b = h->shapes->Bounds(c);
  EXPECT_EQ(b.left, 12);
  EXPECT_EQ(b.top, 12);
  ShapesLayer::drawShapes(*h, QSize(400, 400), layer.dataOrigin(), c, nullptr);
  // Written before the pixel checks, so a failing run still leaves a picture to look at.
  Tavro::Test::saveLayerPicture(h->plane, QStringLiteral("star-gradient-stroke.png"));
  // The radial gradient starts at the middle of the filled area's box.
  const QRectF box = s.boundingRect();
  // The box is about 190.2 by 180.9, so its middle is pixel (107, 102). That is above the star's
  // own centre, because a five-pointed star reaches less far down than up.
  const int cx = int(12 + box.width() / 2), cy = int(12 + box.height() / 2);
  EXPECT_NEAR(at(h->plane, 2, cx, cy), 255, 2);
  EXPECT_NEAR(at(h->plane, 3, cx, cy), 200, 3);
  EXPECT_EQ(at(h->plane, 13, cx, cy), 255);
  const int topY = 12;  // the top point's outline
  // Two rows below the tip the pen still covers the fill: blue is the pen's 128, which the
  // gradient could reach nowhere, as its stops end at 80.
  EXPECT_EQ(at(h->plane, 4, cx, topY + 2), 128);
  EXPECT_GT(at(h->plane, 13, cx, topY + 2), 200);
  // Pixel checksum of the rendering: colour and alpha bytes.
  QImage image;
  ASSERT_TRUE(Tavro::DataStorage::toQImage(image, h->plane, true));
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())), QCryptographicHash::Md5);
  // Recorded ahead of the comparison, so a run that fails still reports the digest it got.
  RecordProperty("star_md5", digest.toHex().constData());
  // Pinned on this toolkit's rasteriser; a change here needs a look at the PNG.
  EXPECT_EQ(digest.toHex(), QByteArray("586ec976b28f8e275c3e699fab1c85ac"));
}

// When the margin grows, the data origin moves out and the shapes move in by the same amount. Here
// the margin goes from 0 to 8: origin 100 - 8 = 92 and shapes at 0 + 8 = 8, so the outline still
// begins at 100.
TEST(ShapesLayer, FitToOutsetKeepsTheOutlineInPlace) {
  ShapeDrawContext ctx;
  ShapesLayer layer;
  ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 50, 30));
  layer.SetData(h);
  ShapesLayer::NormalizeShapes(*h, layer, h->shapes->Placement(&ctx, Point(), 0), &ctx);
  layer.SetDataOrigin(Point(100, 100));
  // Taken before the pen is set, because the same call includes the pen margin afterwards.
  const Rect before = layer.ShapeBounds(&ctx, true);
  EXPECT_EQ(before, Rect(100, 100, 150, 130));
  h->style.penMode = 1;
  h->style.penWidth = 4;  // miter: margin 8
  ShapesLayer::FitToOutset(*h, layer, before, &ctx);
  EXPECT_EQ(layer.dataOrigin(), Point(92, 92));
  EXPECT_EQ(h->shapes->Bounds(&ctx), Rect(8, 8, 58, 38));
  // The bounds now include 8 pixels on each side: 100 - 8 = 92, 150 + 8 = 158 and 130 + 8 = 138.
  EXPECT_EQ(layer.ShapeBounds(&ctx, true), Rect(92, 92, 158, 138));
}

// A gradient aligned with the layer and a solid fill look the same wherever the layer is, so
// moving it changes just the origin. A gradient fixed to the canvas has to be drawn again at its
// new place.
TEST(ShapesLayer, MoveDataRedrawsOnlyAFixedGradient) {
  ShapeDrawContext ctx;
  struct Case {
    int fillMode;
    int align;
    bool redraws;
  } cases[] = {{2, 0, true}, {2, 1, false}, {1, 0, false}};
  for (const Case& c : cases) {
    ShapesLayer layer;
    ShapesLayer::sDataHolder::ptr_t h = holderWith(rectList(0, 0, 64, 64));
    h->style.fillMode = c.fillMode;
    h->style.alignWithLayer = uint8_t(c.align);
    h->style.dither = 0;
    ShapesLayer::drawShapes(*h, QSize(256, 64), Point(), &ctx, nullptr);
    layer.SetData(h);
    // The raw pointer stays valid after the move because h still holds the object. That second
    // reference is also what makes the layer's data shared.
    ShapesLayer::sDataHolder* before = layer.Data().get();
    const uint8_t grey = at(before->plane, 2, 10, 10);
    layer.MoveData(Point(128, 0), QSize(256, 64), &ctx, 2);
    EXPECT_EQ(layer.dataOrigin(), Point(128, 0));
    // The redraw happens on a private copy; the shared holder stays.
    EXPECT_EQ(layer.Data().get() != before, c.redraws);
    if (c.redraws) {
      // Plane column 10 moves from canvas column 10 to 138 of 256, further along the gradient, so
      // its grey rises from about 10 to about 137.
      EXPECT_GT(at(layer.Data()->plane, 2, 10, 10), grey);
    }
  }
}

// Checks the pointer, not the contents: a null transform must not even make a private copy of the
// data.
TEST(ShapesLayer, TransformDataWithANullTransformChangesNothing) {
  ShapeDrawContext ctx;
  ShapesLayer layer;
  layer.SetData(holderWith(rectList(0, 0, 10, 10)));
  const auto* before = layer.Data().get();
  LayerTransform none;
  ASSERT_TRUE(none.IsNull());
  layer.TransformData(layer, none, QSize(100, 100), &ctx);
  EXPECT_EQ(layer.Data().get(), before);
}

// The target starts as a copy of the source and then scales the outline by 2, from 40 × 20 to 80 ×
// 40. The source's corner must still be at x = 40, so the scaling may not touch points the two
// layers share.
TEST(ShapesLayer, TransformDataLeavesTheSourceAlone) {
  ShapeDrawContext ctx;
  ShapesLayer source;
  source.SetData(holderWith(rectList(0, 0, 40, 20)));
  ShapesLayer target(source);
  LayerTransform t;
  t.SetSource(Point(0, 0), QSize(40, 20));
  t.scale = {2.0, 2.0};
  // Comes after the source frame and the scale are set, as the matrices are derived from them.
  t.UpdateMatrices();
  target.TransformData(source, t, QSize(400, 400), &ctx);
  EXPECT_EQ(source.Data()->shapes->elements[0]->points[1].x, 40.0);
  const Rect b = target.Data()->shapes->Bounds(&ctx);
  EXPECT_EQ(b.width(), 80);
  EXPECT_EQ(b.height(), 40);
  EXPECT_EQ(b.left, 0);
  // This pixel lies outside the original 40 × 20 rectangle, so it proves that the plane was drawn
  // again after the scaling.
  EXPECT_EQ(at(target.Data()->plane, 13, 70, 30), 255);
}

TEST(ShapesLayer, MaskTakesEachPixelsByteAtEveryLaneWidth) {
  // The mask of a painted tile is one byte of each 32-bit pixel: the top
  // one (the alpha) in lanes, any other by the plain loop. Rows as wide as
  // several lane steps and a tail, into an area away from the mask's
  // origin; under each cap the processor allows the lanes' record shows it.
  namespace Simd = Tavro::DataStorage::Simd;
  // The kernel is looked up by its registered name; renaming it there makes the assertion below
  // fail.
  const Simd::LaneKernel* record = nullptr;
  for (const Simd::LaneKernel* k : Simd::laneKernels())
    if (std::string(k->name()) == "shapes layer: alpha bytes") record = k;
  ASSERT_NE(record, nullptr);
  // 141 bytes per row: two full steps of 64 bytes at 512 bits, and a tail of 13 that no listed
  // lane width divides evenly.
  constexpr int kW = 64 * 2 + 13, kH = 3;
  QImage image(kW, kH, QImage::Format_ARGB32);
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Multiplying by a large odd number spreads x over all four bytes of the pixel, so taking the
    // wrong byte or a shifted column gives different values.
    for (int x = 0; x < kW; ++x) row[x] = uint32_t(x + 1) * 2654435761u ^ uint32_t(y) * 40503u;
  }
  const Rect area(5, 2, 5 + kW, 2 + kH);
  // The cap is global state. It is saved here and put back at the end, so the tests that follow
  // run at the usual width.
  const int saved = Simd::laneBits();
  for (int cap : {0, 128, 256, 512}) {
    // The caps ascend, so the first one the processor does not offer ends the loop.
    if (cap > Simd::offeredLaneBits()) break;
    Simd::limitLaneBits(cap);
    for (int byte : {3, 1}) {
      // Clears the record so that the value read below comes from this WriteMask call and not from
      // the previous round.
      record->forget();
      Tavro::DataStorage::DataChannel mask(80 + kW, 10, Tavro::DataStorage::kTypeU8);
      ShapesLayer::WriteMask(mask, image, area, byte, 4);
      std::vector<uint8_t> got(size_t(kW) * kH);
      Tavro::DataStorage::getData(mask, area, got.data(), kW);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint32_t pixel = reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
          // Byte n sits at bits 8n and up, so byte 3 is the top eight bits, the alpha of an ARGB32
          // pixel.
          wrong += got[size_t(y) * kW + size_t(x)] != uint8_t(pixel >> (8 * byte));
        }
      EXPECT_EQ(wrong, 0) << "cap " << cap << " byte " << byte;
      // Byte 3 must have run at exactly the current cap, with 0 for no lanes. Byte 1 goes through
      // the plain loop, which leaves the cleared record at -1.
      EXPECT_EQ(record->lastRun(), byte == 3 ? cap : -1) << "cap " << cap;
    }
  }
  Simd::limitLaneBits(saved);
}

}  // namespace
