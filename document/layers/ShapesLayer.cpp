/*
 * Draws vector outlines into a layer's pixel plane and keeps outlines, origin and pixels in step
 * when the layer moves or is transformed. The data sits in a counted holder that copies of the
 * layer share, and DetachData makes it private before a change. Edits first bring the outlines to
 * the plane's corner through NormalizeShapes or FitToOutset, and drawShapes relies on that
 * position. Plain fills are painted in colour through a scratch image; for gradients PaintMasks
 * writes coverage, which FillThroughMasks then colours. Gradient, pen plane and combined path live
 * in the draw context's caches, so they outlast a single draw.
 */
#include "document/layers/ShapesLayer.h"

#include "document/layers/LayerRects.h"
#include "document/DocumentData.h"
#include "document/ShapesLayerUI.h"
#include "document/layers/CombineIntoPlane.h"
#include "document/layers/FillGradient.h"
#include "document/layers/LayerVisitor.h"
#include "document/layers/RenderedPlane.h"
#include "document/layers/ScratchImage.h"
#include "document/layers/sGradientGeometry.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/CopyNotZero.h"
#include "processing/ops/Multiply.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"
#include "storage/CMMInterface.h"
#include "storage/InterleavedExchange.h"
#include "storage/NonZeroBounds.h"
#include "storage/PlaneCopy.h"
#include "core/JobsPool.h"
#include "storage/TileGrid.h"
#include "core/VectorLanes.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <vector>

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;

using Detail::hasArea;
using Detail::intersect;
using Detail::roundHalfAway;
using Detail::subtract;

