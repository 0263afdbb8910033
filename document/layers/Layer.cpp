#include "document/layers/Layer.h"

#include "document/DocumentData.h"
#include "document/layers/LayerVisitor.h"
#include "document/layers/ThumbnailList.h"
#include "processing/transform/TransformChannel.h"
#include "core/ProgressData.h"
#include "storage/ChannelCopy.h"
#include "storage/NonZeroBounds.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;

namespace {

// Non-zero content of a channel inside r; (0, 0, 0, 0) when there is none.
Layer::Rect contentBounds(const DS::DataChannel& channel, const Layer::Rect& r) {
  const Layer::Rect b = DS::nonZeroBounds(channel, r);
  return b.isEmpty() ? Layer::Rect() : b;
}

bool hasArea(const DS::DataChannel* c) {
  return c && c->width() > 0 && c->height() > 0;
}

// Moves an origin down onto the tile grid (-1 becomes -kTileSize); size and
// copy offset grow by the same amount so the content stays where it was.
void alignToGrid(Layer::Fit& fit) {
  const int ax = DS::TileGrid::roundDown(fit.origin.x);
  const int ay = DS::TileGrid::roundDown(fit.origin.y);
  const int dx = fit.origin.x - ax, dy = fit.origin.y - ay;
  fit.origin = {ax, ay};
  fit.size = QSize(fit.size.width() + dx, fit.size.height() + dy);
  fit.copyOffset = {fit.copyOffset.x + dx, fit.copyOffset.y + dy};
}

// Origin and size of the union of content (document coordinates) with the
// document rectangle; the content's own when the document has no area.
void uniteWithDocument(const Layer::Rect& doc, const QSize& document, Layer::Fit& fit) {
  if (!doc.isEmpty() && document.width() > 0 && document.height() > 0) {
    fit.origin = {std::min(doc.left, 0), std::min(doc.top, 0)};
    fit.size = QSize(std::max(document.width(), doc.right) - fit.origin.x,
                     std::max(document.height(), doc.bottom) - fit.origin.y);
  } else {
    fit.origin = {doc.left, doc.top};
    fit.size = QSize(doc.width(), doc.height());
  }
}

// The fit of content placed at `placed` (document coordinates): a buffer of
// the fixed size at the document's origin when one is given, else the union
// of `united` with the document; aligned on the tile grid.
Layer::Fit fitPlaced(const Layer::Rect& placed, const Layer::Rect& united, const QSize& document, const QSize* fixed) {
  Layer::Fit fit;
  if (fixed) {
    fit.origin = {0, 0};
    fit.size = *fixed;
  } else {
    uniteWithDocument(united, document, fit);
  }
  fit.copyOffset = {placed.left - fit.origin.x, placed.top - fit.origin.y};
  alignToGrid(fit);
  return fit;
}

}  // namespace

Layer::Layer() = default;

Layer::Layer(const Layer& other)
    : Scriptable(other),
      m_id(other.m_id),
      m_name(other.m_name),
      m_flags(other.m_flags.load()),
      m_locks(other.m_locks),
      m_dataOrigin(other.m_dataOrigin),
      m_maskOffset(other.m_maskOffset),
      m_mask(other.m_mask),
      m_combiner(other.m_combiner),
      m_channels(other.m_channels),
      m_combinerFilter(other.m_combinerFilter),
      m_effects(other.m_effects),
      m_thumbnails(other.m_thumbnails),
      m_maskThumbnails(other.m_maskThumbnails) {
  std::lock_guard<std::recursive_mutex> lock(other.m_cacheLock);
  m_flags.store(other.m_flags.load());
  m_bounds = other.m_bounds;
  m_maskRect = other.m_maskRect;
}

Layer::~Layer() = default;

bool Layer::IsVisible() const {
  return (flags() & kVisible) && m_channels != 0;
}

void Layer::MoveData(const Point& offset, const QSize&, Context*, uint32_t) {
  m_dataOrigin = {m_dataOrigin.x + offset.x, m_dataOrigin.y + offset.y};
  setFlags(kDataMoved);
}

