/*
 * Turns one line of text into glyph outlines and sets them along a polyline. LayoutGlyphs has to
 * run first: it leaves outlines in the coordinates of a straight line, which PlaceGlyphs then
 * moves onto the path and joins into one outline with pixel bounds. The state bits tie the two
 * together, as a finished layout raises kPlacementDirty, while a new path or alignment needs just
 * the second step. Each call returns at once when its own bit is clear.
 */
#include "document/layers/sTextOnPathLayerCache.h"

#include "document/layers/PointAtLength.h"
#include "document/layers/Shape_Elements.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPolygonF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Private {

namespace {
// The laid-out line is limited to this width.
constexpr double kLineWidth = 16000.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kNeutralAngle = 1e-6;
constexpr double kScriptDivisor = 3.0;

// Twice the signed area of every closed contour of a path, flattened.
double signedArea(const QPainterPath& path) {
  double sum = 0.0;
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    const int n = poly.size();
    for (int i = 0; i < n; ++i) {
      const QPointF& a = poly[i];
      const QPointF& b = poly[(i + 1) % n];
      // The modulo closes the contour from its last point to its first. With y pointing down,
      // (0,0) (1,0) (1,1) (0,1) adds up to 0 + 1 + 1 + 0 = 2, so clockwise on screen is positive,
      // the direction addBar takes for positive.
      sum += a.x() * b.y() - b.x() * a.y();
    }
  }
  return sum;
}

// A decoration bar turned like the glyphs' outer contours, so that where it
// crosses a glyph the winding numbers add instead of cancelling.
void addBar(QPainterPath& path, const QRectF& r, bool positive) {
  // The negated tests turn away a NaN size along with zero and negative ones.
  if (!(r.width() > 0.0) || !(r.height() > 0.0)) return;
  path.moveTo(r.topLeft());
  if (positive) {
    path.lineTo(r.topRight());
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
  } else {
    path.lineTo(r.bottomLeft());
    path.lineTo(r.bottomRight());
    path.lineTo(r.topRight());
  }
  path.closeSubpath();
}

}  // namespace

// The image serves as the device that fonts and layout take their resolution from, so one pixel is
// enough.
sTextOnPathLayerCache::sTextOnPathLayerCache() : layoutDevice(1, 1, QImage::Format_Mono) {}

void sTextOnPathLayerCache::LayoutGlyphs() {
  if (!(state & kLayoutDirty)) return;
  glyphs.clear();
  // Empty text has nothing to lay out, but placement stays due so that PlaceGlyphs clears the old
  // outline and bounds.
  if (text.isEmpty()) {
    state = kPlacementDirty;
    return;
  }
  const QFont font(format.font(), &layoutDevice);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  const QFontMetricsF metrics(font, &layoutDevice);
  spaceWidth = int(metrics.horizontalAdvance(QLatin1Char(' ')));
  const double extent = metrics.ascent() + metrics.descent();
  // Two thirds of the font's extent: an extent of 15 gives int(30 / 3) = 10. PlaceGlyphs takes
  // fractions of it for raised and lowered text.
  scriptShift = int((extent + extent) / kScriptDivisor);

  QTextLayout layout(text, font, &layoutDevice);
  layout.setCacheEnabled(true);
  layout.setTextOption(option);
  QTextLayout::FormatRange range;
  range.start = 0;
  range.length = text.size();
  range.format = format;
  layout.setFormats({range});
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(kLineWidth);
  layout.endLayout();
  state = (state & ~uint32_t(kLayoutDirty)) | kPlacementDirty;

  // Outlines through the public glyph runs: each glyph at its pen position
  // on the line, its baseline the run position's y.
  struct Item {
    double x;
    double lastAdvance;  // the font's advance, used after the last glyph
    Glyph glyph;
  };
  std::vector<Item> items;
  double orientation = 0.0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QVector<quint32> indexes = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    for (int i = 0; i < indexes.size(); ++i) {
      Glyph g;
      g.baseline = positions[i].y();
      QPainterPath p = raw.pathForGlyph(indexes[i]);
      p.translate(positions[i]);
      p.setFillRule(Qt::WindingFill);
      // Inner contours run against the outer ones and enclose less, so the sign of the sum over
      // the glyphs tells which way the outer contours turn.
      orientation += signedArea(p);
      g.outline = p;
      items.push_back({positions[i].x(), i < advances.size() ? advances[i].x() : 0.0, g});
    }
  }
  // Visual order, left to right.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x < b.x; });

  // Underline, overline and strike-out: one bar per glyph across its
  // advance, so that each follows its glyph along the path.
  const bool underline = font.underline() || format.underlineStyle() != QTextCharFormat::NoUnderline;
  const bool overline = font.overline() || format.fontOverline();
  const bool strikeOut = font.strikeOut() || format.fontStrikeOut();
  if (underline || overline || strikeOut) {
    const double thickness = metrics.lineWidth();
    const bool positive = orientation >= 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
      const double x = items[i].x;
      // Reaching to the next glyph's x takes kerning in and leaves no gap: glyphs at 10 and 18
      // give a bar 8 wide. Two glyphs at the same x give width 0, which addBar drops.
      const double advance = i + 1 < items.size() ? items[i + 1].x - x : items[i].lastAdvance;
      const double base = items[i].glyph.baseline;
      QPainterPath& p = items[i].glyph.outline;
      if (underline) addBar(p, QRectF(x, base + metrics.underlinePos(), advance, thickness), positive);
      if (overline) addBar(p, QRectF(x, base - metrics.overlinePos(), advance, thickness), positive);
      if (strikeOut) addBar(p, QRectF(x, base - metrics.strikeOutPos(), advance, thickness), positive);
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].glyph.character = i < size_t(text.size()) ? text.at(int(i)).unicode() : 0;
    glyphs.push_back(items[i].glyph);
  }
}

