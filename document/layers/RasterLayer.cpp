/*
 * Keeps a layer's pixels in a reference-counted plane that copies of the layer share, so the edits
 * made here go into a private copy or into a fresh plane that replaces the old one. MoveData,
 * TransformPlane and FitMask follow one path: work out a fit, copy or render into a fresh plane,
 * install it with SetPlane, then set the origin and the bounds. SetPlane marks the data as moved,
 * so kDataMoved has to be cleared after it, once everything is in place.
 */
#include "document/layers/RasterLayer.h"

#include "document/DocumentData.h"
#include "document/layers/LayerVisitor.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"
#include "processing/resample/BicubicResample.h"
#include "processing/resample/BilinearResample.h"
#include "processing/transform/TransformPlaneNearest.h"
#include "core/ProgressData.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;

namespace {}

RasterLayer::RasterLayer() {
  setObjectName(QStringLiteral("RasterLayer"));
}

RasterLayer::RasterLayer(const RasterLayer& other) : Layer(other), m_plane(other.m_plane) {}

RasterLayer::~RasterLayer() = default;

RasterLayer* RasterLayer::Clone() const {
  return new RasterLayer(*this);
}

void RasterLayer::UpdateBounds(const Rect* changed) {
  // A plane without area is handled like a missing one: the null channel tells the base class that
  // there is no alpha to take bounds from.
  if (m_plane && m_plane->width() > 0 && m_plane->height() > 0)
    UpdateBoundsFromChannel(m_plane->channel(DS::kAlphaId), changed);
  else
    UpdateBoundsFromChannel(nullptr, nullptr);
}

const DS::PixelPlane& RasterLayer::Plane() const {
  return m_plane ? *m_plane : Layer::Plane();
}

void RasterLayer::SetPlane(const DS::PixelPlane::ptr_t& plane) {
  // Marked even when the new plane is dropped for lack of area, since the old content is gone
  // either way.
  MarkDataMoved();
  m_plane = plane && plane->width() > 0 && plane->height() > 0 ? plane : DS::PixelPlane::ptr_t();
}

DS::PixelPlane::ptr_t& RasterLayer::PlaneForEdit() {
  // Marked before the slot is handed out, because a change made through the reference cannot be
  // noticed here later.
  MarkDataMoved();
  return m_plane;
}

void RasterLayer::detachPlane() {
  if (m_plane && m_plane->refCount() >= 2) m_plane = DS::PixelPlane::ptr_t(new DS::PixelPlane(*m_plane));
}

void RasterLayer::AdoptProfile(const CMM::ProfilePtr& profile) {
  // Fills in a missing profile only: a plane that already has one, has no channels or does not fit
  // the profile stays as it is.
  if (!m_plane || m_plane->profile() || m_plane->channelCount() == 0 || !profile) return;
  if (!m_plane->isProfileCompatible(profile)) return;
  detachPlane();
  m_plane->setProfile(profile);
}

void RasterLayer::ApplyMaskToData() {
  if (!m_plane || !mask()) return;
  // Has to come before the alpha is fetched for writing; otherwise the copies of this layer that
  // hold the same plane would be masked too.
  detachPlane();
  DS::DataChannel* alpha = m_plane->writableChannel(DS::kAlphaId);
  if (!alpha) return;
  DS::BaseDataProcessing::ptr_t mul = DS::createMul(alpha->type(), alpha->type(), mask()->type());
  if (!mul) return;
  DS::ChannelTarget target;
  target.channel = alpha;
  target.region = Rect(0, 0, m_plane->width(), m_plane->height());
  // The alpha is both factor and target, so the product replaces it in place. With the mask offset
  // at x = 10 and the data origin at x = 4, the mask source gets the x offset 6.
  DS::ChannelSource data{alpha, 0, 0};
  // Aligned in document coordinates: mask pixel (0, 0) sits at the mask
  // offset, plane pixel (0, 0) at the data origin.
  DS::ChannelSource maskSource{mask().get(), maskOffset().x - dataOrigin().x, maskOffset().y - dataOrigin().y};
  DS::applyToChannels2(mul.get(), target, data, maskSource);
  MarkDataMoved();
}

void RasterLayer::MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) {
  // A pure shift, or a layer without a plane, needs no new pixels and is left to the base class.
  if ((mode & 3) == kModeShift || !m_plane) {
    Layer::MoveData(offset, canvas, context, mode);
    return;
  }
  const Rect content = Bounds();
  const bool crop = mode & kModeCrop;
  const Fit fit = MoveFit(content, dataOrigin(), offset, canvas, crop);
  // Same size, same origin and content landing where it already lies: a copy would reproduce the
  // plane, so it is kept and only the flag is cleared.
  if (fit.size == QSize(m_plane->width(), m_plane->height()) && fit.origin == dataOrigin() &&
      fit.copyOffset == content.topLeft()) {
    clearFlags(kDataMoved);
    return;
  }
  DS::PixelPlane::ptr_t fresh(
      new DS::PixelPlane(m_plane->pixelFormat(), fit.size.width(), fit.size.height(), m_plane->profile()));
  if (!content.isEmpty()) DS::copy(*fresh, *m_plane, DS::kPlaneIdBits, content, fit.copyOffset);
  SetPlane(fresh);
  SetDataOrigin(fit.origin);
  // The content's rectangle in the new plane's own coordinates: a copy offset of (16, 0) and
  // content of 100 x 50 give (16, 0, 116, 50).
  Rect r(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + content.width(), fit.copyOffset.y + content.height());
  if (crop && content.width() > 0 && content.height() > 0)
    r = r.intersected(Rect(0, 0, canvas.width(), canvas.height()));
  SetBounds(r.isEmpty() ? Rect() : r, true);
  clearFlags(kDataMoved);
}