namespace {

using DS::Detail::kTileSize;
constexpr int kNormalMode = 2;
// Byte of the alpha in a 32-bit ARGB pixel in memory.
constexpr int kArgbAlphaByte = 3;
constexpr int kArgbPixelSize = 4;

// Whether a gradient rendered with the settings held gives the pixels the
// settings wanted ask for: the fill reads neither the opacity (it reaches
// the pixels through the coverage) nor the reserved value.
bool sameGradientPixels(const sGradientSettings& held, const sGradientSettings& wanted) {
  // Works on a copy so that the two ignored fields can be levelled before the comparison. Settings
  // that differ only in opacity, say 40 against 80, compare equal and the rendered gradient is
  // kept.
  sGradientSettings h = held;
  h.opacity = wanted.opacity;
  h.gradientReserved = wanted.gradientReserved;
  return h.sameAs(wanted);
}

// Both matrices keep the translation in elements 6 and 7, so the nine values pass over in the same
// order.
QTransform toQTransform(const DAffineTransform& m) {
  return QTransform(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
}

// The opacity comes as a percentage, so 40 becomes an alpha of 0.4. It replaces the alpha the
// colour had.
QColor withOpacity(QColor c, int percent) {
  c.setAlphaF(percent / 100.0);
  return c;
}

// The scratch image's pixels into the plane's format: the straight BGRA
// bytes first (which also carries alpha), then the colours again through the
// colour conversion when the plane is not in the scratch image's space.
void storeTile(DS::PixelPlane& plane, const Rect& target, const QImage& image, Tavro::CMM::cProcessing* conversion) {
  DS::tSetData(plane, target, image.constBits(), uint32_t(image.bytesPerLine()), DS::PixelFormat::qimageFormat());
  if (conversion) DS::setDataCMM(plane, target, image.constBits(), uint32_t(image.bytesPerLine()), *conversion);
}

// The copy of the gradient into the layer's colour channels shares the
// gradient's tiles wherever the coverage is whole. Before the gradient is
// rendered again in place, the layer lets go of those shared tiles that the
// coming copy replaces whole (coverage non-zero over the whole tile), so the
// render writes into its tiles instead of copying each one on write. The
// layer's tiles hold zeros in between, which nothing reads.
void ReleaseSharedTiles(DS::PixelPlane& plane, const DS::PixelPlane& gradient, const DS::DataChannel& coverage,
                        const Rect& content, const Point& offset) {
  // Only integer coverage is tested byte-wise for zero; shared tiles need
  // the two tile grids to line up.
  if (coverage.type() != DS::kTypeU8 && coverage.type() != DS::kTypeU16) return;
  // With an offset of 128 the gradient's tile 0 lies exactly on plane tile 2; with 100 no plane
  // tile matches a single gradient tile, so none can be shared.
  if (offset.x % kTileSize != 0 || offset.y % kTileSize != 0) return;
  const uint8_t zeros[8] = {};
  const uint32_t across = coverage.tilesAcross();
  // The division rounds down, so a tile cut by the content's right or bottom edge is left alone.
  // With 64-pixel tiles and a right edge of 200, columns stop before 3, because column 3 reaches
  // to 256.
  const int tilesRight = std::min(content.right, coverage.width()) / kTileSize;
  const int tilesBottom = std::min(content.bottom, coverage.height()) / kTileSize;
  for (int row = DS::TileGrid::tilesFor(content.top); row < tilesBottom; ++row) {
    for (int col = DS::TileGrid::tilesFor(content.left); col < tilesRight; ++col) {
      const uint32_t i = uint32_t(row) * across + uint32_t(col);
      // In a uniform tile one value stands for all its samples, so a single comparison shows
      // whether the coverage is non-zero throughout.
      if (!coverage.isTileUniform(i)) continue;
      uint8_t value[8] = {};
      coverage.tileValue(i, value);
      if (std::memcmp(value, zeros, coverage.elementSize()) == 0) continue;
      // From plane tile to gradient tile: with an offset of 128 pixels, plane column 3 is gradient
      // column 1. Tiles that fall outside the gradient have nothing to share.
      const int gx = col - offset.x / kTileSize, gy = row - offset.y / kTileSize;
      if (gx < 0 || gy < 0 || gx * kTileSize >= gradient.width() || gy * kTileSize >= gradient.height()) continue;
      for (int id = DS::kGreyId; id <= DS::kIndexId; ++id) {
        if (!plane.hasChannel(id) || !gradient.hasChannel(id)) continue;
        const DS::DataChannel* from = gradient.channel(id);
        const uint32_t j = uint32_t(gy) * from->tilesAcross() + uint32_t(gx);
        DS::DataChannel* to = plane.writableChannel(id);
        // Tile i is an index in the coverage's grid, which also fits the plane's channels because
        // the coverage is a channel of that same plane. Comparing identities limits the reset to
        // tiles that really are the gradient's own; other tiles keep their samples.
        if (to->type() == from->type() && to->tileIdentity(i) == from->tileIdentity(j)) to->fillTile(i, zeros);
      }
    }
  }
}

// What the coverage masks of a gradient-filled shape are painted from.
struct MaskPainting {
  // Held by reference, so the path has to outlive the painting.
  const QPainterPath& path;
  // When set, the outline is drawn at its own coordinates and forward is not applied.
  bool neutral;
  QTransform forward;
  QBrush brush;
  QPen pen;
  // How far a stroke can reach beyond the outline; cells are grown by it before they are tested
  // against pathBox.
  int margin;
  // Box of the outline after the placement, in plane coordinates like the cells.
  QRectF pathBox;
  DS::DataChannel* fillMask;
  // Null when there is no stroke to paint.
  DS::DataChannel* penMask;
};

// Paints the fill coverage (and the stroke's, with a pen mask) of the frame
// f into the masks. Only alpha is read back, so the cells are painted
// premultiplied, the toolkit's native format. Cells the outline does not
// reach go to clearList, the painted ones to drawn.
//
// The cells are whole 64 × 64 tiles of the plane, painted in parallel (no
// two cells share a tile of a mask), except under a thin pen: the toolkit
// strokes a pen of one pixel from where each line enters the image, so its
// pixels depend on where the cells are cut. Those are cut as the scratch
// image cuts the colour fills (tileW × tileH from the frame's corner) and
// painted in order.
void PaintMasks(const MaskPainting& m, const Rect& f, const Rect& planeRect, int tileW, int tileH,
                std::vector<Rect>& clearList, std::vector<Rect>& drawn) {
  const bool thinPen = m.penMask && m.pen.widthF() <= 1.0;
  // The scratch width is rounded down to whole tiles but never below one: 300 gives cells of 256,
  // and 40 gives 64.
  const int cellW = thinPen ? tileW : std::max(kTileSize, tileW / kTileSize * kTileSize);
  const int cellH = thinPen ? tileH : 2 * kTileSize;
  struct Cell {
    Rect t, target;
  };
  std::vector<Cell> cells;
  // Starting on the tile grid rather than at the frame's corner keeps each tile inside one cell,
  // which the parallel writes depend on. The part of a cell before the frame is cut off by the
  // intersection below.
  const int y0 = thinPen ? f.top : DS::TileGrid::roundDown(f.top);
  const int x0 = thinPen ? f.left : DS::TileGrid::roundDown(f.left);
  for (int y = y0; y < f.bottom; y += cellH) {
    for (int x = x0; x < f.right; x += cellW) {
      const Rect t = intersect(Rect(x, y, x + cellW, y + cellH), f);
      if (!hasArea(t)) continue;
      // Only what lies on the plane can be stored.
      const Rect target = intersect(t, planeRect);
      // A stroke can enter a cell that the bare outline misses, so the cell is grown by the pen
      // margin on all sides before the test.
      const QRectF reach(t.left - m.margin, t.top - m.margin, t.right - t.left + 2 * m.margin,
                         t.bottom - t.top + 2 * m.margin);
      if (!hasArea(target) || m.path.isEmpty() || !m.pathBox.intersects(reach)) {
        // The cell is not painted, but older pixels may still lie there, so it is handed on to be
        // cleared.
        clearList.push_back(t);
        continue;
      }
      cells.push_back({t, target});
      drawn.push_back(target);
    }
  }
  if (cells.empty()) return;
  // The workers draw cell numbers from this shared counter, so each cell is painted once and a
  // worker with quick cells simply takes more of them.
  std::atomic<uint32_t> next{0};
  const uint32_t count = uint32_t(cells.size());
  // One worker takes the cells in their order for a thin pen. Otherwise there are no more workers
  // than cells.
  const uint32_t workers = thinPen ? 1
                                   : std::min<uint32_t>(count, uint32_t(std::max<int32_t>(1, Tavro::MT::workerCount)));
  Tavro::MT::parallelFor(0, workers, [&](uint32_t, uint32_t) {
    // A private copy of the outline: painting fills in caches of the path.
    QPainterPath path = m.path;
    // Copying a QPainterPath only shares its data. Writing the first point back with its own value
    // detaches the copy, so that no two threads fill in the same caches.
    if (path.elementCount() > 0) path.setElementPositionAt(0, path.elementAt(0).x, path.elementAt(0).y);
    QImage& image = ScratchImage(QSize(cellW, cellH), true);
    for (uint32_t i = next++; i < count; i = next++) {
      const Cell& cell = cells[i];
      const QTransform toTile = QTransform::fromTranslate(-cell.t.left, -cell.t.top);
      const QRect area(0, 0, cell.target.right - cell.target.left, cell.target.bottom - cell.target.top);
      auto paint = [&](const QPen& pen, const QBrush& brush) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Source mode overwrites, so the transparent fill wipes what the previous cell or the
        // previous pass left in the image. SourceOver would leave it unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(pen);
        painter.setBrush(brush);
        // Qt applies the left factor first: the outline is placed on the plane, then moved so that
        // the cell's corner is the image's origin.
        painter.setTransform(m.neutral ? toTile : m.forward * toTile);
        painter.drawPath(path);
      };
      // Fill and stroke are painted one after the other into the same image, so the fill's
      // coverage has to be stored before the stroke pass wipes it.
      paint(QPen(Qt::NoPen), m.brush);
      ShapesLayer::WriteMask(*m.fillMask, image, cell.target, kArgbAlphaByte, kArgbPixelSize);
      if (m.penMask) {
        paint(m.pen, QBrush(Qt::NoBrush));
        ShapesLayer::WriteMask(*m.penMask, image, cell.target, kArgbAlphaByte, kArgbPixelSize);
      }
    }
  });
}

// Moves the outlines by whole pixels, copying them first when another
// holder shares them.
void shiftShapes(ShapesLayer::sDataHolder& holder, int dx, int dy) {
  // A zero shift stops here, which leaves the outlines shared and their versions unchanged, so the
  // cached paths stay valid.
  if (dx == 0 && dy == 0) return;
  // The copy is a new list that still shares its outlines. Their counts are thereby above one, so
  // Transform clones each of them before moving it.
  if (holder.shapes->refCount() > 1) holder.shapes = Shapes::ptr_t(new Shapes(*holder.shapes));
  DAffineTransform shift;
  shift.m[6] = double(dx);
  shift.m[7] = double(dy);
  holder.shapes->Transform(shift);
}

// Moves the outlines so that their box, padded by the pen margin, starts at
// (0, 0): their box before the move, or one without area (the data origin
// cleared) when they cover nothing.
Rect padToCorner(ShapesLayer::sDataHolder& holder, ShapesLayer& layer, ShapeDrawContext* context, int& margin) {
  // For a box starting at (30, 40) and a margin of 3 the shift is (-27, -37): the outline then
  // starts at (3, 3) and its padded box at (0, 0). The caller needs the old box to work out the
  // new origin.
  const Rect b = holder.shapes->Bounds(context);
  // Here margin is left as the caller set it, and the callers stop on the box without area.
  if (!hasArea(b)) {
    layer.SetDataOrigin(Point());
    return b;
  }
  margin = ShapesLayer::PenMargin(holder);
  shiftShapes(holder, margin - b.left, margin - b.top);
  return b;
}

}  // namespace

