/*
 * Draws text along a path into the layer's own plane. The holder keeps the inputs and the plane,
 * while laid-out glyphs, their outline and bounds live in a cache on the drawing context that
 * holders take turns using. Sync copies changed inputs into that cache and marks what is stale,
 * prepare lays out and places the glyphs, UpdateOrigin shifts the outline to start at (0, 0) and
 * moves the layer to match, and Render paints it. After an edit the calls have to run in that
 * order: Sync, UpdateOrigin, Render.
 */
#include "document/layers/TextOnPathLayer.h"

#include "document/layers/LayerRects.h"
#include "document/DocumentData.h"
#include "document/layers/LayerVisitor.h"
#include "document/layers/RenderedPlane.h"
#include "document/layers/ScratchImage.h"
#include "document/layers/ShapesLayer.h"
#include "storage/CMMInterface.h"
#include "storage/ColorManagedCopy.h"
#include "storage/InterleavedExchange.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;
using PathCache = Private::sTextOnPathLayerCache;

using Detail::dotsPerMetre;
using Detail::hasArea;
using Detail::intersect;
using Detail::roundHalfAway;
using Detail::subtract;

namespace {

constexpr double kNeutral = static_cast<double>(1e-6f);
// In a 32-bit ARGB pixel on a little-endian machine the bytes run blue, green, red, alpha, so
// alpha is byte 3.
constexpr int kArgbAlphaByte = 3;
constexpr int kArgbPixelSize = 4;

}  // namespace

TextOnPathLayer::sDataHolder::sDataHolder() = default;

TextOnPathLayer::sDataHolder::sDataHolder(const sDataHolder& o)
    : base_data_holder_t(o),
      pathLayerId(o.pathLayerId),
      text(o.text),
      fontFamily(o.fontFamily),
      pointSize(o.pointSize),
      fontWeight(o.fontWeight),
      italic(o.italic),
      style(o.style),
      capitalization(o.capitalization),
      verticalAlignment(o.verticalAlignment),
      pathFlags(o.pathFlags),
      antialiased(o.antialiased),
      alignment(o.alignment),
      startOffset(o.startOffset),
      baselineShift(o.baselineShift),
      letterSpacing(o.letterSpacing),
      dpiX(o.dpiX),
      dpiY(o.dpiY),
      path(o.path),
      needsRender(o.needsRender),
      plane(o.plane) {}

TextOnPathLayer::sDataHolder::~sDataHolder() = default;

// One cache per context serves all holders, so its contents belong to the holder that synced last;
// holderTag records which one that is.
PathCache* TextOnPathLayer::sDataHolder::Cache(ShapeDrawContext* context) {
  // The manager keeps the object; callers use it without a reference.
  return context->Cache<Private::sTextOnPathLayerCache>(QStringLiteral("TextOnPathLayerCache"), true).get();
}

// Sets the same properties every time, so comparing two of these formats in Sync shows exactly
// whether a font setting changed.
QTextCharFormat TextOnPathLayer::sDataHolder::CharFormat() const {
  QTextCharFormat f;
  f.setProperty(QTextFormat::FontFamily, fontFamily);
  f.setProperty(QTextFormat::FontPointSize, double(pointSize));
  f.setProperty(QTextFormat::FontWeight, fontWeight);
  f.setProperty(QTextFormat::FontItalic, italic);
  f.setProperty(QTextFormat::FontCapitalization, capitalization);
  f.setProperty(QTextFormat::TextVerticalAlignment, verticalAlignment);
  return f;
}

// Room kept around the glyphs for the pen. With a point size of 25, half is 12; for a join style
// other than 0 and a pen outset of 5 the margin is 12, while join style 0 multiplies the half by
// the miter limit. Pens thinner than 2 get no margin.
int TextOnPathLayer::sDataHolder::StrokeMargin() const {
  if (!style.penMode || style.penWidth < 2) return 0;
  const int half = pointSize / 2;
  const int bySize = style.joinStyle == 0 ? int(sShapesStyle::kMiterLimit * half) : half;
  // A pen wider than the glyphs' size would otherwise be cut at the plane.
  return std::max(bySize, style.StrokeOutset());
}