namespace {

template <class T>
bool renderPlane(const DS::PixelPlane& source, DS::PixelPlane& destination, const Layer::Rect& rect,
                 const DAffineTransform& m, DS::ProgressData* progress, int mode) {
  if (mode == 2) return DS::resamplePlane<T>(source, destination, rect, m, progress, nullptr);
  return DS::resampleBilinear<T>(source, destination, rect, m, progress, nullptr);
}

}  // namespace

void RasterLayer::TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas, Context*) {
  TransformPlane(source, transform, canvas, 0, nullptr);
}

bool RasterLayer::TransformPlane(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                                 uint32_t flags, DS::ProgressData* progress) {
  // The kind is tested before the cast below, which does no check of its own.
  if (transform.IsNull() || source.Kind() != kRaster) return false;
  const DS::PixelPlane::ptr_t& sourcePlane = static_cast<const RasterLayer&>(source).m_plane;
  if (!sourcePlane || sourcePlane->width() < 1 || sourcePlane->height() < 1) return false;
  Rect content = source.Bounds();
  // Empty bounds do not stop the transform; the whole plane then counts as content.
  if (content.isEmpty()) content = Rect(0, 0, sourcePlane->width(), sourcePlane->height());
  TransformPlan plan;
  if (!PlanTransform(source.dataOrigin(), content, transform, flags, canvas, plan)) return false;
  const Fit& fit = plan.fit;
  const Rect& target = plan.target;
  const DAffineTransform& inverse = plan.inverse;
  // There is no area to render, so the origin is taken over, the present plane and bounds stay,
  // and the call still succeeds.
  if (fit.size.width() < 1 || fit.size.height() < 1) {
    SetDataOrigin(fit.origin);
    clearFlags(kDataMoved);
    return true;
  }
  const int mode = TransformMode(flags);
  // Always a fresh plane: a cancelled render must leave the old one intact.
  DS::PixelPlane::ptr_t fresh(
      new DS::PixelPlane(sourcePlane->pixelFormat(), fit.size.width(), fit.size.height(), sourcePlane->profile()));
  bool done = true;
  if (!target.isEmpty()) {
    if (mode == 0) {
      done = DS::transformPlaneNearest(*sourcePlane, *fresh, target, inverse, progress);
    } else {
      // The type of channel 0 picks the pixel type for the whole plane. An unlisted type fails
      // here, before SetPlane, so this layer is unchanged; the nearest mode above does not pass
      // through this switch.
      switch (sourcePlane->channelType(0)) {
      case DS::kTypeU8: done = renderPlane<unsigned char>(*sourcePlane, *fresh, target, inverse, progress, mode); break;
      case DS::kTypeU16:
        done = renderPlane<unsigned short>(*sourcePlane, *fresh, target, inverse, progress, mode);
        break;
      case DS::kTypeF32: done = renderPlane<float>(*sourcePlane, *fresh, target, inverse, progress, mode); break;
      default: return false;
      }
    }
  }
  // Progress is asked once more, so a cancel that arrives after the last rendered row still
  // discards the fresh plane.
  if (!done || (progress && progress->isCancelled())) return false;
  SetPlane(fresh);
  SetDataOrigin(fit.origin);
  MarkDataMoved();
  // Needs the new plane and origin in place, as the bounds are taken from the alpha just rendered.
  UpdateBounds(nullptr);
  clearFlags(kDataMoved);
  return true;
}

void RasterLayer::FitMask(const DocumentData& document, bool onlyIfPending) {
  Layer::FitMask(document, onlyIfPending);
  // With onlyIfPending the plane is looked at only when its data was marked as moved; without it
  // the fit and the format are checked each time.
  if (onlyIfPending && !(flags() & kDataMoved)) return;
  if (!m_plane) {
    clearFlags(kDataMoved);
    return;
  }
  const QSize planeSize(m_plane->width(), m_plane->height());
  const Rect b = Bounds();
  const Fit fit = FitRect(b, planeSize, dataOrigin(), QSize(document.Width(), document.Height()), false);
  const Point expected = b.isEmpty() ? Point() : b.topLeft();
  const bool moved = !(fit.size == planeSize && fit.origin == dataOrigin() && fit.copyOffset == expected);
  // A difference in type, channels or profile forces a new plane even when size and position
  // already fit, because the document expects its own format.
  const bool reformat = m_plane->channelType(0) != document.ChannelType() ||
                        (m_plane->channelMask() & DS::kIdBits) != (document.Channels() & DS::kIdBits) ||
                        m_plane->profile() != document.Profile();
  if (!moved && !reformat) {
    clearFlags(kDataMoved);
    return;
  }
  DS::PixelPlane::ptr_t fresh(new DS::PixelPlane(document.Channels() & DS::kIdBits, document.ChannelType(),
                                                 fit.size.width(), fit.size.height(), document.Profile()));
  // Copies only the content rectangle and converts it to the document's format on the way; empty
  // bounds leave the fresh plane without copied pixels.
  if (!b.isEmpty()) DS::copy(*fresh, *m_plane, b, fit.copyOffset);
  SetPlane(fresh);
  if (moved) SetDataOrigin(fit.origin);
  SetBounds(Rect(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + b.width(), fit.copyOffset.y + b.height()),
            true);
  clearFlags(kDataMoved);
}

void RasterLayer::Accept(LayerVisitor& visitor) {
  visitor.VisitRaster(this);
}

}  // namespace Tavro::Document
