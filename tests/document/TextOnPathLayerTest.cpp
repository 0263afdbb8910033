// Text along a polyline: arc-length walking, glyph placement, the cache's
// synchronisation, and the rasterised result.
#include "document/layers/PointAtLength.h"
#include "document/layers/TextOnPathLayer.h"
#include "storage/ChannelCopy.h"
#include "storage/QImageConversion.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include "tests/document/DejaVuFont.h"
#include "tests/document/LayerPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Cache = Private::sTextOnPathLayerCache;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

using Tavro::Test::dejaVu;

// The line is 30 long and holds a repeated point, a segment of length 0 that must not yield a
// tangent divided by zero. At 15 the walk uses up 10 on the first leg and goes 5 down the last
// one, to (10, 5). Exactly on the corner, at 10, the tangent is still that of the incoming leg.
// Past the ends the first or last leg is extended, so 35 lands 5 below the end point.
TEST(PointAtLength, WorkedValues) {
  const std::vector<QPointF> l = {{0, 0}, {10, 0}, {10, 0}, {10, 20}};
  struct Case {
    double s;
    QPointF point, tangent;
  } cases[] = {
      {5, {5, 0}, {1, 0}},    {10, {10, 0}, {1, 0}}, {15, {10, 5}, {0, 1}},
      {35, {10, 25}, {0, 1}}, {-4, {-4, 0}, {1, 0}},  // beyond either end
  };
  for (const Case& c : cases) {
    QPointF p, t;
    PointAtLength(l, c.s, p, t);
    EXPECT_NEAR(p.x(), c.point.x(), 1e-12) << c.s;
    EXPECT_NEAR(p.y(), c.point.y(), 1e-12) << c.s;
    EXPECT_NEAR(t.x(), c.tangent.x(), 1e-12) << c.s;
    EXPECT_NEAR(t.y(), c.tangent.y(), 1e-12) << c.s;
  }
  QPointF p, t;
  // A single point has no direction: the length is ignored and the tangent falls back to (1, 0).
  PointAtLength({{3, 4}}, 10, p, t);
  EXPECT_EQ(p, QPointF(3, 4));
  EXPECT_EQ(t, QPointF(1, 0));
}

// Glyphs as plain boxes on the laid-out line, so placement is exact.
Cache::Glyph box(double left, double right, double baseline = 10) {
  Cache::Glyph g;
  g.baseline = baseline;
  // The box stands on its baseline, so with the default of 10 it spans y from 2 to 10.
  g.outline.addRect(QRectF(left, baseline - 8, right - left, 8));
  return g;
}

QPointF centreOf(const QPainterPath& p) {
  return p.boundingRect().center();
}