// The fixed name means that the lists of all holders use the same combined-path entry of a
// context. The outline versions decide whether that entry fits the list at hand.
ShapesLayer::sDataHolder::sDataHolder() : shapes(new Shapes("ShapesLayer")) {}

// The outline list is shared, not copied, so a holder made private by DetachData may still share
// its outlines with another one. Code that moves points has to check the list's own count as well.
ShapesLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : base_data_holder_t(other), shapes(other.shapes), style(other.style), plane(other.plane) {}

ShapesLayer::sDataHolder::~sDataHolder() = default;

ShapesLayer::ShapesLayer() {
  setObjectName(QStringLiteral("ShapesLayer"));
}

// The new layer shares the data holder until one of the two calls DetachData, which keeps cloning
// a layer cheap.
ShapesLayer::ShapesLayer(const ShapesLayer& other) : Layer(other), m_data(other.m_data) {}

ShapesLayer::~ShapesLayer() = default;

ShapesLayer* ShapesLayer::Clone() const {
  return new ShapesLayer(*this);
}

void ShapesLayer::Accept(LayerVisitor& visitor) {
  visitor.VisitShapes(this);
}

const DS::PixelPlane& ShapesLayer::Plane() const {
  if (m_data) return m_data->plane;
  return Layer::Plane();
}

void ShapesLayer::UpdateBounds(const Rect* changed) {
  UpdateBoundsFromChannel(m_data ? Detail::boundsChannel(m_data->plane) : nullptr, changed);
}

// Takes the holder as it is, shared or null, and leaves origin and pixels alone.
void ShapesLayer::SetData(const sDataHolder::ptr_t& holder) {
  m_data = holder;
  MarkDataMoved();
}

// Hands out the layer's own pointer, so the change is announced before the caller makes it. The
// holder may be null or shared; this method does not detach it.
ShapesLayer::sDataHolder::ptr_t& ShapesLayer::DataForEdit() {
  MarkDataMoved();
  return m_data;
}