// The cached path may be stored reversed, so it is compared back to front: for A, B, C cached as
// C, B, A, entry 0 is checked against path[2]. Coordinates are compared one by one because
// QPointF's own equality is fuzzy. When it returns true, the cache holds the path in the holder's
// order and the caller must restore the reversal.
bool TextOnPathLayer::sDataHolder::syncPath(PathCache& cache) const {
  const bool reversed = cache.pathFlags & kReversed;
  if (cache.path.size() == path.size()) {
    bool same = true;
    const size_t n = path.size();
    for (size_t i = 0; same && i < n; ++i) {
      const QPointF& mine = reversed ? path[n - 1 - i] : path[i];
      same = cache.path[i].x() == mine.x() && cache.path[i].y() == mine.y();
    }
    if (same) return false;
  }
  cache.path = path;
  cache.state |= PathCache::kPlacementDirty;
  return true;
}

// Mask names the groups of fields that may have changed; a group left out is not compared, so an
// edit has to pass its bit. Each group is copied only when it differs, which keeps the layout
// valid after edits that change nothing.
void TextOnPathLayer::sDataHolder::Sync(ShapeDrawContext* context, uint32_t mask) {
  if (!mask) return;
  PathCache& cache = *Cache(context);
  // The cache was last filled by another holder, so nothing in it can be relied on and every group
  // is compared.
  if (cache.holderTag != tag()) {
    cache.holderTag = tag();
    mask = kSyncAll;
  }
  const uint32_t dirty = PathCache::kLayoutDirty | PathCache::kPlacementDirty;
  if (mask & kSyncFont) {
    const QTextCharFormat f = CharFormat();
    if (!(f == cache.format)) {
      cache.format = f;
      // New glyphs also need new positions, so a layout change sets both bits; path changes below
      // set just the placement bit.
      cache.state = dirty;
    }
  }
  if ((mask & kSyncText) && text != cache.text) {
    cache.text = text;
    cache.state = dirty;
  }
  if (mask & kSyncDpi) {
    // Compared after rounding to dots per metre, the unit the device stores, so a difference lost
    // in the rounding causes no new layout.
    const int x = dotsPerMetre(dpiX), y = dotsPerMetre(dpiY);
    if (x != cache.layoutDevice.dotsPerMeterX() || y != cache.layoutDevice.dotsPerMeterY()) {
      cache.layoutDevice.setDotsPerMeterX(x);
      cache.layoutDevice.setDotsPerMeterY(y);
      cache.state = dirty;
    }
  }
  if ((mask & kSyncAlignment) && (cache.alignment != alignment || cache.startOffset != startOffset ||
                                  cache.baselineShift != baselineShift || cache.letterSpacing != letterSpacing)) {
    cache.alignment = alignment;
    cache.startOffset = startOffset;
    cache.baselineShift = baselineShift;
    cache.letterSpacing = letterSpacing;
    cache.state = dirty;
  }
  // The path has to come before the flags. If the cache was reversed and the path changed, the
  // copy is A, B, C again; dropping the bit makes the flags differ below, and the path is turned
  // to C, B, A once.
  if ((mask & kSyncPath) && syncPath(cache) && (cache.pathFlags & kReversed)) {
    // The fresh copy is in the holder's order: reverse it again below.
    cache.pathFlags &= ~uint32_t(kReversed);
    mask |= kSyncFlags;
  }
  if ((mask & kSyncFlags) && cache.pathFlags != pathFlags) {
    // The points are turned just when the reversal bit itself changes; other flag changes leave
    // their order alone.
    if ((cache.pathFlags ^ pathFlags) & kReversed) std::reverse(cache.path.begin(), cache.path.end());
    cache.pathFlags = pathFlags;
    cache.state |= PathCache::kPlacementDirty;
  }
  // Style affects painting and not the glyph layout, so no dirty bit is set here. A pen that needs
  // a different margin is caught in prepare.
  if (mask & kSyncStyle) {
    if (cache.antialiased != antialiased) {
      cache.antialiased = antialiased;
      needsRender = 1;
    }
    if (!(cache.style.sameAs(style) && cache.style.fillMode == style.fillMode && cache.style.penMode == style.penMode &&
          cache.style.penWidth == style.penWidth && cache.style.joinStyle == style.joinStyle &&
          cache.style.capStyle == style.capStyle && cache.style.penStyle == style.penStyle &&
          cache.style.dashPattern == style.dashPattern && cache.style.gradient == style.gradient &&
          cache.style.alignWithLayer == style.alignWithLayer &&
          DS::ColorExchange::isEqual(cache.style.fillColor, style.fillColor, false) &&
          DS::ColorExchange::isEqual(cache.style.penColor, style.penColor, false))) {
      cache.style = style;
      needsRender = 1;
    }
  }
  // The dirty bits stay set: the layout itself waits for prepare, so several Sync calls in a row
  // cost one layout.
  if (cache.state) needsRender = 1;
}

