/*
 * Lays out a rich-text document and rasterises it into the layer's own pixel plane. The holder
 * carries the text, its placement values, the layout resolution and the plane, and several layers
 * may point at the same holder until one of them detaches it to edit. TransformData folds a
 * transform into the placement values, moves the data origin and calls Render. Render works
 * relative to that origin: it finds the text's footprint, resizes the plane if needed, paints tile
 * by tile through two scratch images and clears what the text no longer covers. Moving the layer
 * changes just the origin, so no pixels are drawn again.
 */
#include "document/layers/TextLayer.h"

#include "document/layers/LayerRects.h"
#include "document/DocumentData.h"
#include "document/layers/RenderedPlane.h"
#include "document/layers/LayerVisitor.h"
#include "document/layers/ScratchImage.h"
#include "document/layers/Unpremultiply.h"
#include "core/DAffineTransform.h"
#include "storage/CMMInterface.h"
#include "storage/ColorManagedCopy.h"
#include "storage/InterleavedExchange.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;

using Detail::dotsPerMetre;
using Detail::hasArea;
using Detail::intersect;
using Detail::roundHalfAway;
using Detail::subtract;

namespace {

// The float value widened to double, so the float angle and the double parts are measured against
// the same threshold.
constexpr double kNeutral = static_cast<double>(1e-6f);
constexpr double kDefaultDpi = 72.0;

// Each cut works on what the earlier cuts left over, so the result is the part of pieces that lies
// outside all of them.
std::vector<Rect> subtractAll(std::vector<Rect> pieces, const std::vector<Rect>& cut) {
  for (const Rect& c : cut) {
    std::vector<Rect> next;
    for (const Rect& p : pieces) subtract(p, c, next);
    pieces.swap(next);
  }
  return pieces;
}
// Each edge is rounded on its own, so the size is that of the rounded edges: 0.4 and 10.6 become 0
// and 11, a width of 11 although the exact width is 10.2.
Rect mappedBox(const LayerTransform& t, const Rect& r) {
  const double in[4] = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
  double out[4];
  t.MapRect(in, out);
  return Rect(roundHalfAway(out[0]), roundHalfAway(out[1]), roundHalfAway(out[2]), roundHalfAway(out[3]));
}
QTransform toQTransform(const DAffineTransform& m) {
  return QTransform(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
}

}  // namespace

// The 1x1 image is never painted on; it just tells the text layout its resolution. The document
// must exist before SetDPI, which asks it whether it is empty. dpiX and dpiY start at 0, so the
// default passes SetDPI's equality test and is stored.
TextLayer::sDataHolder::sDataHolder() : layoutDevice(1, 1, QImage::Format_ARGB32_Premultiplied) {
  document = new QTextDocument;
  document->documentLayout()->setPaintDevice(&layoutDevice);
  SetDPI(kDefaultDpi, kDefaultDpi);
}

// Text documents are not implicitly shared as images are, so the copy needs its own clone. The
// clone's layout must be pointed at this holder's layoutDevice, since the other holder's may be
// destroyed first.
TextLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : base_data_holder_t(other),
      flagByte(other.flagByte),
      antialiased(other.antialiased),
      boxSize(other.boxSize),
      angle(other.angle),
      scaleX(other.scaleX),
      scaleY(other.scaleY),
      shearX(other.shearX),
      shearY(other.shearY),
      perspectiveX(other.perspectiveX),
      perspectiveY(other.perspectiveY),
      dpiX(other.dpiX),
      dpiY(other.dpiY),
      layoutDevice(other.layoutDevice.copy()),
      document(other.document->clone()),
      plane(other.plane) {
  document->setUndoRedoEnabled(false);
  document->documentLayout()->setPaintDevice(&layoutDevice);
  // Setting the option to its own value changes no text but makes Qt lay the document out again,
  // now with the resolution of the device set above.
  if (!document->isEmpty()) document->setDefaultTextOption(document->defaultTextOption());
  document->setUndoRedoEnabled(other.document->isUndoRedoEnabled());
}

// The document has no parent, so the holder owns it. It is deleted while layoutDevice, which its
// layout points to, still exists.
TextLayer::sDataHolder::~sDataHolder() {
  delete document;
}

// A new paint device alone does not reflow the text; setting the default option again does.
// Switching undo off empties Qt's undo stack, so the document keeps its undo setting but starts a
// new history.
void TextLayer::sDataHolder::relayout() {
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  document->documentLayout()->setPaintDevice(&layoutDevice);
  document->setDefaultTextOption(document->defaultTextOption());
  document->setUndoRedoEnabled(undo);
}

// The device is updated before relayout because the layout reads its resolution from there. An
// empty document has nothing to reflow and picks the resolution up later.
void TextLayer::sDataHolder::SetDPI(double x, double y) {
  if (x == dpiX && y == dpiY) return;
  dpiX = x;
  dpiY = y;
  layoutDevice.setDotsPerMeterX(dotsPerMetre(x));
  layoutDevice.setDotsPerMeterY(dotsPerMetre(y));
  if (!document->isEmpty()) relayout();
}

// A fixed box wins when both its sides are positive. Otherwise the laid-out size is truncated and
// capped: 120.9 x 30.2 gives 120 x 30, and a height of 20000.5 gives 16000. A side below 1 gives
// (0, 0), which Render takes as nothing to draw.
QSize TextLayer::sDataHolder::TextBox() const {
  if (boxSize.width() > 0 && boxSize.height() > 0) return boxSize;
  const QSizeF s = document->size();
  const int w = int(std::min(std::trunc(s.width()), double(kMaxTextSide)));
  const int h = int(std::min(std::trunc(s.height()), double(kMaxTextSide)));
  if (w < 1 || h < 1) return QSize(0, 0);
  return QSize(w, h);
}

bool TextLayer::sDataHolder::IsIdentity() const {
  return std::fabs(angle) <= static_cast<float>(kNeutral) && std::fabs(scaleX - 1.0) <= kNeutral &&
         std::fabs(scaleY - 1.0) <= kNeutral && std::fabs(shearX) <= kNeutral && std::fabs(shearY) <= kNeutral &&
         std::fabs(perspectiveX) <= kNeutral && std::fabs(perspectiveY) <= kNeutral;
}

LayerTransform TextLayer::sDataHolder::Placement(const Point& origin) const {
  LayerTransform t;
  t.angle = angle;
  t.scale = {scaleX, scaleY};
  t.shear = {shearX, shearY};
  t.perspective = {perspectiveX, perspectiveY};
  t.SetSource(origin, TextBox());
  return t;
}

// Works in plane coordinates with the placement at (0, 0), so the layer's data origin plays no
// part here. The palette and clip of context are overwritten on the way.
void TextLayer::sDataHolder::Render(Region& dirty, PaintContext& context, Region* changed) {
  const QSize box = TextBox();
  if (box.isEmpty()) {
    Detail::clearWhole(plane, changed);
    return;
  }
  const bool identity = IsIdentity();
  const LayerTransform placement = Placement(Point());
  const Rect boxRect(0, 0, box.width(), box.height());
  // The footprint of the text box in the plane. Drawing stays inside it, and the old plane outside
  // it goes on clearList.
  const Rect f = identity ? boxRect : mappedBox(placement, boxRect);

  std::vector<Rect> clearList;
  subtract(Rect(0, 0, plane.width(), plane.height()), f, clearList);

  Rect d = f;
  int band = 0;
  if (!dirty.isEmpty()) {
    Rect r = dirty.bounds();
    if (!identity) r = mappedBox(placement, r);
    // The dirty box is given in text coordinates, so it is mapped like the text itself before
    // being cut to the footprint. With an empty region d stays the whole footprint.
    d = hasArea(r) ? intersect(r, f) : r;
    // A partial redraw that starts below the top gets spare scratch rows above it, as high as the
    // first text line. With d.top 40 and a band of 18, plane row 40 is painted at scratch row 18;
    // rows 0 to 17 take what falls above and are not copied out.
    if (antialiased && d.top > 0) {
      const QTextBlock first = document->begin();
      if (first.isValid() && first.layout() && first.layout()->lineCount() > 0)
        band = int(first.layout()->lineAt(0).height());
    }
  }
  if (!hasArea(d)) return;

  // Plane size: kept while the text still fills enough of it.
  const int pw = plane.width(), ph = plane.height();
  const int fw = f.right - f.left, fh = f.bottom - f.top;
  QSize size = Detail::keptPlaneSize(plane, fw, fh);
  if (pw > 0 && ph > 0 && boxSize.width() > 0 && boxSize.height() > 0) {
    // A fixed box: the plane holds as much of the box as it already does.
    const Rect b = identity ? Rect(0, 0, boxSize.width(), boxSize.height())
                            : mappedBox(placement, Rect(0, 0, boxSize.width(), boxSize.height()));
    // With a fixed box TextBox() is that box, so b equals f. For a footprint 200 wide in a plane
    // 512 wide, max(min(200, 512), 200) is 200, which rounds up to 256.
    size = QSize(DS::TileGrid::roundUp(std::max(std::min(b.right - b.left, pw), fw)),
                 DS::TileGrid::roundUp(std::max(std::min(b.bottom - b.top, ph), fh)));
  }
  const int w = size.width(), h = size.height();
  if (w != pw || h != ph) {
    DS::PixelPlane fresh = Detail::emptyLike(plane, w, h);
    if (pw > 0 && ph > 0) {
      // Old pixels are carried over where they are neither about to be redrawn (d) nor outside the
      // footprint (clearList), cut to the new size. This is what lets a partial redraw survive a
      // resize.
      std::vector<Rect> keep = subtractAll({Rect(0, 0, pw, ph)}, {d});
      keep = subtractAll(keep, clearList);
      Region region;
      for (const Rect& r : keep) region.add(intersect(r, Rect(0, 0, w, h)));
      if (!region.isEmpty()) DS::copy(fresh, plane, region, Point());
    }
    plane.swap(fresh);
  }

  const Tavro::CMM::cProcessing::ptr_t conversion = Detail::scratchConversion(plane, DS::kIdBits);

  const QSize request(d.right - d.left, d.bottom - d.top + band);
  // Qt paints premultiplied pixels while the plane holds straight alpha, hence two images.
  QImage& painted = ScratchImage(request, true);
  QImage& straight = ScratchImage(request, false);
  painted.setDotsPerMeterX(layoutDevice.dotsPerMeterX());
  painted.setDotsPerMeterY(layoutDevice.dotsPerMeterY());
  // The scratch image may be smaller than requested, and then d is drawn in tiles. With d 2500
  // wide and an image 1024 wide, (2500 + 1023) / 1024 gives 3 columns. The band takes its rows
  // from every tile's height.
  const int tileW = std::min(painted.width(), d.right - d.left);
  const int tileH = std::min(painted.height() - band, d.bottom - d.top);
  const int columns = (d.right - d.left + tileW - 1) / tileW;
  const int rows = (d.bottom - d.top + tileH - 1) / tileH;
  const bool transformed = columns > 1 || rows > 1 || !identity;
  const QSizeF docSize = document->size();
  // A single untransformed tile needs no clip for text that overflows a fixed box: the tile lies
  // inside the box, and nothing beyond it is copied to the plane.
  const bool clipToBox = transformed && boxSize.width() > 0 && boxSize.height() > 0 &&
                         (int(docSize.width()) > boxSize.width() || int(docSize.height()) > boxSize.height());

  // Text without a colour of its own is drawn from the palette, so this makes it black in every
  // colour group, whatever the caller's palette holds.
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    context.palette.setBrush(QPalette::ColorGroup(g), QPalette::Text, QBrush(Qt::black));
  std::vector<Rect> drawn;
  {
    QPainter painter(&painted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < columns; ++col) {
        const Rect t = intersect(
            Rect(d.left + col * tileW, d.top + row * tileH, d.left + (col + 1) * tileW, d.top + (row + 1) * tileH), d);
        if (!hasArea(t)) continue;
        painter.resetTransform();
        painter.setClipping(false);
        if (!transformed) {
          if (t.left != 0 || t.top != 0 || band != 0)
            painter.setTransform(QTransform::fromTranslate(-t.left, band - t.top));
        } else {
          double rr[4] = {double(t.left), double(t.top), double(t.right), double(t.bottom)};
          if (!identity) {
            const double tt[4] = {double(t.left), double(t.top), double(t.right), double(t.bottom)};
            const double bb[4] = {0.0, 0.0, double(box.width()), double(box.height())};
            // Brings the tile back into text-box coordinates to learn which part of the text can
            // reach it.
            DAffineTransform::MapRectClipped(placement.inverse, placement.matrix, tt, bb, rr);
          }
          if (rr[2] > rr[0] && rr[3] > rr[1]) {
            rr[0] = std::max(rr[0], 0.0);
            rr[1] = std::max(rr[1], 0.0);
            rr[2] = std::min(rr[2], double(box.width()));
            rr[3] = std::min(rr[3], double(box.height()));
          }
          // Written as a negated test so that NaN from a degenerate placement also counts as
          // empty. Such a tile holds no text, but it may hold old pixels, so it is queued for
          // clearing.
          if (!(rr[2] > rr[0] && rr[3] > rr[1])) {
            clearList.push_back(t);
            continue;
          }
          const double l = std::floor(rr[0]), tp = std::floor(rr[1]);
          context.clip = QRectF(l, tp, std::ceil(rr[2]) - l, std::ceil(rr[3]) - tp);
          // Qt applies the left factor first: the placement takes text to the plane, then the
          // shift takes the plane to the scratch image. Plane point (300, 50) in a tile at left
          // 256, top 0 without a band lands at (44, 50).
          painter.setTransform(toQTransform(placement.matrix) * QTransform::fromTranslate(-t.left, band - t.top));
          // Set after the transform because the clip rectangle is in text coordinates and has to
          // turn and scale with the text.
          if (clipToBox) painter.setClipRect(context.clip, Qt::ReplaceClip);
        }
        const int tw = t.right - t.left, th = t.bottom - t.top;
        // The scratch image still holds the previous tile or an earlier rendering. Just the rows
        // read back below are zeroed, not the band.
        for (int y = 0; y < th; ++y) std::fill_n(reinterpret_cast<uint32_t*>(painted.scanLine(band + y)), tw, 0u);
        document->documentLayout()->draw(&painter, context);
        for (int y = 0; y < th; ++y)
          UnpremultiplyPixels(reinterpret_cast<const uint32_t*>(painted.constScanLine(band + y)),
                              reinterpret_cast<uint32_t*>(straight.scanLine(y)), tw);
        DS::tSetData(plane, t, straight.constBits(), uint32_t(straight.bytesPerLine()),
                     DS::PixelFormat::qimageFormat());
        // Runs after the plain copy so that the converted values are the ones that stay in the
        // plane.
        if (conversion) DS::setDataCMM(plane, t, straight.constBits(), uint32_t(straight.bytesPerLine()), *conversion);
        drawn.push_back(t);
      }
    }
  }
  // Comes last because the loop adds the tiles without text to clearList.
  Detail::clearUndrawn(plane, clearList, drawn, changed);
}