// Gives a holder that belongs to this layer alone and is never null: a new one when there was no
// data, a clone when another layer shares it. It does not announce a change, so callers pair it
// with MarkDataMoved.
ShapesLayer::sDataHolder* ShapesLayer::DetachData() {
  if (!m_data)
    m_data = sDataHolder::ptr_t(new sDataHolder);
  else if (m_data->refCount() > 1)
    m_data = sDataHolder::ptr_t(m_data->clone());
  return m_data.get();
}

Rect ShapesLayer::PaddedBounds(sDataHolder& holder, ShapeDrawContext* context) {
  const Rect b = holder.shapes ? holder.shapes->Bounds(context) : Rect();
  // A box without area is returned ungrown. Padding it would give it an area, and callers take an
  // area to mean that there is something to draw.
  if (!hasArea(b)) return b;
  const int m = PenMargin(holder);
  return Rect(b.left - m, b.top - m, b.right + m, b.bottom + m);
}

Rect ShapesLayer::ShapeBounds(ShapeDrawContext* context, bool withOrigin) const {
  if (!m_data) return Rect();
  Rect r = PaddedBounds(*m_data, context);
  // The bounds are in the outlines' own coordinates; adding the data origin turns them into
  // document coordinates. An empty box is not moved.
  if (withOrigin && hasArea(r)) {
    r.left += dataOrigin().x;
    r.right += dataOrigin().x;
    r.top += dataOrigin().y;
    r.bottom += dataOrigin().y;
  }
  return r;
}

LayerTransform ShapesLayer::Placement(sDataHolder& holder, ShapeDrawContext* context, const Point& origin) {
  return holder.shapes->Placement(context, origin, PenMargin(holder));
}

BaseAutomationUI* ShapesLayer::CreatePropertyUI() {
  return new ShapesLayerUI(this);
}

LayerTransform ShapesLayer::DataTransform(Context* context, bool withOrigin) {
  if (!m_data) return LayerTransform();
  return Placement(*m_data, context, withOrigin ? dataOrigin() : Point());
}

// Brings the outlines to the plane's corner and sets the data origin so that the padded box lands
// where the placement maps it. The box from before the shift is the one mapped: with edges (10,
// 20, 50, 60) and a margin of 2 it is (8, 18, 52, 62), and a placement that adds 100 to x gives
// the origin (108, 18).
void ShapesLayer::NormalizeShapes(sDataHolder& holder, ShapesLayer& layer, const LayerTransform& placement,
                                  ShapeDrawContext* context) {
  int m = 0;
  const Rect b = padToCorner(holder, layer, context, m);
  // The data origin has already been cleared by padToCorner.
  if (!hasArea(b)) return;
  const double rect[4] = {double(b.left - m), double(b.top - m), double(b.right + m), double(b.bottom + m)};
  double out[4];
  placement.MapRect(rect, out);
  const Point origin(roundHalfAway(out[0]), roundHalfAway(out[1]));
  if (!(origin == layer.dataOrigin())) layer.SetDataOrigin(origin);
}

void ShapesLayer::FitToOutset(sDataHolder& holder, ShapesLayer& layer, const Rect& previousBounds,
                              ShapeDrawContext* context) {
  int m = 0;
  const Rect b = padToCorner(holder, layer, context, m);
  if (!hasArea(b)) return;
  // When the margin grows from 1 to 4 and the outline starts at 1, dx is 3. A previous left edge
  // of 100 becomes 97, and the outline stays at 97 + 4 = 101, the same as 100 + 1 before.
  const int dx = m - b.left, dy = m - b.top;
  // The outline keeps its document position: the padded box now starts the
  // outline's offset less the new margin away from where it started.
  const Point origin(previousBounds.left - dx, previousBounds.top - dy);
  if (!(origin == layer.dataOrigin())) layer.SetDataOrigin(origin);
  layer.MarkDataMoved();
}

// One fixed key, so within a context PrepareFillMasks and FillThroughMasks get the same entry: the
// pen plane set up by the first is what the second lays over the fill.
Tavro::Ptr<Private::sShapesLayerFillCache> ShapesLayer::FillCache(ShapeDrawContext* context) {
  return context->Cache<Private::sShapesLayerFillCache>(QStringLiteral("ShapesLayerFillCache"), true);
}