// Run before anything reads glyph results from the cache. A foreign cache is synced in full, but
// edits made to this holder under the same tag are not noticed here and need their own Sync call.
// Layout precedes placement because the placed glyphs are the laid-out ones.
void TextOnPathLayer::sDataHolder::prepare(ShapeDrawContext* context) {
  PathCache& cache = *Cache(context);
  if (cache.holderTag != tag()) Sync(context, kSyncAll);
  // The margin comes from the pen and the point size: a holder whose pen
  // differs must not take the bounds placed for another.
  if (cache.placedMargin != StrokeMargin()) cache.state |= PathCache::kPlacementDirty;
  cache.LayoutGlyphs();
  cache.PlaceGlyphs(StrokeMargin());
}

// Updates the holder and the cache only; the layer's origin and the plane keep their old state
// until UpdateOrigin and Render are called.
void TextOnPathLayer::sDataHolder::SetPath(uint32_t layerId, const std::vector<QPointF>& points,
                                           ShapeDrawContext* context) {
  pathLayerId = layerId;
  path = points;
  Sync(context, kSyncPath);
  prepare(context);
}

void TextOnPathLayer::sDataHolder::UpdateOrigin(Layer& layer, ShapeDrawContext* context) {
  prepare(context);
  PathCache& cache = *Cache(context);
  // The negated test also treats NaN bounds as empty; the origin in the cache then stays as it
  // was.
  const bool empty = !(cache.bounds[2] > cache.bounds[0] && cache.bounds[3] > cache.bounds[1]);
  if (!empty) {
    const int m = StrokeMargin();
    // Bounds (10.3, 5.7) to (110.2, 30.1) with a margin of 2 give (8, 3) to (113, 33). The origin
    // moves by (8, 3), the bounds become (2.3, 2.7) to (102.2, 27.1) and the pixel bounds (0, 0)
    // to (105, 30). A second call computes those same pixel bounds and shifts nothing, so calls
    // can be repeated.
    const Rect r(int(std::floor(cache.bounds[0])) - m, int(std::floor(cache.bounds[1])) - m,
                 int(std::ceil(cache.bounds[2])) + m, int(std::ceil(cache.bounds[3])) + m);
    if (!(r == cache.pixelBounds)) {
      cache.pixelBounds = r;
      cache.origin = cache.originReset ? Point(r.left, r.top) : Point(cache.origin.x + r.left, cache.origin.y + r.top);
      if (r.left != 0 || r.top != 0) {
        // Even entries are x and odd ones y. Bounds, pixel bounds and outline must shift together,
        // or the next call would move the origin again.
        for (int i = 0; i < 4; ++i) cache.bounds[i] -= i % 2 ? r.top : r.left;
        cache.pixelBounds = Rect(0, 0, r.width(), r.height());
        cache.outline.translate(-r.left, -r.top);
      }
    }
  }
  if (!(cache.origin == layer.dataOrigin())) layer.SetDataOrigin(cache.origin);
  // The request to restart the origin holds for one call; later shifts add to the origin.
  cache.originReset = 0;
}