TEST(PlaceGlyphs, AlignmentAndSpread) {
  {
    Cache c;
    // The glyphs and the path are written straight into the cache, without Sync, so the placement
    // has to be marked as outstanding by hand.
    c.state = Cache::kPlacementDirty;
    c.glyphs = {box(0, 10)};
    c.path = {{0, 50}, {100, 50}};
    c.alignment = 1;
    c.PlaceGlyphs(0);
    // (0 + 10) / 2 + (100 - 11) / 2 = 49.5; the box's baseline on the path.
    ASSERT_EQ(c.placedGlyphs.size(), 1u);
    const QRectF b = c.placedGlyphs[0].boundingRect();
    EXPECT_DOUBLE_EQ((b.left() + b.right()) / 2, 49.5);
    EXPECT_DOUBLE_EQ(b.bottom(), 50.0);
  }
  {
    Cache c;
    c.state = Cache::kPlacementDirty;
    // The five boxes run from 0 to 99, and the length used for placement is one more, W = 100. The
    // 100 left on the path is shared among the four gaps, so the pitch grows from 20 to 45 and the
    // last box ends at 199.
    for (int i = 0; i < 5; ++i) c.glyphs.push_back(box(i * 20.0, i * 20.0 + 19.0));
    c.path = {{0, 0}, {200, 0}};
    c.alignment = 3;  // spread: W = 100, gap 100, 25 more between glyphs
    c.PlaceGlyphs(0);
    ASSERT_EQ(c.placedGlyphs.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(centreOf(c.placedGlyphs[size_t(i)]).x(), i * 45.0 + 9.5) << i;
  }
  {
    Cache c;
    c.state = Cache::kPlacementDirty;
    c.glyphs = {box(0, 10), box(10, 20)};
    c.path = {{0, 0}, {100, 0}};
    // The two boxes cover 20, plus 1 makes 21, which leaves a start at 79. The first box is 10
    // wide, so its centre sits 5 further on, at 84.
    c.alignment = 2;  // end: q = trunc(100 - 0 - 21)
    c.PlaceGlyphs(0);
    EXPECT_DOUBLE_EQ(centreOf(c.placedGlyphs[0]).x(), 79 + 5.0);
  }
}

// Flags 1 and 2 each mirror the glyph across its baseline, and together they cancel out, as case 3
// shows. Flag 4 turns it by half a circle, and case 5 combines that turn with one mirroring, which
// leaves only x negated.
TEST(PlaceGlyphs, FlipsAndTurns) {
  struct Case {
    uint32_t flags;
    double sx, sy;
  } cases[] = {{0, 1, 1}, {4, -1, -1}, {2, 1, -1}, {1, 1, -1}, {5, -1, 1}, {3, 1, 1}};
  for (const Case& k : cases) {
    Cache c;
    c.state = Cache::kPlacementDirty;
    // The outline has no symmetry, so a mirrored glyph cannot be mistaken for a turned one. Its
    // baseline centre is (5, 10), which puts element 0 at (-5, 0) and element 2 at (5, -8)
    // relative to it.
    Cache::Glyph g;
    g.baseline = 10;
    g.outline.moveTo(0, 10);  // baseline start
    g.outline.lineTo(10, 10);
    g.outline.lineTo(10, 2);  // up on the right
    c.glyphs = {g};
    c.path = {{0, 0}, {0, 100}};  // straight down: angle 90
    c.pathFlags = k.flags;
    c.PlaceGlyphs(0);
    ASSERT_EQ(c.placedGlyphs.size(), 1u);
    const QPainterPath& p = c.placedGlyphs[0];
    // Local (dx, dy) from the baseline centre turns by 90°: (x, y) → (-y, x).
    const QPointF centre(0, (k.flags & 4) ? 94 : 5);  // reversed: placed from the far end
    // Applies the expected signs first and the quarter turn second. With flags 0, element 2 has lx
    // = 5 and ly = -8 and lands at (8, 10); with flags 4 both signs change and it lands at (-8,
    // 89).
    auto expect = [&](int i, double dx, double dy) {
      const double lx = k.sx * dx, ly = k.sy * dy;
      EXPECT_NEAR(p.elementAt(i).x, centre.x() - ly, 1e-9) << k.flags;
      EXPECT_NEAR(p.elementAt(i).y, centre.y() + lx, 1e-9) << k.flags;
    };
    expect(0, -5, 0);
    expect(2, 5, -8);
  }
}

// Decorations laid out without a path: the glyph outlines as on the line.
struct Decorated {
  enum Kind { kUnderline, kOverline, kStrikeOut };
  Cache cache;
  QFont font;
  QPainterPath all;

  Decorated(const QString& text, int kind, bool on) {
    QTextCharFormat f;
    f.setFontFamily(dejaVu());
    f.setFontPointSize(20);
    if (kind == kUnderline) f.setFontUnderline(on);
    if (kind == kOverline) f.setFontOverline(on);
    if (kind == kStrikeOut) f.setFontStrikeOut(on);
    cache.format = f;
    cache.text = text;
    cache.LayoutGlyphs();
    // Bound to the cache's layout device so that the metrics come out at the resolution the glyphs
    // were laid out in; 20 points would otherwise mean another size in pixels.
    font = QFont(f.font(), &cache.layoutDevice);
    // The bars overlap the letters. With the default odd-even rule the overlaps would turn into
    // holes and be counted as gaps; the winding rule keeps them filled.
    all.setFillRule(Qt::WindingFill);
    for (const Cache::Glyph& g : cache.glyphs) all.addPath(g.outline);
  }
  QFontMetricsF metrics() const { return QFontMetricsF(font, &cache.layoutDevice); }
  // Needs at least one glyph, so the text must not be empty.
  double baseline() const { return cache.glyphs.front().baseline; }
  // Centre line of the bar, from the font's own metrics.
  double barMiddle(int kind) const {
    const QFontMetricsF m = metrics();
    // y grows downwards: the underline offset is added to the baseline, while the overline and
    // strike-out offsets are subtracted from it.
    const double top = kind == kUnderline  ? baseline() + m.underlinePos()
                       : kind == kOverline ? baseline() - m.overlinePos()
                                           : baseline() - m.strikeOutPos();
    return top + m.lineWidth() / 2;
  }
};

TEST(ExtractGlyphOutlines, DecorationBarsRunUnbrokenAcrossTheLine) {
  // Descenders cross the underline, every letter the strike-out, and the
  // space has no outline of its own.
  const QString text = QStringLiteral("pg yo qj");
  for (int kind : {Decorated::kUnderline, Decorated::kOverline, Decorated::kStrikeOut}) {
    SCOPED_TRACE(kind);
    const Decorated on(text, kind, true), off(text, kind, false);
    // One glyph per character, spaces included. The check on glyphs[2] below depends on it, since
    // index 2 is the first space.
    ASSERT_EQ(on.cache.glyphs.size(), size_t(text.size()));
    const double width = on.metrics().horizontalAdvance(text);
    const double y = on.barMiddle(kind);
    int gaps = 0, plainGaps = 0;
    // Samples lie half a unit apart and a quarter unit inside either end, so none falls on the
    // border of the bar.
    for (double x = 0.25; x < width - 0.25; x += 0.5) {
      if (!on.all.contains(QPointF(x, y))) ++gaps;
      if (!off.all.contains(QPointF(x, y))) ++plainGaps;
    }
    EXPECT_EQ(gaps, 0);
    // Without the decoration the same line is mostly empty.
    EXPECT_GT(plainGaps, int(width));
    // Nothing beyond the line's advance.
    EXPECT_FALSE(on.all.contains(QPointF(width + 0.5, y)));
    // The space now has a box, so it takes part in the placement.
    const QRectF space = on.cache.glyphs[2].outline.boundingRect();
    EXPECT_GT(space.width(), 0.0);
    EXPECT_GT(space.height(), 0.0);
    EXPECT_TRUE(off.cache.glyphs[2].outline.boundingRect().isEmpty());
  }
}

// Rows in which ink covers most of [x0, x1).
std::vector<int> fullRows(const QImage& image, int x0, int x1) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int ink = 0;
    for (int x = x0; x < x1; ++x) ink += qAlpha(image.pixel(x, y)) >= 128;
    // Whole-number form of ink >= 90 percent: a range of 100 columns needs 90 inked ones. Pixels
    // below half coverage do not count as ink.
    if (ink * 10 >= (x1 - x0) * 9) rows.push_back(y);
  }
  return rows;
}