// Chooses where the coverage is painted. The fill's goes into the plane's own alpha channel, the
// stroke's into the alpha of a cached pen plane whose colour channels hold the pen colour. Both
// pointers stay null for a fill that is not a gradient, and drawShapes then paints colours
// directly.
void ShapesLayer::PrepareFillMasks(const sShapesStyle& style, ShapeDrawContext* context, DS::PixelPlane& plane,
                                   DS::DataChannel*& fillMask, DS::DataChannel*& penMask) {
  fillMask = nullptr;
  penMask = nullptr;
  if (style.fillMode != sShapesStyle::kFillGradient) return;
  if (!plane.hasChannel(DS::kAlphaId)) return;
  fillMask = plane.writableChannel(DS::kAlphaId);
  if (!style.penMode) return;
  Tavro::Ptr<Private::sShapesLayerFillCache> cache = FillCache(context);
  DS::PixelPlane& pen = cache->penPlane;
  const uint32_t colours = plane.channelMask(DS::kColourBits);
  // The pen plane is later combined pixel for pixel with the layer's plane, so size, channels and
  // profile have to agree. A new plane holds no pen colour yet, hence the cleared flag.
  if (pen.width() != plane.width() || pen.height() != plane.height() ||
      pen.channelMask() != (colours | DS::kAlphaBit) || pen.profile() != plane.profile()) {
    pen = DS::PixelPlane(colours | DS::kAlphaBit, DS::kTypeU8, plane.width(), plane.height(), plane.profile());
    cache->penColorValid = false;
  }
  // Taken after the plane may have been replaced, since the pointer leads into the current one.
  penMask = pen.writableChannel(DS::kAlphaId);
  // Filling whole channels is needed only for a new plane or another colour. Redrawing with the
  // same pen changes nothing but the coverage.
  if (!cache->penColorValid || !DS::ColorExchange::isEqual(cache->penColor, style.penColor, false)) {
    // The colour is converted once into a single pixel of the plane's format, and each channel is
    // then filled from its own offset within that pixel.
    const DS::PixelFormat format = pen.pixelFormat(colours);
    std::vector<uint8_t> pixel(size_t(std::max(1, format.pixelSize)), 0);
    style.penColor.convert(format, plane.profile(), pixel.data());
    for (int i = 0; i < format.count; ++i) {
      const int id = format.channels[i].id;
      pen.writableChannel(id)->fill(Rect(0, 0, pen.width(), pen.height()), &pixel[format.offsets[i]]);
    }
    cache->penColor = style.penColor;
    cache->penColorValid = true;
  }
}

namespace {

// The top byte of each 32-bit pixel (the alpha of the toolkit's ARGB32),
// 4 N pixels a step.
const DS::Simd::LaneKernelOf<512> kAlphaBytes("shapes layer: alpha bytes");

// Returns how many pixels it has done, a multiple of 4 N; the caller finishes the row. With N = 16
// and 70 pixels it does 64 and leaves 6.
template <class L>
TAVRO_LANES inline int alphaBytes(L, const uchar* row, int w, uint8_t* out) {
  using I = typename L::I;
  constexpr int N = L::kCount;
  int x = 0;
  for (; x + 4 * N <= w; x += 4 * N) {
    const auto* p = reinterpret_cast<const int32_t*>(row + size_t(x) * kArgbPixelSize);
    const I a = DS::Simd::shr<24>(I::load(p)), b = DS::Simd::shr<24>(I::load(p + N));
    const I c = DS::Simd::shr<24>(I::load(p + 2 * N)), d = DS::Simd::shr<24>(I::load(p + 3 * N));
    narrowU8(narrowU16(a, b), narrowU16(c, d)).store(out + x);
  }
  return x;
}

}  // namespace

// Copies one byte of each pixel, counted from the image's top left corner, into the given area of
// the mask. The bytes are gathered without row padding first, so the row stride passed on is the
// width itself.
void ShapesLayer::WriteMask(DS::DataChannel& mask, const QImage& image, const Rect& area, int byte, int pixelSize) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> bytes(size_t(w) * size_t(h));
  // The vector code reads the top byte of 32-bit pixels, so any other byte or pixel size goes
  // through the plain loop.
  const bool alpha = byte == kArgbAlphaByte && pixelSize == kArgbPixelSize;
  for (int y = 0; y < h; ++y) {
    const uchar* row = image.constScanLine(y);
    uint8_t* out = &bytes[size_t(y) * size_t(w)];
    int x = 0;
    // Without a usable lane width the fallback returns 0, and the loop below handles the whole
    // row.
    if (alpha)
      x = DS::Simd::runLanes(
          kAlphaBytes, [&](auto l) TAVRO_LANES { return alphaBytes(l, row, w, out); }, [] { return 0; });
    for (; x < w; ++x) out[x] = row[x * pixelSize + byte];
  }
  DS::setData(mask, area, bytes.data(), w);
}