// Gives just a position and a size. The text follows its path, so no angle, scale or shear of its
// own is filled in.
LayerTransform TextOnPathLayer::sDataHolder::PlacementTransform(ShapeDrawContext* context, const Point& origin) {
  prepare(context);
  const PathCache& cache = *Cache(context);
  LayerTransform t;
  t.SetSource(origin, QSize(cache.pixelBounds.width(), cache.pixelBounds.height()));
  return t;
}

// Expects the outline to start at (0, 0), as UpdateOrigin leaves it, and redraws the whole
// footprint each time. Plain fills are painted straight into the plane; when masks are in use,
// painting yields just coverage and the colour is filled in through them at the end.
void TextOnPathLayer::sDataHolder::Render(const QSize& canvas, const Point& layerOrigin, ShapeDrawContext* context,
                                          Region* changed) {
  needsRender = 0;
  prepare(context);
  PathCache& cache = *Cache(context);
  const Rect f(0, 0, cache.pixelBounds.width(), cache.pixelBounds.height());
  const bool noFill = style.fillMode == sShapesStyle::kFillNone || style.opacity == 0;
  if (!hasArea(cache.pixelBounds) || (noFill && !style.penMode)) {
    Detail::clearWhole(plane, changed);
    return;
  }
  QBrush brush(Qt::NoBrush);
  if (style.fillMode != sShapesStyle::kFillNone) {
    // For a gradient the colour does not matter, since the mask takes the alpha byte. Opacity is a
    // percentage: 50 gives an alpha of 0.5.
    QColor c = style.fillMode == sShapesStyle::kFillGradient ? QColor(Qt::white) : style.fillColor.toQColor();
    c.setAlphaF(style.opacity / 100.0);
    brush = QBrush(c);
  }
  QPen first(Qt::NoPen), second(Qt::NoPen);
  if (style.penMode) {
    QPen pen;
    pen.setStyle(Qt::PenStyle(style.penStyle));
    pen.setCapStyle(Qt::PenCapStyle(style.capStyle));
    pen.setJoinStyle(Qt::PenJoinStyle(style.joinStyle));
    // Qt treats width 0 as a cosmetic pen that ignores scaling, so the width is kept at 1 or more.
    pen.setWidth(std::max(style.penWidth, 1));
    pen.setMiterLimit(sShapesStyle::kMiterLimit);
    if (style.penStyle == Qt::CustomDashLine) {
      QVector<qreal> dashes;
      for (float d : style.dashPattern) dashes.append(double(d));
      pen.setDashPattern(dashes);
    }
    if (style.fillMode == sShapesStyle::kFillGradient) {
      pen.setColor(Qt::white);
      // With a gradient the pen goes into a pass of its own so that its coverage can be stored
      // apart from the fill's. Otherwise fill and pen are drawn together in the first pass.
      second = pen;
    } else {
      pen.setColor(style.penColor.toQColor());
      first = pen;
    }
  }
  std::vector<Rect> clearList;
  subtract(Rect(0, 0, plane.width(), plane.height()), f, clearList);
  const QSize size = Detail::keptPlaneSize(plane, f.right, f.bottom);
  if (size.width() != plane.width() || size.height() != plane.height()) {
    // No old pixels are carried over, since every tile of the footprint is either drawn or cleared
    // below.
    DS::PixelPlane fresh = Detail::emptyLike(plane, size.width(), size.height());
    plane.swap(fresh);
  }
  DS::DataChannel* fillMask = nullptr;
  DS::DataChannel* penMask = nullptr;
  // Comes after the resize because the masks are prepared for the plane that will be filled. A
  // pointer left null means that pass is not wanted.
  ShapesLayer::PrepareFillMasks(style, context, plane, fillMask, penMask);
  const bool masks = fillMask || penMask;
  Tavro::CMM::cProcessing::ptr_t conversion;
  if (!masks) conversion = Detail::scratchConversion(plane, DS::kColourBits);
  const int margin = StrokeMargin();
  QImage& scratch = ScratchImage(QSize(f.right, f.bottom), false);
  const int tileW = std::min(scratch.width(), f.right), tileH = std::min(scratch.height(), f.bottom);
  const int columns = (f.right + tileW - 1) / tileW, rows = (f.bottom + tileH - 1) / tileH;
  const QPainterPath& outline = cache.outline;
  const QRectF outlineBox = outline.controlPointRect();
  std::vector<Rect> drawn;
  {
    QPainter painter(&scratch);
    auto setUp = [&](const QPen& pen, const QBrush& b) {
      painter.setPen(pen);
      painter.setBrush(b);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.setRenderHint(QPainter::Antialiasing, antialiased != 0);
    };
    setUp(first, brush);
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < columns; ++col) {
        const Rect t = intersect(Rect(col * tileW, row * tileH, (col + 1) * tileW, (row + 1) * tileH), f);
        if (!hasArea(t)) continue;
        // The tile is widened by the margin because the outline's box leaves out the pen: a tile
        // from 256 to 512 with a margin of 12 is tested as 244 to 524, so a stroke reaching in
        // from next door is still drawn.
        const QRectF reach(t.left - margin, t.top - margin, t.width() + 2 * margin, t.height() + 2 * margin);
        if (outline.isEmpty() || !outlineBox.intersects(reach)) {
          clearList.push_back(t);
          continue;
        }
        const QRect area(0, 0, t.width(), t.height());
        auto paint = [&]() {
          painter.resetTransform();
          painter.setClipping(false);
          // Transparent paint has no effect under SourceOver; Source mode overwrites what the last
          // tile or pass left. The transform is reset first because area is in scratch pixels.
          painter.setCompositionMode(QPainter::CompositionMode_Source);
          painter.fillRect(area, Qt::transparent);
          painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
          painter.setTransform(QTransform::fromTranslate(-t.left, -t.top));
          painter.drawPath(outline);
        };
        paint();
        // Painting is ended before the pixels are read. QPainter::begin resets pen, brush and
        // hints, which is why setUp follows each begin.
        painter.end();
        if (!masks) {
          DS::tSetData(plane, t, scratch.constBits(), uint32_t(scratch.bytesPerLine()),
                       DS::PixelFormat::qimageFormat());
          if (conversion) DS::setDataCMM(plane, t, scratch.constBits(), uint32_t(scratch.bytesPerLine()), *conversion);
        } else {
          // Has to be stored before the pen pass, which paints over the same scratch image.
          if (fillMask) ShapesLayer::WriteMask(*fillMask, scratch, t, kArgbAlphaByte, kArgbPixelSize);
          if (penMask) {
            painter.begin(&scratch);
            setUp(second, Qt::NoBrush);
            paint();
            painter.end();
            ShapesLayer::WriteMask(*penMask, scratch, t, kArgbAlphaByte, kArgbPixelSize);
          }
        }
        painter.begin(&scratch);
        setUp(first, brush);
        drawn.push_back(t);
      }
    }
  }
  // Waits until all tiles are in the masks, then colours the plane in one go. The canvas and layer
  // origin are passed along for this step.
  if (masks) ShapesLayer::FillThroughMasks(canvas, layerOrigin, style, context, penMask, plane, fillMask);
  Detail::clearUndrawn(plane, clearList, drawn, changed);
}