LayerTransform Layer::DataTransform(Context*, bool withOrigin) {
  LayerTransform t;
  const Rect b = Bounds();
  if (b.isEmpty()) return t;
  const DS::PixelPlane& plane = Plane();
  t.SetSource(withOrigin ? m_dataOrigin : Point(), QSize(plane.width(), plane.height()));
  return t;
}

void Layer::TransformData(const Layer&, const LayerTransform&, const QSize&, Context*) {}

const DS::PixelPlane& Layer::Plane() const {
  static const DS::PixelPlane empty;
  return empty;
}

LayerTransform Layer::MaskTransform(bool withOffset) {
  LayerTransform t;
  if (!m_mask) return t;
  if (MaskRect().isEmpty()) return t;
  t.SetSource(withOffset ? m_maskOffset : Point(), m_mask->size());
  return t;
}

bool Layer::TransformMask(const Layer& source, const LayerTransform& transform, const QSize& canvas, uint32_t flags,
                          DS::ProgressData* progress) {
  if (transform.IsNull()) return false;
  // Held here: this layer may be the source and drop its mask below.
  const ChannelPtr sourceMask = source.mask();
  if (!hasArea(sourceMask.get())) return false;
  const Rect maskRect = source.MaskRect();
  const Rect content = maskRect.isEmpty() ? Rect(0, 0, sourceMask->width(), sourceMask->height()) : maskRect;
  TransformPlan plan;
  if (!PlanTransform(source.maskOffset(), content, transform, flags, canvas, plan)) return false;
  const Fit& fit = plan.fit;
  if (fit.size.width() < 1 || fit.size.height() < 1) {
    SetMaskOffset(fit.origin);
    clearFlags(kMaskFitPending);
    return true;
  }
  // Always a fresh channel: a cancelled render must leave the old mask
  // intact.
  ChannelPtr fresh(new DS::DataChannel(fit.size, DS::kTypeU8));
  if (!plan.target.isEmpty()) {
    const bool done =
        DS::transformChannel(*sourceMask, *fresh, content, plan.target, plan.inverse, TransformMode(flags), progress);
    if (!done || (progress && progress->isCancelled())) return false;
  }
  SetMask(fresh);
  SetMaskOffset(fit.origin);
  clearFlags(kMaskFitPending);
  return true;
}

namespace {
DAffineTransform translation(double dx, double dy) {
  DAffineTransform t;
  t.m[6] = dx;
  t.m[7] = dy;
  return t;
}
}  // namespace

DAffineTransform Layer::PlacementMatrix(const Point& origin, const LayerTransform& transform) {
  return LayerTransform::Product(
      translation(double(origin.x) - transform.source.left, double(origin.y) - transform.source.top), transform.matrix);
}

bool Layer::PlanTransform(const Point& origin, const Rect& content, const LayerTransform& transform, uint32_t flags,
                          const QSize& canvas, TransformPlan& plan) {
  const DAffineTransform forward = PlacementMatrix(origin, transform);
  // A singular or non-finite map would turn into NaN positions.
  if (!forward.isInvertible()) return false;
  const double rect[4] = {double(content.left), double(content.top), double(content.right), double(content.bottom)};
  Rect destination;
  plan.fit = TransformedFit(rect, forward, flags & kTransformOnly, canvas, destination);
  if (destination.isEmpty()) return false;
  const Fit& fit = plan.fit;
  // New channel pixels (relative to the new origin) back to source pixels.
  plan.inverse = LayerTransform::Product(translation(fit.origin.x, fit.origin.y), forward.inverted());
  plan.target = Rect(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + destination.width(),
                     fit.copyOffset.y + destination.height())
                    .intersected(Rect(0, 0, fit.size.width(), fit.size.height()));
  return true;
}

int Layer::TransformMode(uint32_t flags) {
  if (!(flags & kNotSmooth)) return DS::kTransformBicubic;
  return (flags & kBilinear) ? DS::kTransformBilinear : DS::kTransformNearest;
}

void Layer::ApplyMaskToData() {}

void Layer::SetCombiner(const LayerCombiner::ptr_t& combiner) {
  m_combiner = combiner;
}

void Layer::SetChannels(uint32_t channels) {
  m_channels = channels;
}