// Turns painted coverage into colour in a fixed order. The gradient is rendered or reused, its
// colours are copied where the fill coverage is non-zero, the coverage is multiplied by the
// gradient's alpha, and the stroke is laid on top. The copy has to come before the multiplication,
// because it needs the coverage as painted.
void ShapesLayer::FillThroughMasks(const QSize& canvas, const Point& origin, const sShapesStyle& style,
                                   ShapeDrawContext* context, DS::DataChannel* penMask, DS::PixelPlane& plane,
                                   DS::DataChannel* fillMask) {
  Tavro::Ptr<Private::sShapesLayerFillCache> cache = FillCache(context);
  if (fillMask) {
    const bool aligned = style.alignWithLayer != 0;
    // Aligned and fixed gradients have a slot each, since their sizes come from different things:
    // the covered area or the canvas.
    Private::sShapesLayerFillCache::Slot& slot =
        cache->frames[aligned ? Private::sShapesLayerFillCache::kAligned : Private::sShapesLayerFillCache::kFixed];
    const Rect content = DS::nonZeroBounds(*fillMask, Rect(0, 0, fillMask->width(), fillMask->height()));
    // An aligned gradient spans just the covered pixels, so it stretches with the shape. A fixed
    // one spans the canvas, and the shape shows a window of it.
    const QSize extent = aligned ? QSize(content.right - content.left, content.bottom - content.top) : canvas;
    if (hasArea(content) && extent.width() > 0 && extent.height() > 0) {
      const uint32_t colours = plane.channelMask(DS::kColourBits);
      const int type = plane.channelType(0);
      const bool samePlane = slot.rendered && slot.plane.width() == extent.width() &&
                             slot.plane.height() == extent.height() && slot.plane.channelType(0) == type &&
                             slot.plane.channelMask() == (colours | DS::kAlphaBit) &&
                             slot.plane.profile() == plane.profile();
      const bool reuse = samePlane && slot.gradient == style.gradient && sameGradientPixels(slot.settings, style);
      // Where the gradient's pixel (0, 0) lies on the plane. For a fixed gradient and an origin of
      // (30, 10) that is (-30, -10), so plane pixel (0, 0) takes gradient pixel (30, 10).
      const Point offset = aligned ? Point(content.left, content.top) : Point(-origin.x, -origin.y);
      if (!reuse) {
        // Has to run before the gradient is rendered, while the layer still holds the old shared
        // tiles. A newly created plane shares none, so it is skipped there.
        if (samePlane) ReleaseSharedTiles(plane, slot.plane, *fillMask, content, offset);
        slot.gradient = style.gradient;
        slot.settings = static_cast<const sGradientSettings&>(style);
        // The gradient plane carries alpha too, so the stops' opacities
        // shape the fill's transparency. A plane of the same layout is
        // rendered over in place: every sample is written again, into the
        // tiles it already has.
        if (!samePlane)
          slot.plane = DS::PixelPlane(colours | DS::kAlphaBit, type, extent.width(), extent.height(), plane.profile());
        // Cleared until the render is complete, so a slot whose rendering was broken off is not
        // reused later.
        slot.rendered = false;
        Private::sGradientGeometry geometry;
        const Rect frame(0, 0, extent.width(), extent.height());
        MakeGradientGeometry(geometry, slot.settings, frame);
        Region region;
        region = frame;
        FillGradient(slot.plane, slot.gradient, geometry, region, nullptr, 0, nullptr);
        slot.rendered = true;
      }
      for (int id = DS::kGreyId; id <= DS::kIndexId; ++id) {
        if (!plane.hasChannel(id) || !slot.plane.hasChannel(id)) continue;
        DS::DataChannel* dst = plane.writableChannel(id);
        const DS::DataChannel* src = slot.plane.channel(id);
        // No operation for this combination of sample types means the channel keeps what it has.
        DS::BaseDataProcessing::ptr_t op = DS::createCopyNotZero(dst->type(), src->type(), fillMask->type());
        if (!op) continue;
        DS::ChannelTarget target;
        target.channel = dst;
        target.region = content;
        // The gradient is read at its offset, while the mask is a channel of the plane itself and
        // needs none.
        DS::ChannelSource in1{src, offset.x, offset.y};
        DS::ChannelSource in2{fillMask, 0, 0};
        DS::applyToChannels2(op.get(), target, in1, in2);
      }
      // Coverage × the gradient's own opacity.
      const DS::DataChannel* gradientAlpha = slot.plane.channel(DS::kAlphaId);
      DS::BaseDataProcessing::ptr_t mul = DS::createMul(fillMask->type(), fillMask->type(), gradientAlpha->type());
      if (mul) {
        // The product is written into the channel it is read from, so the coverage is read from a
        // separate copy.
        DS::DataChannel coverage(*fillMask);
        DS::ChannelTarget target;
        target.channel = fillMask;
        target.region = content;
        target.fillOutside = true;
        DS::ChannelSource in1{&coverage, 0, 0};
        DS::ChannelSource in2{gradientAlpha, offset.x, offset.y};
        DS::applyToChannels2(mul.get(), target, in1, in2);
      }
    }
  }
  // Comes last so that the stroke lies over the fill. It runs outside the fill's branch, so a
  // stroke is still drawn when the fill coverage is empty.
  if (penMask) {
    Region region;
    region = Rect(0, 0, cache->penPlane.width(), cache->penPlane.height());
    CombineIntoPlane(plane, region, plane.channelMask(), cache->penPlane, penMask, Point(), Point(), kNormalMode, true,
                     cache->working, 0, 1.0f);
  }
}