TextOnPathLayer::TextOnPathLayer() {
  setObjectName(QStringLiteral("TextOnPathLayer"));
}
TextOnPathLayer::TextOnPathLayer(const TextOnPathLayer& other) : Layer(other), m_data(other.m_data) {}
TextOnPathLayer::~TextOnPathLayer() = default;
TextOnPathLayer* TextOnPathLayer::Clone() const {
  return new TextOnPathLayer(*this);
}
void TextOnPathLayer::Accept(LayerVisitor& visitor) {
  visitor.VisitTextOnPath(this);
}
const DS::PixelPlane& TextOnPathLayer::Plane() const {
  return m_data ? m_data->plane : Layer::Plane();
}

void TextOnPathLayer::SetData(const sDataHolder::ptr_t& holder) {
  m_data = holder;
  MarkDataMoved();
}

// Marks the data moved but hands out the holder as it is, possibly shared; DetachData is the call
// that makes it private.
TextOnPathLayer::sDataHolder::ptr_t& TextOnPathLayer::HolderForEdit() {
  MarkDataMoved();
  return m_data;
}

TextOnPathLayer::sDataHolder* TextOnPathLayer::DetachData() {
  MarkDataMoved();
  return DetachHolder(m_data);
}

// The plane is relative to the data origin, so moving that is enough and nothing is rendered.
void TextOnPathLayer::MoveData(const Point& offset, const QSize&, Context*, uint32_t) {
  SetDataOrigin(Point(dataOrigin().x + offset.x, dataOrigin().y + offset.y));
}