void Layer::SetCombinerFilter(const LayerCombinerFilter::ptr_t& filter) {
  m_combinerFilter = filter;
}

const Layer::ptr_t& Layer::FindLayer(uint32_t) const {
  static const ptr_t none;
  return none;
}

Layer::ptr_t& Layer::FindLayerForEdit(uint32_t) {
  static ptr_t none;
  none.reset();  // nobody may write through it; never let a write stick
  return none;
}

void Layer::Accept(LayerVisitor& visitor) {
  visitor.VisitLayer(this);
}

void Layer::SetDataOrigin(const Point& origin) {
  m_dataOrigin = origin;
  setFlags(kBoundsDirty | kDataMoved);
}

void Layer::SetMaskOffset(const Point& offset) {
  m_maskOffset = offset;
  setFlags(kMaskRectDirty | kMaskFitPending);
}

void Layer::SetMask(const ChannelPtr& mask) {
  setFlags(kMaskRectDirty | kMaskFitPending);
  m_mask = hasArea(mask.get()) ? mask : ChannelPtr();
}

Layer::Rect Layer::maskRectLocked() const {
  const uint32_t f = flags();
  if (!(f & (kMaskRectEmpty | kMaskRectDirty))) return m_maskRect;
  if (hasArea(m_mask.get())) {
    m_maskRect = contentBounds(*m_mask, m_mask->bounds());
    // An all-zero mask is known empty, like no mask at all.
    const_cast<Layer*>(this)->clearFlags(kMaskRectDirty | kMaskRectEmpty);
    if (m_maskRect.isEmpty()) const_cast<Layer*>(this)->setFlags(kMaskRectEmpty);
  } else if (!(f & kMaskRectEmpty)) {
    const_cast<Layer*>(this)->setFlags(kMaskRectEmpty);
    const_cast<Layer*>(this)->clearFlags(kMaskRectDirty);
    m_maskRect = Rect();
  }
  return m_maskRect;
}

Layer::Rect Layer::MaskRect() const {
  std::lock_guard<std::recursive_mutex> lock(m_cacheLock);
  return maskRectLocked();
}

void Layer::SetMaskRect(const Rect& rect, bool valid) {
  std::lock_guard<std::recursive_mutex> lock(m_cacheLock);
  m_maskRect = rect;
  if (valid) clearFlags(kMaskRectEmpty | kMaskRectDirty);
}

Layer::Rect Layer::Bounds() const {
  std::lock_guard<std::recursive_mutex> lock(m_cacheLock);
  if (flags() & (kBoundsEmpty | kBoundsDirty)) const_cast<Layer*>(this)->UpdateBounds(nullptr);
  return m_bounds;
}

void Layer::SetBounds(const Rect& rect, bool valid) {
  std::lock_guard<std::recursive_mutex> lock(m_cacheLock);
  m_bounds = rect;
  if (valid) clearFlags(kBoundsEmpty | kBoundsDirty);
}

Layer::Rect Layer::MaskPlacement() const {
  const Rect r = MaskRect();
  if (!m_mask || r.isEmpty()) return Rect();
  return r.translated(m_maskOffset.x, m_maskOffset.y);
}

void Layer::UpdateBoundsFromChannel(const DS::DataChannel* channel, const Rect* changed) {
  std::lock_guard<std::recursive_mutex> lock(m_cacheLock);
  updateBoundsLocked(channel, changed);
}

void Layer::updateBoundsLocked(const DS::DataChannel* channel, const Rect* changed) {
  const uint32_t f = flags();
  if (!hasArea(channel)) {
    if (f & kBoundsEmpty) return;
    setFlags(kBoundsEmpty);
    clearFlags(kBoundsDirty);
    m_bounds = Rect();
    return;
  }
  const Rect b = m_bounds;
  if (!changed || changed->isEmpty() || (f & kBoundsEmpty)) {
    m_bounds = contentBounds(*channel, channel->bounds());
  } else if (b.isEmpty()) {
    m_bounds = contentBounds(*channel, *changed);
  } else if (changed->left > b.left && changed->top > b.top && changed->right < b.right && changed->bottom < b.bottom) {
    clearFlags(kBoundsDirty);
    return;
  } else if (changed->right > b.left && changed->bottom > b.top && b.right > changed->left && b.bottom > changed->top) {
    m_bounds = contentBounds(*channel, b.united(*changed));
  } else {
    const Rect c = contentBounds(*channel, *changed);
    if (c.isEmpty()) return;
    m_bounds = b.united(c);
  }
  clearFlags(kBoundsEmpty | kBoundsDirty);
}