// Renders the holder's outlines into its plane: settles brush and pen, works out the frame, sizes
// the plane, paints, and clears what is no longer covered. The outlines are expected with their
// padded box at (0, 0), as padToCorner leaves them. The canvas and origin are used only for the
// gradient fill.
void ShapesLayer::drawShapes(sDataHolder& holder, const QSize& canvas, const Point& origin, ShapeDrawContext* context,
                             Region* changed) {
  const sShapesStyle& style = holder.style;
  DS::PixelPlane& plane0 = holder.plane;
  const Rect b = PaddedBounds(holder, context);
  const bool noFill = style.fillMode == sShapesStyle::kFillNone || style.opacity == 0;
  // With nothing to cover or nothing to paint with, the old pixels still have to go.
  if (!hasArea(b) || (noFill && style.penMode == 0)) {
    Detail::clearWhole(plane0, changed);
    return;
  }

  QBrush brush(Qt::NoBrush);
  if (style.fillMode != sShapesStyle::kFillNone) {
    // For a gradient only the alpha of the painted pixels is read, so any opaque colour would do.
    // The fill opacity goes into that alpha and so becomes part of the coverage.
    const QColor c = style.fillMode == sShapesStyle::kFillGradient ? QColor(Qt::white) : style.fillColor.toQColor();
    brush = QBrush(withOpacity(c, style.opacity));
  }
  // At most one of the two pens is set: the mask pen for gradient fills, the colour pen otherwise.
  QPen colourPen(Qt::NoPen), maskPen(Qt::NoPen);
  if (style.penMode) {
    QPen pen;
    pen.setStyle(Qt::PenStyle(style.penStyle));
    pen.setCapStyle(Qt::PenCapStyle(style.capStyle));
    pen.setJoinStyle(Qt::PenJoinStyle(style.joinStyle));
    // A width of 0, 1 or less becomes 1; larger widths are used as they are.
    pen.setWidth(std::max(style.penWidth < 2 ? 1 : style.penWidth, 1));
    pen.setMiterLimit(sShapesStyle::kMiterLimit);
    if (style.penStyle == Qt::CustomDashLine) {
      QVector<qreal> dashes;
      for (float d : style.dashPattern) dashes.append(double(d));
      pen.setDashPattern(dashes);
    }
    pen.setColor(style.fillMode == sShapesStyle::kFillGradient ? QColor(Qt::white) : style.penColor.toQColor());
    if (style.fillMode == sShapesStyle::kFillGradient)
      maskPen = pen;
    else
      colourPen = pen;
  }

  // Placed at (0, 0) instead of the data origin, because the frame is needed in plane coordinates.
  const LayerTransform placement = Placement(holder, context, Point());
  const bool neutral = placement.IsNeutral();
  Rect f(0, 0, b.right - b.left, b.bottom - b.top);
  if (!neutral) {
    const double r[4] = {0.0, 0.0, double(f.right), double(f.bottom)};
    double out[4];
    placement.MapRect(r, out);
    f = Rect(roundHalfAway(out[0]), roundHalfAway(out[1]), roundHalfAway(out[2]), roundHalfAway(out[3]));
  }

  // Plane size: kept while the content still fills enough of it.
  std::vector<Rect> clearList;
  // Parts of the old plane outside the new frame are noted for clearing now, while the plane still
  // has its old size.
  subtract(Rect(0, 0, plane0.width(), plane0.height()), f, clearList);
  int w = f.right, h = f.bottom;
  const double planeArea = double(plane0.width()) * double(plane0.height());
  const double contentArea = double(f.right - f.left) * double(f.bottom - f.top);
  // A plane that is somewhat too large is kept, so small edits do not allocate a new one each
  // time. It is replaced when the frame no longer fits or fills too little of it.
  if (f.right <= plane0.width() && f.bottom <= plane0.height() && planeArea / contentArea < Detail::kKeepPlaneRatio) {
    w = plane0.width();
    h = plane0.height();
  }
  // Whole tiles only: with 64-pixel tiles a size of 300 × 130 becomes 320 × 192.
  w = DS::TileGrid::roundUp(w);
  h = DS::TileGrid::roundUp(h);
  if (w != plane0.width() || h != plane0.height()) {
    DS::PixelPlane fresh = Detail::emptyLike(plane0, w, h);
    plane0.swap(fresh);
  }
  DS::PixelPlane& plane = plane0;
  const Rect planeRect(0, 0, plane.width(), plane.height());

  DS::DataChannel* fillMask = nullptr;
  DS::DataChannel* penMask = nullptr;
  // Called after the plane has its final size, because the fill mask points into it and the pen
  // plane is matched to it.
  PrepareFillMasks(style, context, plane, fillMask, penMask);
  const bool masks = fillMask || penMask;
  Tavro::CMM::cProcessing::ptr_t conversion;
  // Masks carry no colour, so a conversion is prepared only when colours are painted directly.
  if (!masks) conversion = Detail::scratchConversion(plane, DS::kColourBits);

  const QPainterPath& path = holder.shapes->Path(context);
  QImage& scratch = ScratchImage(QSize(f.right - f.left, f.bottom - f.top), false);
  // The scratch image can be smaller than the frame, which is then painted in tiles of the image's
  // size.
  const int tileW = std::min(scratch.width(), f.right - f.left);
  const int tileH = std::min(scratch.height(), f.bottom - f.top);
  const int margin = PenMargin(holder);
  const QTransform forward = toQTransform(placement.matrix);

  // The control points enclose the curves, so this box can be larger than the outline but never
  // smaller. A tile that misses it can be skipped without losing anything.
  const QRectF pathBox = neutral ? path.controlPointRect() : forward.map(path).controlPointRect();
  std::vector<Rect> drawn;
  if (masks) {
    PaintMasks(MaskPainting{path, neutral, forward, brush, maskPen, margin, pathBox, fillMask, penMask}, f, planeRect,
               tileW, tileH, clearList, drawn);
  } else {
    QPainter painter(&scratch);
    painter.setPen(colourPen);
    painter.setBrush(brush);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounds up so that a partial last tile counts: 1000 pixels in tiles of 512 give 2 columns.
    const int columns = (f.right - f.left + tileW - 1) / tileW;
    const int rows = (f.bottom - f.top + tileH - 1) / tileH;
    for (int ty = 0; ty < rows; ++ty) {
      for (int tx = 0; tx < columns; ++tx) {
        const Rect t = intersect(
            Rect(f.left + tx * tileW, f.top + ty * tileH, f.left + (tx + 1) * tileW, f.top + (ty + 1) * tileH), f);
        // Only what lies on the plane can be stored.
        const Rect target = intersect(t, planeRect);
        const QRectF reach(t.left - margin, t.top - margin, t.right - t.left + 2 * margin,
                           t.bottom - t.top + 2 * margin);
        if (!hasArea(target) || path.isEmpty() || !pathBox.intersects(reach)) {
          // The whole tile is listed, not just its part on the plane.
          if (hasArea(t)) clearList.push_back(t);
          continue;
        }
        const QTransform toTile = QTransform::fromTranslate(-t.left, -t.top);
        const QRect area(0, 0, target.right - target.left, target.bottom - target.top);
        auto paint = [&]() {
          // The wipe is given in scratch coordinates, so the transform of the previous tile has to
          // be removed first.
          painter.resetTransform();
          painter.setClipping(false);
          painter.setCompositionMode(QPainter::CompositionMode_Source);
          painter.fillRect(area, Qt::transparent);
          painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
          painter.setTransform(neutral ? toTile : forward * toTile);
          painter.drawPath(path);
        };
        paint();
        // The painter is closed before the image's bytes are read. Beginning again resets its
        // state, which is why pen, brush and antialiasing are set once more; the composition mode
        // is set by paint.
        painter.end();
        storeTile(plane, target, scratch, conversion.get());
        painter.begin(&scratch);
        painter.setPen(colourPen);
        painter.setBrush(brush);
        painter.setRenderHint(QPainter::Antialiasing);
        drawn.push_back(target);
      }
    }
  }
  // Needs the complete coverage, so it runs after all cells are painted.
  if (masks) FillThroughMasks(canvas, origin, style, context, penMask, plane, fillMask);

  // Uses both lists: the areas noted as uncovered and those painted in this pass.
  Detail::clearUndrawn(plane, clearList, drawn, changed);
}