// The margin counts only when kPlacementDirty is set; a caller with a different margin must raise
// the bit first, or the old bounds stay.
void sTextOnPathLayerCache::PlaceGlyphs(int margin) {
  if (!(state & kPlacementDirty)) return;
  state &= ~uint32_t(kPlacementDirty);
  placedMargin = margin;
  placedGlyphs.clear();
  originReset = 1;
  if (glyphs.empty()) {
    std::fill(bounds, bounds + 4, 0.0);
    pixelBounds = {};
    origin = {};
    outline = QPainterPath();
    return;
  }
  const bool reversed = pathFlags & 0x4;
  if (path.empty()) {
    for (const Glyph& g : glyphs) placedGlyphs.push_back(g.outline);
  } else {
    const int n = int(glyphs.size());
    const int start = alignment == 2 ? -startOffset : startOffset;
    const int spacingTotal = (n - 1) * letterSpacing;
    int textLength = 0;
    // Measures from the start of the line to the right edge of the last visible glyph, plus one
    // space width for each blank glyph after it. With one trailing space of 4 and a right edge of
    // 20.5 this is int(4 + 20.5 + 1) = 25. Text of blanks alone keeps length 0.
    for (int i = n - 1; i >= 0; --i) {
      const QRectF b = glyphs[size_t(i)].outline.boundingRect();
      if (b.width() > 0 && b.height() > 0) {
        textLength = int(double((n - 1 - i) * spaceWidth) + b.right() + 1.0);
        break;
      }
    }
    double pathLength = 0.0;
    for (size_t i = 1; i < path.size(); ++i)
      pathLength += std::hypot(path[i].x() - path[i - 1].x(), path[i].y() - path[i - 1].y());
    double w = double(textLength + spacingTotal);
    double p = 0.0, step = 0.0;
    // p is the shift along the path added to a glyph's own x on the line, step what it grows by
    // per glyph. For a path of 200, w = 100 and an offset of 10, alignment 0 starts at 10, or at
    // 200 - (100 + 10) = 90 when reversed. Alignment 2 negates the offset and starts at 200 + 10 -
    // 100 = 110, alignment 1 at 10 + 50 = 60.
    if (alignment == 0) {
      int q = start;
      if (reversed) q = int(pathLength - (w + q));
      p = q;
      step = letterSpacing;
    } else if (alignment == 2) {
      int q = int(pathLength - start - w);
      if (reversed) q = int(pathLength - (w + q));
      p = q;
      step = letterSpacing;
    } else {
      int extra = 0;
      if (alignment == 1) {
        p = start + (pathLength - w) * 0.5;
      } else {
        p = start;
        // Spreads the room left over the n - 1 gaps: path 200, w = 100, start 10 and four glyphs
        // give gap 90 and 30 extra per gap. The test for n >= 2 keeps the division from hitting
        // zero, and w grows too because the reversed start below depends on it.
        if (n >= 2 && pathLength > w) {
          const int gap = int(pathLength - (start + w));
          extra = gap / (n - 1);
          w += gap;
        }
      }
      if (reversed) p = pathLength - (p + w);
      step = extra + letterSpacing;
    }
    int shift = baselineShift;
    const int valign = format.intProperty(QTextFormat::TextVerticalAlignment);
    // The values match Qt's superscript (1) and subscript (2). A larger shift raises the glyph,
    // since the baseline is subtracted from the path point: a scriptShift of 10 raises by 5 or
    // lowers by 10 / 6 = 1.
    if (valign == 1)
      shift += scriptShift / 2;
    else if (valign == 2)
      shift -= scriptShift / 6;
    // Horizontal and vertical scale by row, where flag 0x1 counts 4, 0x2 counts 2 and 0x4 counts
    // 1. Flag 0x4 alone picks row 1, {-1, -1}, a half turn about the glyph's anchor; 0x2 alone
    // picks row 2, {1, -1}, a vertical mirror.
    static const int kFlips[8][2] = {{1, 1}, {-1, -1}, {1, -1}, {1, -1}, {1, -1}, {-1, 1}, {1, 1}, {1, 1}};
    const int row = ((pathFlags & 0x1) ? 4 : 0) | ((pathFlags & 0x2) ? 2 : 0) | (reversed ? 1 : 0);
    const double sx = kFlips[row][0], sy = kFlips[row][1];
    for (const Glyph& g : glyphs) {
      const QRectF b = g.outline.boundingRect();
      // Blank glyphs are not placed but still advance p below, so with a path placedGlyphs can be
      // shorter than glyphs and their indexes need not match.
      if (b.width() > 0 && b.height() > 0) {
        const double centre = (b.left() + b.right()) / 2.0;
        QPointF point, tangent;
        PointAtLength(path, centre + p, point, tangent);
        const double angle = std::atan2(tangent.y(), tangent.x()) * kRadToDeg;
        const double base = g.baseline + shift;
        QPainterPath placed;
        placed.setFillRule(Qt::WindingFill);
        // On a level stretch without flags a plain shift does. With any flag set the matrix is
        // needed even at angle 0, because the flips live in it.
        if (std::fabs(angle) <= kNeutralAngle && pathFlags == 0) {
          placed = g.outline.translated(point.x() - centre, point.y() - base);
        } else {
          const double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
          // translate(-centre, -base) · scale(sx, sy) · rotate(a) · translate(point)
          DAffineTransform m;
          // Points multiply from the left, so m[6] and m[7] hold the translation. Putting in
          // (centre, base) gives exactly point: the middle of the glyph's baseline is what sits on
          // the path.
          m.m[0] = sx * c;
          m.m[1] = sx * s;
          m.m[3] = -sy * s;
          m.m[4] = sy * c;
          m.m[6] = -centre * sx * c + base * sy * s + point.x();
          m.m[7] = -centre * sx * s - base * sy * c + point.y();
          MapPath(g.outline, placed, m);
        }
        placed.setFillRule(Qt::WindingFill);
        placedGlyphs.push_back(placed);
      }
      // Natural advances are already in the glyph's x, so p carries just the start and the added
      // spacing.
      p += step;
    }
  }
  outline = QPainterPath();
  // Winding fill keeps overlaps solid; under the odd-even rule a strike-out bar would cut holes
  // where it crosses a glyph.
  outline.setFillRule(Qt::WindingFill);
  QRectF box;
  for (const QPainterPath& g : placedGlyphs) {
    outline.addPath(g);
    const QRectF b = g.boundingRect();
    if (b.width() > 0 && b.height() > 0) box = box.isNull() ? b : box.united(b);
  }
  bounds[0] = box.left();
  bounds[1] = box.top();
  bounds[2] = box.right();
  bounds[3] = box.bottom();
  if (box.isNull()) {
    pixelBounds = {};
    origin = {};
    return;
  }
  // Edges round outward before the margin is added, so partly covered pixels stay inside. A box
  // from 12.3 to 40.6 with margin 2 spans 10 to 43.
  pixelBounds = Tavro::Detail::RectT<int>(int(std::floor(bounds[0])) - margin, int(std::floor(bounds[1])) - margin,
                                          int(std::ceil(bounds[2])) + margin, int(std::ceil(bounds[3])) + margin);
  origin = Tavro::Detail::PointT<int>(pixelBounds.left, pixelBounds.top);
  // Moves the result to start at (0, 0) and leaves the shift in origin: 10 to 43 becomes 0 to 33
  // with origin.x = 10. Outline and bounds move along, but placedGlyphs keep the path's
  // coordinates.
  if (origin.x != 0 || origin.y != 0) {
    pixelBounds = Tavro::Detail::RectT<int>(0, 0, pixelBounds.width(), pixelBounds.height());
    for (int i = 0; i < 4; ++i) bounds[i] -= i % 2 ? origin.y : origin.x;
    outline.translate(-origin.x, -origin.y);
  }
}

}  // namespace Tavro::Document::Private