int Layer::CountEffects(int kind) const {
  constexpr int kAllEffects = 3;
  if (kind == kAllEffects) return int(m_effects.size());
  return int(std::count_if(m_effects.begin(), m_effects.end(),
                           [kind](const LayerEffect::ptr_t& e) { return e && e->Kind() == kind; }));
}

int Layer::InsertEffect(const LayerEffect::ptr_t& effect, int position) {
  const int count = int(m_effects.size());
  if (position >= 0 && position < count) {
    m_effects.insert(m_effects.begin() + position, effect);
    return position;
  }
  m_effects.push_back(effect);
  return count;
}

QString Layer::ThumbnailText(bool mask) const {
  return Detail::thumbnailKey(mask ? m_maskThumbnails : m_thumbnails);
}

bool Layer::Thumbnail(QImage& out, bool mask, int size) {
  if (mask && !m_mask) {
    out = QImage();
    return false;
  }
  return Detail::thumbnailOfSize(mask ? m_maskThumbnails : m_thumbnails, out, size);
}

void Layer::SetThumbnail(const QImage& image, bool mask, const QString& text) {
  std::vector<QImage>& list = mask ? m_maskThumbnails : m_thumbnails;
  if (mask && !m_mask) {
    list.clear();
    return;
  }
  Detail::storeThumbnail(list, image, text);
}

void Layer::CompleteThumbnailKeys(const DocumentData& document) {
  for (std::vector<QImage>* list : {&m_maskThumbnails, &m_thumbnails})
    Detail::completeThumbnailKey(*list, [&] { return document.MakeThumbnailKey(*this); });
}

int Layer::ColorModel(uint32_t channels) {
  return DataStorage::colourModelHolding(channels);
}

Layer::Fit Layer::FitRect(const Rect& content, const QSize& channelSize, const Point& origin, const QSize& document,
                          bool pinned) {
  const Rect c = content.isEmpty() ? Rect(0, 0, channelSize.width(), channelSize.height()) : content;
  const Rect doc = c.translated(origin.x, origin.y);
  return fitPlaced(doc, doc, document, pinned ? &channelSize : nullptr);
}

namespace {

// Within this distance of an integer, a mapped edge counts as that integer.
constexpr double kSnap = 1e-6;
// A side of zero extent still covers one pixel.
constexpr double kMinExtent = 1e-5;

double snapped(double v) {
  const double n = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  return std::fabs(v - n) <= kSnap ? n : v;
}

}  // namespace

Layer::Fit Layer::TransformedFit(const double rect[4], const DAffineTransform& m, bool transformOnly,
                                 const QSize& document, Rect& destination) {
  destination = Rect();
  for (double v : m.m)
    if (!std::isfinite(v)) return Fit();
  double box[4];
  if (m.hasPerspective() && transformOnly) {
    const double clip[4] = {0.0, 0.0, double(document.width()), double(document.height())};
    DAffineTransform::MapRectClipped(m, m.inverted(), rect, clip, box);
    // Nothing of the content lands on the document.
    if (!(box[2] > box[0]) && !(box[3] > box[1])) return Fit();
  } else {
    const double xs[4] = {rect[0], rect[2], rect[2], rect[0]};
    const double ys[4] = {rect[1], rect[1], rect[3], rect[3]};
    for (int i = 0; i < 4; ++i) {
      const DPoint p = m.map(xs[i], ys[i]);
      if (i == 0) {
        box[0] = box[2] = p.x;
        box[1] = box[3] = p.y;
      } else {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
      }
    }
  }
  for (double& v : box) {
    // A corner behind the horizon: nothing sensible to cover.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<int>::max() / 2)) return Fit();
    v = snapped(v);
  }
  if (box[2] == box[0]) box[2] += kMinExtent;
  if (box[3] == box[1]) box[3] += kMinExtent;
  destination = Rect(int(std::floor(box[0])), int(std::floor(box[1])), int(std::ceil(box[2])), int(std::ceil(box[3])));
  return fitPlaced(destination, destination, document, transformOnly ? &document : nullptr);
}