TEST(ExtractGlyphOutlines, DecorationsSitWhereThePainterDrawsThem) {
  // Capitals without bars between them leave no row full but the bar's.
  const QString text = QStringLiteral("HOLLOW MINT");
  for (int kind : {Decorated::kUnderline, Decorated::kOverline, Decorated::kStrikeOut}) {
    SCOPED_TRACE(kind);
    const Decorated d(text, kind, true);
    const int width = int(std::ceil(d.metrics().horizontalAdvance(text)));
    const int top = 10;
    QImage painted(width + 20, 80, QImage::Format_ARGB32_Premultiplied);
    // Both images take the resolution of the layout device, so the painter's font has the size of
    // the extracted outlines. It must be set before the font is bound to the image and before
    // filled is copied from it.
    painted.setDotsPerMeterX(d.cache.layoutDevice.dotsPerMeterX());
    painted.setDotsPerMeterY(d.cache.layoutDevice.dotsPerMeterY());
    QImage filled = painted;
    painted.fill(Qt::transparent);
    filled.fill(Qt::transparent);
    {
      QPainter p(&painted);
      p.setFont(QFont(d.cache.format.font(), &painted));
      p.setPen(Qt::black);
      p.drawText(QPointF(0, top + d.baseline()), text);
    }
    {
      QPainter p(&filled);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(0, top);
      p.fillPath(d.all, Qt::black);
    }
    // Two columns are left out at either end, where a bar may begin or stop within a pixel.
    const std::vector<int> a = fullRows(painted, 2, width - 2), b = fullRows(filled, 2, width - 2);
    // These must stop the test, because front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // Within a pixel of each other: the painter strokes its bar centred on
    // a rounded position.
    EXPECT_LE(std::abs(a.front() - b.front()), 1);
    EXPECT_LE(std::abs(a.back() - b.back()), 1);
  }
}

