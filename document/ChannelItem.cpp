/*
 * Keeps one channel with its placement and a lazily computed content rectangle. SetChannel() and
 * SetOrigin() only raise flag bits; Bounds() scans the pixels when a bounds bit is set and caches
 * the answer. Validate() uses that rectangle to fit the channel to the document size, swaps in a
 * new channel if the fit differs, and then clears kChanged.
 */
#include "document/ChannelItem.h"

#include "document/DocumentData.h"
#include "document/layers/Layer.h"
#include "document/layers/ThumbnailList.h"
#include "storage/ChannelCopy.h"
#include "storage/NonZeroBounds.h"

namespace Tavro::Document {

namespace DS = Tavro::DataStorage;

ChannelItem::ChannelItem() {
  setObjectName(QStringLiteral("ChannelItem"));
}

ChannelItem::ChannelItem(const ChannelItem& other)
    : Scriptable(other),
      m_id(other.m_id),
      m_flags(other.m_flags),
      m_origin(other.m_origin),
      m_bounds(other.m_bounds),
      m_channel(other.m_channel),
      m_thumbnails(other.m_thumbnails) {}

ChannelItem::~ChannelItem() = default;

ChannelItem* ChannelItem::Clone() const {
  return new ChannelItem(*this);
}

void ChannelItem::SetChannel(const DS::DataChannel::ptr_t& channel) {
  m_flags |= kChanged | kBoundsDirty;
  m_channel = channel && channel->width() > 0 && channel->height() > 0 ? channel : DS::DataChannel::ptr_t();
}

void ChannelItem::SetOrigin(const Point& origin) {
  m_origin = origin;
  m_flags |= kChanged | kBoundsDirty;
}

ChannelItem::Rect ChannelItem::Bounds() {
  if (!(m_flags & (kBoundsNoChannel | kBoundsDirty))) return m_bounds;
  if (!m_channel || m_channel->width() <= 0 || m_channel->height() <= 0) {
    // With kBoundsNoChannel already set, the empty result was stored by an earlier call and is
    // returned as it is.
    if (!(m_flags & kBoundsNoChannel)) {
      m_bounds = Rect();
      m_flags = (m_flags & ~kBoundsDirty) | kBoundsNoChannel;
    }
    return m_bounds;
  }
  const Rect b = DS::nonZeroBounds(*m_channel, m_channel->bounds());
  m_bounds = b.isEmpty() ? Rect() : b;
  m_flags &= ~(kBoundsNoChannel | kBoundsDirty);
  return m_bounds;
}

void ChannelItem::SetBounds(const Rect& bounds, bool valid) {
  m_bounds = bounds;
  if (valid) m_flags &= ~(kBoundsNoChannel | kBoundsDirty);
}

void ChannelItem::Validate(const DocumentData& document, bool onlyIfChanged) {
  // A new item starts with only kBoundsDirty set, so with onlyIfChanged it is skipped until a
  // setter raises kChanged.
  if ((onlyIfChanged && !(m_flags & kChanged)) || !m_channel) return;
  const Rect b = Bounds();
  const Layer::Fit fit =
      Layer::FitRect(b, m_channel->size(), m_origin, QSize(document.Width(), document.Height()), false);
  const Point expected = b.isEmpty() ? Point() : b.topLeft();
  if (!(fit.size == m_channel->size() && fit.origin == m_origin && fit.copyOffset == expected)) {
    DS::DataChannel::ptr_t fresh(new DS::DataChannel(fit.size, DS::kTypeU8));
    if (!b.isEmpty()) DS::copy(*fresh, *m_channel, b, fit.copyOffset);
    SetChannel(fresh);
    SetOrigin(fit.origin);
    // Must come after SetChannel() and SetOrigin(), which both raise kBoundsDirty; otherwise the
    // next Bounds() would scan again. Content of 30 x 20 copied to (5, 5) gives Rect(5, 5, 35,
    // 25).
    SetBounds(Rect(fit.copyOffset.x, fit.copyOffset.y, fit.copyOffset.x + b.width(), fit.copyOffset.y + b.height()),
              true);
  }
  // Cleared last because the setters above raise kChanged again.
  m_flags &= ~kChanged;
  if (onlyIfChanged) return;
  Detail::completeThumbnailKey(m_thumbnails, [&] { return document.MakeThumbnailKey(*this); });
}

void ChannelItem::SetThumbnail(const QImage& image, const QString& key) {
  Detail::storeThumbnail(m_thumbnails, image, key);
}

bool ChannelItem::Thumbnail(QImage& out, int size) {
  return Detail::thumbnailOfSize(m_thumbnails, out, size);
}

}  // namespace Tavro::Document