Layer::Fit Layer::MoveFit(const Rect& content, const Point& origin, const Point& delta, const QSize& canvas,
                          bool crop) {
  const Rect doc = content.translated(origin.x + delta.x, origin.y + delta.y);
  return fitPlaced(doc, doc.isEmpty() ? Rect(0, 0, canvas.width(), canvas.height()) : doc, canvas,
                   crop ? &canvas : nullptr);
}

void Layer::FitMask(const DocumentData& document, bool onlyIfPending) {
  if (onlyIfPending && !(flags() & kMaskFitPending)) return;
  const QSize docSize(document.Width(), document.Height());
  if (m_mask) {
    const Rect mr = MaskRect();
    const Fit fit = FitRect(mr, m_mask->size(), m_maskOffset, docSize, false);
    const Point expected = mr.isEmpty() ? Point() : mr.topLeft();
    if (!(fit.size == m_mask->size() && fit.origin == m_maskOffset && fit.copyOffset == expected)) {
      ChannelPtr fresh(new DS::DataChannel(fit.size, DS::kTypeU8));
      if (!mr.isEmpty()) DS::copy(*fresh, *m_mask, mr, fit.copyOffset);
      SetMask(fresh);
      SetMaskOffset(fit.origin);
      if (mr.isEmpty()) {
        SetMaskRect(Rect(), true);
        setFlags(kMaskRectEmpty);
      } else {
        SetMaskRect(
            Rect(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + mr.width(), fit.copyOffset.y + mr.height()),
            true);
      }
    }
  }
  clearFlags(kMaskFitPending);
  if (onlyIfPending) return;

  AdoptProfile(document.Profile());

  const uint32_t d = document.Channels();
  uint32_t l = m_channels;
  const bool maskBitBefore = l & kMaskChannel;
  if (l & DataStorage::kColourBits) {
    const int docModel = (d & DataStorage::kColourBits) ? ColorModel(d) : 0;
    if (ColorModel(l) != docModel) l = d;
  } else if ((d & DataStorage::kColourBits) && ColorModel(d) != 0) {
    if (l & ~(kMaskChannel | DataStorage::kAlphaBit)) l = d;
  }
  if (maskBitBefore) l = m_mask ? (l | kMaskChannel) : (l & ~kMaskChannel);
  l |= DataStorage::kAlphaBit;
  m_channels = l;

  CompleteThumbnailKeys(document);
}

void Layer::AdoptProfile(const CMM::ProfilePtr&) {}

void Layer::MoveMask(const Point& offset, const QSize& canvas, Context*, uint32_t mode) {
  if ((mode & 3) == kModeShift) {
    m_maskOffset = {m_maskOffset.x + offset.x, m_maskOffset.y + offset.y};
    setFlags(kMaskFitPending);
    return;
  }
  if (!m_mask) return;
  const Rect content = MaskRect();
  const bool crop = mode & kModeCrop;
  const Fit fit = MoveFit(content, m_maskOffset, offset, canvas, crop);
  if (fit.size == m_mask->size() && fit.origin == m_maskOffset && fit.copyOffset == content.topLeft()) {
    clearFlags(kMaskFitPending);
    return;
  }
  ChannelPtr fresh(new DS::DataChannel(fit.size, DS::kTypeU8));
  if (!content.isEmpty()) DS::copy(*fresh, *m_mask, content, fit.copyOffset);
  SetMask(fresh);
  SetMaskOffset(fit.origin);
  Rect r(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + content.width(), fit.copyOffset.y + content.height());
  if (crop && content.width() > 0 && content.height() > 0)
    r = r.intersected(Rect(0, 0, canvas.width(), canvas.height()));
  SetMaskRect(r.isEmpty() ? Rect() : r, true);
  if (r.isEmpty()) setFlags(kMaskRectEmpty);
  clearFlags(kMaskFitPending);
}

}  // namespace Tavro::Document