// Pixels are stored relative to the data origin, so a move normally changes the origin alone. A
// gradient fixed to the document is the exception, since the shape then uncovers another part of
// it.
void ShapesLayer::MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t) {
  SetDataOrigin(Point(dataOrigin().x + offset.x, dataOrigin().y + offset.y));
  if (!m_data) return;
  // A gradient fixed in the document must be drawn again under the moved
  // shapes.
  if (m_data->style.fillMode == sShapesStyle::kFillGradient && m_data->style.alignWithLayer == 0) {
    MarkDataMoved();
    sDataHolder* holder = DetachData();
    drawShapes(*holder, canvas, dataOrigin(), context, nullptr);
  }
}

// Replaces this layer's outlines with those of the source, mapped through the transform, and draws
// them again. The style stays this layer's own. A null transform, a source of another kind or one
// without data leaves the layer untouched.
void ShapesLayer::TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                                Context* context) {
  if (transform.IsNull()) return;
  if (source.Kind() != kShapes) return;
  auto& src = const_cast<ShapesLayer&>(static_cast<const ShapesLayer&>(source));
  if (!src.m_data) return;
  MarkDataMoved();
  // Read before anything changes, because the source may be this very layer and its bounds enter
  // into the placement.
  const LayerTransform s = src.DataTransform(context, true);
  // Read the source's points before this layer's lists are made private:
  // when both layers share them, the source must not see the new points.
  const Shapes::ptr_t sourceShapes = src.m_data->shapes;
  sDataHolder* holder = DetachData();
  // The new list still shares the source's outlines; each is cloned below before its points are
  // written.
  holder->shapes = Shapes::ptr_t(new Shapes(*sourceShapes));
  std::vector<Shape_Elements::ptr_t>& lists = holder->shapes->elements;
  for (size_t i = 0; i < lists.size(); ++i) {
    if (!lists[i]) continue;
    Shape_Elements::ptr_t copy(lists[i]->Clone());
    for (ShapePoint& p : copy->points) {
      // Each point goes from the source's coordinates to the document and from there, relative to
      // the corner of the transform's source box, through its matrix. With a corner of (100, 50)
      // and a matrix that doubles, document point (110, 60) becomes (20, 20).
      const DPoint doc = s.matrix.map(p.x, p.y);
      const DPoint moved =
          transform.matrix.map(doc.x - double(transform.source.left), doc.y - double(transform.source.top));
      p.x = moved.x;
      p.y = moved.y;
    }
    // The points were written directly, so the outline has to be told that its bounds and path are
    // out of date.
    copy->SetChanged(true);
    lists[i] = copy;
  }
  // Has to come before drawing: it moves the outlines to the plane's corner and sets the origin
  // that is passed on in the next line.
  NormalizeShapes(*holder, *this, s, context);
  drawShapes(*holder, canvas, dataOrigin(), context, nullptr);
}

void ShapesLayer::FitMask(const DocumentData& document, bool onlyIfPending) {
  Layer::FitMask(document, onlyIfPending);
  // The base class has done its part by now; the shape plane is looked at only in an unconditional
  // call on a layer with data.
  if (onlyIfPending || !m_data) return;
  if (Detail::suitsDocument(m_data->plane, document)) return;
  // The replacement is built from the current plane before the holder is detached, then swapped
  // into the private holder, so layers sharing the old one keep their plane.
  DS::PixelPlane fresh = Detail::documentPlane(m_data->plane, document, true);
  MarkDataMoved();
  sDataHolder* holder = DetachData();
  holder->plane.swap(fresh);
}

}  // namespace Tavro::Document