TextLayer::TextLayer() {
  setObjectName(QStringLiteral("TextLayer"));
}

// The copy shares the holder, plane included, until one of the two layers calls DetachData.
TextLayer::TextLayer(const TextLayer& other) : Layer(other), m_data(other.m_data) {}

TextLayer::~TextLayer() = default;

TextLayer* TextLayer::Clone() const {
  return new TextLayer(*this);
}

void TextLayer::Accept(LayerVisitor& visitor) {
  visitor.VisitText(this);
}

const DS::PixelPlane& TextLayer::Plane() const {
  return m_data ? m_data->plane : Layer::Plane();
}

void TextLayer::SetData(const sDataHolder::ptr_t& holder) {
  m_data = holder;
  MarkDataMoved();
}

TextLayer::sDataHolder* TextLayer::DetachData() {
  MarkDataMoved();
  return DetachHolder(m_data);
}

void TextLayer::MoveData(const Point& offset, const QSize&, Context*, uint32_t) {
  SetDataOrigin(Point(dataOrigin().x + offset.x, dataOrigin().y + offset.y));
}

void TextLayer::UpdateBounds(const Rect* changed) {
  UpdateBoundsFromChannel(m_data ? Detail::boundsChannel(m_data->plane) : nullptr, changed);
}

LayerTransform TextLayer::DataTransform(Context*, bool withOrigin) {
  if (!m_data) return LayerTransform();
  return m_data->Placement(withOrigin ? dataOrigin() : Point());
}