// A pen mode of 0 or a width of 1 needs no margin. Otherwise the margin depends on width, point
// size and join: at width 30 and 10 points, join 0 takes 60 where join 64 takes 15, and at width 3
// and 20 points it takes 20 where join 128 takes 10.
TEST(TextOnPathLayer, StrokeMarginFollowsThePointSize) {
  struct Case {
    int pen, width, join, points, margin;
  } cases[] = {{1, 3, 0, 20, 20}, {1, 3, 128, 20, 10}, {1, 1, 0, 20, 0},   {0, 5, 0, 20, 0},
               {1, 2, 0, 13, 12}, {1, 30, 0, 10, 60},  {1, 30, 64, 10, 15}};
  for (const Case& c : cases) {
    TextOnPathLayer::sDataHolder h;
    h.style.penMode = c.pen;
    h.style.penWidth = c.width;
    h.style.joinStyle = c.join;
    h.pointSize = c.points;
    EXPECT_EQ(h.StrokeMargin(), c.margin);
  }
}

// The path stays empty here; tests that place glyphs must set it themselves.
TextOnPathLayer::sDataHolder::ptr_t holder(const QString& text, int points = 20) {
  TextOnPathLayer::sDataHolder::ptr_t h(new TextOnPathLayer::sDataHolder);
  h->text = text;
  h->fontFamily = dejaVu();
  h->pointSize = points;
  return h;
}

TEST(TextOnPathLayer, PenMarginGrowsTheIntegerBounds) {
  ShapeDrawContext ctx;
  TextOnPathLayer::sDataHolder::ptr_t plain = holder(QStringLiteral("Wave"));
  plain->path = {{0, 100}, {400, 100}};
  const LayerTransform a = plain->PlacementTransform(&ctx, Point());
  TextOnPathLayer::sDataHolder::ptr_t stroked = holder(QStringLiteral("Wave"));
  stroked->path = plain->path;
  stroked->style.penMode = 1;
  stroked->style.penWidth = 3;
  const LayerTransform b = stroked->PlacementTransform(&ctx, Point());
  // Both holders share text, size and path, so the pen is the only difference. Its margin of 20 is
  // added on both sides, which makes 40 in each direction.
  EXPECT_EQ(b.source.width(), a.source.width() + 40);
  EXPECT_EQ(b.source.height(), a.source.height() + 40);
}

TEST(TextOnPathLayer, ReversedCacheRecognisesTheSamePath) {
  ShapeDrawContext ctx;
  TextOnPathLayer::sDataHolder::ptr_t h = holder(QStringLiteral("abc"));
  h->path = {{0, 0}, {50, 0}, {100, 30}};
  h->pathFlags = TextOnPathLayer::sDataHolder::kReversed;
  h->Sync(&ctx, TextOnPathLayer::sDataHolder::kSyncAll);
  Cache* cache = TextOnPathLayer::sDataHolder::Cache(&ctx);
  ASSERT_EQ(cache->path.front(), QPointF(100, 30));
  // Clears the marks left by the first Sync, so that whatever is set afterwards comes from the
  // second one. The cache holds the points in reverse; comparing them with the holder's path in
  // plain order would report a change on every call and lay the text out anew each time.
  cache->state = 0;
  h->needsRender = 0;
  h->Sync(&ctx, TextOnPathLayer::sDataHolder::kSyncPath);
  EXPECT_EQ(cache->state, 0u);
  EXPECT_EQ(h->needsRender, 0);
  // A new path arrives in the holder's order and is reversed again.
  h->path[0] = QPointF(-10, 0);
  h->Sync(&ctx, TextOnPathLayer::sDataHolder::kSyncPath);
  EXPECT_EQ(cache->path.front(), QPointF(100, 30));
  EXPECT_EQ(cache->path.back(), QPointF(-10, 0));
  EXPECT_TRUE(cache->state & Cache::kPlacementDirty);
}