LayerTransform TextOnPathLayer::DataTransform(Context* context, bool withOrigin) {
  if (!m_data) return LayerTransform();
  return m_data->PlacementTransform(context, withOrigin ? dataOrigin() : Point());
}

void TextOnPathLayer::UpdateBounds(const Rect* changed) {
  UpdateBoundsFromChannel(m_data ? Detail::boundsChannel(m_data->plane) : nullptr, changed);
}

// The glyphs are not stretched or turned: of the whole transform, only the size of the vertical
// scale matters here, as a new point size. A mirrored scale of -1 counts as no change.
void TextOnPathLayer::TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                                    Context* context) {
  if (transform.IsNull()) return;
  if (source.Kind() != kTextOnPath) return;
  const auto& src = static_cast<const TextOnPathLayer&>(source);
  if (!src.m_data) return;
  const double* dpi = context ? static_cast<const double*>(context->Buffer(QStringLiteral("DPI"), 1, false)) : nullptr;
  const bool dpiChanges = dpi && std::fabs(*dpi - src.m_data->dpiY) > kNeutral;
  const double d = std::fabs(std::fabs(transform.scale.y) - 1.0);
  if (!dpiChanges && d <= kNeutral) return;
  sDataHolder* holder = DetachData();
  uint32_t mask = 0;
  if (dpiChanges) {
    holder->dpiX = holder->dpiY = *dpi;
    mask |= sDataHolder::kSyncDpi;
  }
  if (d > kNeutral) {
    // A point size of 10 scaled by 1.25 is 12.5 and becomes 13. Results below 2 are set to 1, so
    // the text cannot shrink to size zero.
    const int size = roundHalfAway(std::fabs(transform.scale.y) * holder->pointSize);
    holder->pointSize = size < 2 ? 1 : size;
    mask |= sDataHolder::kSyncFont;
  }
  // With a path layer set, or no context to reach the cache through, only the holder's fields
  // change and the plane keeps its old pixels.
  if (holder->pathLayerId != 0 || !context) return;
  holder->Sync(context, mask);
  holder->UpdateOrigin(*this, context);
  holder->Render(canvas, dataOrigin(), context, nullptr);
}

void TextOnPathLayer::FitMask(const DocumentData& document, bool onlyIfPending) {
  Layer::FitMask(document, onlyIfPending);
  if (onlyIfPending || !m_data) return;
  if (Detail::suitsDocument(m_data->plane, document)) return;
  // The new plane is made from the current one before detaching. Pixels are carried over in every
  // case here, so no rendering follows.
  DS::PixelPlane fresh = Detail::documentPlane(m_data->plane, document, true);
  sDataHolder* holder = DetachData();
  holder->plane.swap(fresh);
}

}  // namespace Tavro::Document