// Takes the source's placement, adds the transform and draws this layer's own text with the
// result. The pixels are rendered from the text, not resampled.
void TextLayer::TransformData(const Layer& source, const LayerTransform& transform, const QSize&, Context* context) {
  if (transform.IsNull()) return;
  if (source.Kind() != kText) return;
  auto& src = const_cast<TextLayer&>(static_cast<const TextLayer&>(source));
  if (!src.m_data) return;
  const LayerTransform s = src.DataTransform(context, true);
  DAffineTransform shift;
  shift.m[6] = -double(transform.source.left);
  shift.m[7] = -double(transform.source.top);
  // The source's placement comes first, then the shift that puts the corner of the transform's
  // source box at (0, 0), then the transform.
  const DAffineTransform combined = LayerTransform::Product(LayerTransform::Product(s.matrix, shift), transform.matrix);
  // The new origin is the smallest x and y of the four mapped corners, rounded down: -20.5 becomes
  // -21. NaN loses each std::min comparison, so if no corner is finite the infinities remain and
  // the layer keeps its origin.
  double lx = INFINITY, ly = INFINITY;
  const double w = s.source.right - s.source.left, h = s.source.bottom - s.source.top;
  for (const DPoint c : {DPoint{0, 0}, DPoint{w, 0}, DPoint{w, h}, DPoint{0, h}}) {
    const DPoint p = combined.map(c.x, c.y);
    lx = std::min(lx, p.x);
    ly = std::min(ly, p.y);
  }
  const Point origin = std::isfinite(lx) && std::isfinite(ly) ? Point(int(std::floor(lx)), int(std::floor(ly)))
                                                              : dataOrigin();
  // Taken before DetachData. Should source be this very layer, a shared holder lives on with its
  // other owners and an unshared one is not replaced, so the reference holds either way.
  const sDataHolder& from = *src.m_data;
  sDataHolder* holder = DetachData();
  if (context) {
    const double* dpi = static_cast<const double*>(context->Buffer(QStringLiteral("DPI"), 1, false));
    if (dpi && std::fabs(*dpi - holder->dpiY) > 1e-6) holder->SetDPI(*dpi, *dpi);
  }
  // A pure move or rotation skips the decomposition: the angles add up (30 and 15 give 45) and the
  // other parts are copied, so repeated rotations cause no drift in scale or shear.
  const bool reshapes = std::fabs(transform.scale.x - 1.0) > kNeutral ||
                        std::fabs(transform.scale.y - 1.0) > kNeutral || std::fabs(transform.shear.x) > kNeutral ||
                        std::fabs(transform.shear.y) > kNeutral || std::fabs(transform.perspective.x) > kNeutral ||
                        std::fabs(transform.perspective.y) > kNeutral;
  if (reshapes) {
    DAffineTransform pivot;
    // Moving the box centre to the start of the chain makes the parts describe a placement about
    // the centre rather than the corner.
    pivot.m[6] = s.center.x;
    pivot.m[7] = s.center.y;
    double parts[LayerTransform::kParts] = {0, 0, 0, 1, 1, 0, 0, 0, 0};
    // A matrix that does not decompose keeps the placement the layer has.
    if (LayerTransform::Decompose(parts, LayerTransform::Product(pivot, combined))) {
      holder->angle = float(parts[LayerTransform::kAngle]);
      holder->scaleX = parts[LayerTransform::kScaleX];
      holder->scaleY = parts[LayerTransform::kScaleY];
      holder->shearX = parts[LayerTransform::kShearX];
      holder->shearY = parts[LayerTransform::kShearY];
      holder->perspectiveX = parts[LayerTransform::kPerspX];
      holder->perspectiveY = parts[LayerTransform::kPerspY];
    }
  } else {
    holder->angle = from.angle + transform.angle;
    holder->scaleX = from.scaleX;
    holder->scaleY = from.scaleY;
    holder->shearX = from.shearX;
    holder->shearY = from.shearY;
    holder->perspectiveX = from.perspectiveX;
    holder->perspectiveY = from.perspectiveY;
  }
  SetDataOrigin(origin);
  // An empty region asks Render for the whole text box.
  Region all;
  PaintContext paint;
  holder->Render(all, paint, nullptr);
}

void TextLayer::FitMask(const DocumentData& document, bool onlyIfPending) {
  Layer::FitMask(document, onlyIfPending);
  if (onlyIfPending || !m_data) return;
  const DS::PixelPlane& plane = m_data->plane;
  if (Detail::suitsDocument(plane, document)) return;
  const uint32_t mine = plane.channelMask(DS::kIdBits), theirs = document.Channels() & DS::kIdBits;
  // Other channels are rendered again below rather than copied.
  DS::PixelPlane fresh = Detail::documentPlane(plane, document, mine == theirs);
  sDataHolder* holder = DetachData();
  holder->plane.swap(fresh);
  if (mine != theirs) {
    Region all;
    PaintContext paint;
    holder->Render(all, paint, nullptr);
  }
}

}  // namespace Tavro::Document