// The point size is multiplied by the absolute vertical scale: 12 * 1.5 = 18, also for -1.5, and
// 12 * 0.05 = 0.6 ends up as 1, never 0. A rotation leaves the size alone, and then the layer
// keeps its holder. When the size does change, the layer gets a new holder and h stays at 12.
TEST(TextOnPathLayer, TransformDataScalesThePointSizeOnly) {
  ShapeDrawContext ctx;
  struct Case {
    double sy, angle;
    int expected;
    bool detaches;
  } cases[] = {{1.5, 0, 18, true}, {0.05, 0, 1, true}, {1.0, 30, 12, false}, {-1.5, 0, 18, true}};
  for (const Case& c : cases) {
    TextOnPathLayer layer;
    TextOnPathLayer::sDataHolder::ptr_t h = holder(QStringLiteral("Scale"), 12);
    h->path = {{0, 50}, {300, 50}};
    layer.SetData(h);
    TextOnPathLayer other(layer);
    LayerTransform t;
    t.scale = {1.0, c.sy};
    t.angle = float(c.angle);
    t.SetSource(Point(), QSize(100, 100));
    layer.TransformData(other, t, QSize(500, 500), &ctx);
    EXPECT_EQ(layer.Data()->pointSize, c.expected) << c.sy;
    EXPECT_EQ(layer.Data().get() != h.get(), c.detaches) << c.sy;
    EXPECT_EQ(h->pointSize, 12);
  }
}

TEST(TextOnPathLayer, EmptyTextClearsThePlane) {
  ShapeDrawContext ctx;
  TextOnPathLayer::sDataHolder::ptr_t h = holder(QString());
  h->plane = Tavro::DataStorage::PixelPlane(0x201C, kTypeU8, 64, 64);
  Tavro::Detail::Region changed;
  h->Render(QSize(100, 100), Point(), &ctx, &changed);
  // No text is drawn, yet the whole old plane counts as changed because its former content is
  // gone.
  EXPECT_EQ(changed.rects(), std::vector<Rect>{Rect(0, 0, 64, 64)});
}

TEST(TextOnPathLayer, TextOnACurve) {
  ShapeDrawContext ctx;
  TextOnPathLayer layer;
  TextOnPathLayer::sDataHolder::ptr_t h = holder(QStringLiteral("Text that follows a curve"), 22);
  for (int i = 0; i <= 60; ++i) {
    // The angle falls from pi to 0, so the path runs left to right over the top: from (30, 220)
    // through (200, 50) to (370, 220). The sine is subtracted because y grows downwards.
    const double a = M_PI * (1.0 - i / 60.0);
    h->path.push_back(QPointF(200 + 170 * std::cos(a), 220 - 170 * std::sin(a)));
  }
  h->alignment = 1;
  h->style.fillColor = Tavro::DataStorage::ColorExchange(QColor(20, 60, 160));
  layer.SetData(h);
  // Must come before Render, which is given the layer's origin; the loop below also uses that
  // origin to get back to document coordinates.
  h->UpdateOrigin(layer, &ctx);
  h->Render(QSize(400, 300), layer.dataOrigin(), &ctx, nullptr);
  const Tavro::DataStorage::PixelPlane& plane = h->plane;
  ASSERT_GT(plane.width(), 0);
  const QImage image = Tavro::Test::saveLayerPicture(plane, QStringLiteral("text-on-curve.png"));
  ASSERT_FALSE(image.isNull());
  // Ink hugs the arc: every inked pixel lies within a band around radius 170.
  long long ink = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      if (qAlpha(image.pixel(x, y)) < 128) continue;
      ++ink;
      // Plane pixel plus origin gives the document position, and (200, 220) is the centre of the
      // arc.
      const double dx = x + layer.dataOrigin().x - 200, dy = y + layer.dataOrigin().y - 220;
      const double r = std::hypot(dx, dy);
      // The band is lopsided because the letters stand on the outside of the arc: 5 inwards for
      // descenders, 35 outwards for the height of the letters.
      EXPECT_GT(r, 165.0);
      EXPECT_LT(r, 205.0);
    }
  // Guards against an empty picture, which would pass the loop untested. Just one pixel in four is
  // looked at, so the real ink is about four times the count.
  EXPECT_GT(ink, 100);
}

}  // namespace
